#include "text/io_failure.h"

namespace wadroll {

ErrorNumber openFailure(IoFault fault, Direction direction) {
  switch (fault) {
    case IoFault::NotReady:
      return ErrorNumber::DeviceUnavailable;
    case IoFault::NoMemory:
      return ErrorNumber::OutOfMemory;
    case IoFault::PathNotFound:
      return ErrorNumber::PathNotFound;
    case IoFault::Locked:
      return ErrorNumber::PermissionDenied;
    case IoFault::AccessDenied:
      return ErrorNumber::PathFileAccessError;
    case IoFault::NotFound:
      return ErrorNumber::FileNotFound;
    default:
      // A file to read that cannot be opened for any other reason is as good as missing; a
      // file to write that cannot be created has run out of handles or directory room.
      return direction == Direction::Reading ? ErrorNumber::FileNotFound
                                             : ErrorNumber::TooManyFiles;
  }
}

// A device's failure is always its I/O error, whatever the system said.
ErrorNumber transferFailure(IoFault fault, Direction direction, bool device) {
  if (device) {
    return ErrorNumber::DeviceIoError;
  }
  if (fault == IoFault::DiskFull && direction == Direction::Writing) {
    return ErrorNumber::DiskFull;
  }
  return fault == IoFault::Locked ? ErrorNumber::PermissionDenied
                                  : ErrorNumber::PathFileAccessError;
}

}  // namespace wadroll
