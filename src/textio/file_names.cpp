/*
 * Two separate checks on the text of a file name: one recognises a device word before a colon, the
 * other refuses names holding certain bytes.
 */
#include "textio/file_names.h"

#include <array>
#include <utility>

#include "textio/ascii.h"

namespace wadroll {
namespace {

constexpr std::pair<std::string_view, ReservedDevice> kReserved[] = {
    {"KYBD", ReservedDevice::Keyboard},       {"SCRN", ReservedDevice::Screen},
    {"CONS", ReservedDevice::StandardOutput}, {"LPT1", ReservedDevice::Printer},
    {"LPT2", ReservedDevice::Printer},        {"LPT3", ReservedDevice::Printer},
    {"COM1", ReservedDevice::SerialPort},     {"COM2", ReservedDevice::SerialPort},
    {"PIPE", ReservedDevice::Pipe},
};

}  // namespace

// The colon must be the fifth byte and what follows it is ignored, in either case of letters:
// "lpt1:x" gives Printer, but "LPT1" and "COM10:" give None.
ReservedDevice reservedDevice(std::string_view name) {
  if (name.size() < 5 || name[4] != ':') {
    return ReservedDevice::None;
  }
  const std::array<char, 4> letters = {asciiUpper(name[0]), asciiUpper(name[1]),
                                       asciiUpper(name[2]), asciiUpper(name[3])};
  const std::string_view device(letters.data(), letters.size());
  for (const auto& [word, reserved] : kReserved) {
    if (device == word) {
      return reserved;
    }
  }
  return ReservedDevice::None;
}

// A colon passes only as the second byte after a letter, so "C:A" is accepted while "1:A" and
// "LPT1:" are refused. An empty name is accepted.
bool isAcceptableFileName(std::string_view name) {
  // Every list line is a name to check, so this is a table rather than a search.
  static constexpr std::array<bool, 256> kRefused = [] {
    std::array<bool, 256> refused{};
    for (int byte = 0; byte < 32; ++byte) {
      refused[static_cast<std::size_t>(byte)] = true;
    }
    for (char c : std::string_view("*?\"+,;<=>[]|:")) {
      refused[static_cast<unsigned char>(c)] = true;
    }
    return refused;
  }();
  for (std::size_t i = 0; i < name.size(); ++i) {
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    if (kRefused[static_cast<unsigned char>(name[i])] &&
        !(name[i] == ':' && i == 1 && isAsciiLetter(name[0]))) {
      return false;
    }
  }
  return true;
}

}  // namespace wadroll
