// The rules for file names that hold on every platform: which names are refused outright, and
// which name one of the reserved devices instead of a file.
#pragma once

#include <string_view>

namespace wadroll {

enum class ReservedDevice {
  None,            // an ordinary file name
  Keyboard,        // KYBD:, read only
  Screen,          // SCRN:, write only, through the console
  StandardOutput,  // CONS:, write only
  Printer,         // LPT1: to LPT3:, write only; no printer is attached here
  SerialPort,      // COM1:, COM2:; no serial port is attached here
  Pipe,            // PIPE:, never available
};

// A name whose fifth byte is a colon and whose first four letters, in any case, name a device.
// What follows the colon does not matter.
ReservedDevice reservedDevice(std::string_view name);

// False for a name holding a wildcard (* ?), a byte below 32, one of " + , ; < = > [ ] |, or a
// colon anywhere but right after a drive letter. Such a name is refused with "Bad file name".
bool isAcceptableFileName(std::string_view name);

}  // namespace wadroll
