// Text at the Win32 API's wide calls: UTF-8 inside the program, UTF-16 wherever the system takes
// or gives a name or the command line, so that a name in any script survives the trip.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wadroll {

// A lone surrogate, which no UTF-8 can spell, becomes U+FFFD.
std::string utf8FromWide(std::wstring_view wide);
// Bytes that are not UTF-8 become U+FFFD.
std::wstring wideFromUtf8(std::string_view utf8);

// Text in the code page `codePage` (CP_ACP, CP_OEMCP or a number): the system's messages and
// libarchive's come in the ANSI code page, the classic form's names in the OEM one.
std::wstring wideFromCodePage(std::string_view bytes, unsigned codePage);
std::string utf8FromCodePage(std::string_view bytes, unsigned codePage);

// How much of `utf8` can be converted now: all of it, less a character at its end that is begun
// but not complete, whose other bytes a later piece of the same text brings.
std::size_t completeUtf8Length(std::string_view utf8);

// The arguments of `commandLine` after the program's name, split as the C runtime splits them
// (quotes group, backslashes before a quote escape it), each in UTF-8.
std::vector<std::string> argumentsOfCommandLine(const wchar_t* commandLine);

}  // namespace wadroll
