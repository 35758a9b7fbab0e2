#include "windows/wide_text.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

namespace wadroll {

std::string utf8FromWide(std::wstring_view wide) {
  // The system call treats a length of zero as an error, so empty text is answered here.
  if (wide.empty()) {
    return {};
  }
  const int size = static_cast<int>(wide.size());
  // With an explicit length no terminator is counted: a five-letter word with one ö needs six
  // bytes.
  const int room = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(room), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), room, nullptr, nullptr);
  return utf8;
}

std::wstring wideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) {
    return {};
  }
  const int size = static_cast<int>(utf8.size());
  const int room = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(room), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), room);
  return wide;
}

std::wstring wideFromCodePage(std::string_view bytes, unsigned codePage) {
  if (bytes.empty()) {
    return {};
  }
  const int size = static_cast<int>(bytes.size());
  const int room = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(room), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), room);
  return wide;
}

std::string utf8FromCodePage(std::string_view bytes, unsigned codePage) {
  return utf8FromWide(wideFromCodePage(bytes, codePage));
}

std::size_t completeUtf8Length(std::string_view utf8) {
  // A character is at most four bytes, so only the last three can begin one that is cut.
  const std::size_t size = utf8.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(utf8[size - back]);
    if ((byte & 0xC0) == 0x80) {
      continue;  // a continuation byte: its lead is further back
    }
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    // A lead byte whose character needs more bytes than are left is held back; anything else
    // (ASCII, a whole character, bytes that are no UTF-8 at all) goes now.
    return byte < 0xF8 && length > back ? size - back : size;
  }
  return size;
}

std::vector<std::string> argumentsOfCommandLine(const wchar_t* commandLine) {
  std::vector<std::string> arguments;
  // An empty command line would give the program's own path as the only argument.
  if (commandLine == nullptr || *commandLine == L'\0') {
    return arguments;
  }
  int count = 0;
  wchar_t** const words = CommandLineToArgvW(commandLine, &count);
  if (words == nullptr) {
    return arguments;
  }
  // Word 0 is the program's name: "wadroll.exe maps -o list.txt" counts four words and gives three
  // arguments.
  for (int i = 1; i < count; ++i) {
    arguments.push_back(utf8FromWide(words[i]));
  }
  LocalFree(words);
  return arguments;
}

}  // namespace wadroll
