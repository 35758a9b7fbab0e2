// Text at the Win32 API's wide calls: UTF-8 inside the program, UTF-16 wherever the system takes
// or gives a name or the command line, so that a name in any script survives the trip.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wadroll {

// A lone surrogate, which no UTF-8 can spell, becomes U+FFFD.
std::string utf8FromWide(std::wstring_view wide);
// Bytes that are not UTF-8 become U+FFFD.
std::wstring wideFromUtf8(std::string_view utf8);

// The arguments of `commandLine` after the program's name, split as the C runtime splits them
// (quotes group, backslashes before a quote escape it), each in UTF-8.
std::vector<std::string> argumentsOfCommandLine(const wchar_t* commandLine);

}  // namespace wadroll
