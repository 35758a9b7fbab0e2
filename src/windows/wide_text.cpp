/*
 * Converts text between UTF-8 and UTF-16, and splits a command line into UTF-8 arguments. Each
 * conversion calls the system twice, first for the length and then to fill a string of that size.
 */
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
