// RunError: a failure that ends the run. It carries the error number and message the user sees
// and the place that failed; it is raised once, where the failure is found, and only the failure
// end of the run handles it.
#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

namespace wadroll {

// The error numbers the tool raises. The user sees the number's message (errorMessage), and
// a failure end exits with the number as its status.
enum class ErrorNumber : std::uint8_t {
  IllegalFunctionCall = 5,
  OutOfMemory = 7,
  OutOfStringSpace = 14,
  BadFileNameOrNumber = 52,
  FileNotFound = 53,
  BadFileMode = 54,
  FileAlreadyOpen = 55,
  DeviceIoError = 57,
  DiskFull = 61,
  InputPastEndOfFile = 62,
  BadFileName = 64,
  TooManyFiles = 67,
  DeviceUnavailable = 68,
  PermissionDenied = 70,
  PathFileAccessError = 75,
  PathNotFound = 76,
};

// The text shown for an error number, for example "File not found" for 53.
std::string_view errorMessage(ErrorNumber number);

// The operations that can fail. A failure message names its place as "0000:OOCC": OO is the
// operation's number below and CC the file channel it worked on (00 where there is none), so
// that, say, opening the list file (0101) and opening a description file (0102) differ.
enum class FailingOperation : std::uint8_t {
  OpenForReading = 0x01,
  OpenForWriting = 0x02,
  ReadLine = 0x03,
  TestForEnd = 0x04,
  WriteLine = 0x05,
  Close = 0x06,
  Locate = 0x07,
  SetForeground = 0x08,
};

class RunError : public std::exception {
 public:
  RunError(ErrorNumber number, FailingOperation operation, int channel = 0)
      : number_(number),
        location_(static_cast<std::uint16_t>(static_cast<unsigned>(operation) << 8 |
                                             (static_cast<unsigned>(channel) & 0xFF))) {}

  ErrorNumber number() const { return number_; }
  std::string_view message() const { return errorMessage(number_); }
  // The second half of the printed location; the first half is always 0000.
  std::uint16_t location() const { return location_; }
  FailingOperation operation() const { return static_cast<FailingOperation>(location_ >> 8); }
  // The file channel the operation worked on, 0 where there is none.
  int channel() const { return location_ & 0xFF; }
  const char* what() const noexcept override;

 private:
  ErrorNumber number_;
  std::uint16_t location_;
};

// Thrown at a safe point after SIGINT, SIGTERM or SIGHUP arrived: the run stops as at a failure
// end, but without a message, and the process ends with 128 + the signal number.
struct StopRequested {
  int signal;
};

}  // namespace wadroll
