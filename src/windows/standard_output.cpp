#include "windows/standard_output.h"

#include "platform/stop_signals.h"
#include "windows/file_system.h"
#include "windows/stop_signals.h"
#include "windows/wide_text.h"

namespace wadroll {
namespace {

bool usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

StandardText::StandardText(DWORD standardHandle)
    : standardHandle_(standardHandle), console_(wadroll::isConsole(GetStdHandle(standardHandle))) {}

// A character still cut at the end is shown as one that cannot be read.
StandardText::~StandardText() {
  if (!cut_.empty()) {
    writeWholeToConsole(GetStdHandle(standardHandle_), wideFromUtf8(cut_));
  }
}

void StandardText::writeUtf8(std::string_view utf8) {
  const HANDLE handle = GetStdHandle(standardHandle_);
  if (!console_) {
    writeWhole(handle, utf8);
    return;
  }
  std::string joined;
  if (!cut_.empty()) {
    joined = std::move(cut_) + std::string(utf8);
    cut_.clear();
    utf8 = joined;
  }
  const std::size_t complete = completeUtf8Length(utf8);
  cut_.assign(utf8.substr(complete));
  writeWholeToConsole(handle, wideFromUtf8(utf8.substr(0, complete)));
}

void StandardText::writeInCodePage(std::string_view bytes, unsigned codePage) {
  const HANDLE handle = GetStdHandle(standardHandle_);
  if (console_) {
    writeWholeToConsole(handle, wideFromCodePage(bytes, codePage));
  } else {
    writeWhole(handle, bytes);
  }
}

RealStandardOutput::RealStandardOutput() : text_(STD_OUTPUT_HANDLE) {}

void RealStandardOutput::write(std::string_view bytes) {
  text_.writeUtf8(bytes);
}

void writeWhole(HANDLE handle, std::string_view bytes) {
  if (!usable(handle)) {
    return;  // started without the stream: what it would show goes nowhere
  }
  while (!bytes.empty()) {
    const DWORD size = bytes.size() > 0x10000 ? 0x10000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), size, &written, nullptr) || written == 0) {
      if (GetLastError() == ERROR_NO_DATA || GetLastError() == ERROR_BROKEN_PIPE) {
        // Nobody reads the pipe any more: a stop, as a closed pipe asks for on POSIX.
        noteBrokenPipe();
      }
      return;
    }
    bytes.remove_prefix(written);
    if (pendingStopSignal() != 0) {
      return;
    }
  }
}

void writeWholeToConsole(HANDLE handle, std::wstring_view text) {
  if (!usable(handle)) {
    return;
  }
  // Older consoles refuse a single call of much more than 32 KiB; a surrogate pair is never
  // split between two.
  constexpr std::size_t kMostInOneCall = 8192;
  while (!text.empty()) {
    std::size_t size = text.size() > kMostInOneCall ? kMostInOneCall : text.size();
    if (size < text.size() && text[size - 1] >= 0xD800 && text[size - 1] <= 0xDBFF) {
      --size;
    }
    DWORD written = 0;
    if (!WriteConsoleW(handle, text.data(), static_cast<DWORD>(size), &written, nullptr) ||
        written == 0) {
      return;
    }
    text.remove_prefix(written);
    if (pendingStopSignal() != 0) {
      return;
    }
  }
}

}  // namespace wadroll
