#include "textio/file_names.h"

#include <array>

namespace wadroll {
namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

ReservedDevice reservedDevice(std::string_view name) {
  if (name.size() < 5 || name[4] != ':') {
    return ReservedDevice::None;
  }
  const std::array<char, 4> word = {upper(name[0]), upper(name[1]), upper(name[2]), upper(name[3])};
  const std::string_view device(word.data(), word.size());
  if (device == "KYBD") return ReservedDevice::Keyboard;
  if (device == "SCRN") return ReservedDevice::Screen;
  if (device == "CONS") return ReservedDevice::StandardOutput;
  if (device == "LPT1" || device == "LPT2" || device == "LPT3") return ReservedDevice::Printer;
  if (device == "COM1" || device == "COM2") return ReservedDevice::SerialPort;
  if (device == "PIPE") return ReservedDevice::Pipe;
  return ReservedDevice::None;
}

bool isAcceptableFileName(std::string_view name) {
  constexpr std::string_view kForbidden = "*?\"+,;<=>[]|";
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 32 || kForbidden.find(name[i]) != std::string_view::npos) {
      return false;
    }
    if (name[i] == ':' && !(i == 1 && isLetter(name[0]))) {
      return false;
    }
  }
  return true;
}

}  // namespace wadroll
