/*
 * Checks the two functions that turn a platform fault into an error number, each from a table of
 * cases. No files are opened: the faults are passed in directly, so a wrong mapping shows here
 * apart from any mistake in the code that opens or transfers.
 */
#include "textio/io_failure.h"

#include <gtest/gtest.h>

namespace wadroll {
namespace {

// The last three faults have no case of their own in openFailure and take its default, where the
// direction decides: FileNotFound for reading, TooManyFiles for writing.
TEST(IoFailure, AFailedOpenRaisesTheNumberOfItsFault) {
  struct Case {
    IoFault fault;
    ErrorNumber reading;
    ErrorNumber writing;
  };
  const Case cases[] = {
      {IoFault::NotFound, ErrorNumber::FileNotFound, ErrorNumber::FileNotFound},
      {IoFault::PathNotFound, ErrorNumber::PathNotFound, ErrorNumber::PathNotFound},
      {IoFault::AccessDenied, ErrorNumber::PathFileAccessError, ErrorNumber::PathFileAccessError},
      {IoFault::Locked, ErrorNumber::PermissionDenied, ErrorNumber::PermissionDenied},
      {IoFault::NotReady, ErrorNumber::DeviceUnavailable, ErrorNumber::DeviceUnavailable},
      {IoFault::NoMemory, ErrorNumber::OutOfMemory, ErrorNumber::OutOfMemory},
      {IoFault::NoHandles, ErrorNumber::FileNotFound, ErrorNumber::TooManyFiles},
      {IoFault::DirectoryFull, ErrorNumber::FileNotFound, ErrorNumber::TooManyFiles},
      {IoFault::Failed, ErrorNumber::FileNotFound, ErrorNumber::TooManyFiles},
  };
  for (const Case& test : cases) {
    // The trace gives the fault as its number, to tell which row failed.
    SCOPED_TRACE(static_cast<int>(test.fault));
    EXPECT_EQ(openFailure(test.fault, Direction::Reading), test.reading);
    EXPECT_EQ(openFailure(test.fault, Direction::Writing), test.writing);
  }
}

// Several rows differ from another only in `device`. A full disk when writing is DiskFull on a
// disk file but DeviceIoError on a device, so the device test has to come before any look at the
// fault. Failed and AccessDenied stand for the faults that end up as PathFileAccessError.
TEST(IoFailure, AFailedTransferIsADeviceErrorOnADeviceAndByItsFaultOnADisk) {
  struct Case {
    IoFault fault;
    Direction direction;
    bool device;
    ErrorNumber number;
  };
  const Case cases[] = {
      {IoFault::DiskFull, Direction::Writing, false, ErrorNumber::DiskFull},
      {IoFault::DiskFull, Direction::Writing, true, ErrorNumber::DeviceIoError},
      {IoFault::Locked, Direction::Reading, false, ErrorNumber::PermissionDenied},
      {IoFault::Locked, Direction::Writing, false, ErrorNumber::PermissionDenied},
      {IoFault::Locked, Direction::Reading, true, ErrorNumber::DeviceIoError},
      {IoFault::Failed, Direction::Reading, false, ErrorNumber::PathFileAccessError},
      {IoFault::AccessDenied, Direction::Writing, false, ErrorNumber::PathFileAccessError},
      {IoFault::Failed, Direction::Reading, true, ErrorNumber::DeviceIoError},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(test.fault) << " "
                                      << (test.direction == Direction::Reading ? "read" : "write")
                                      << (test.device ? " device" : " disk"));
    EXPECT_EQ(transferFailure(test.fault, test.direction, test.device), test.number);
  }
}

}  // namespace
}  // namespace wadroll
