// The usage screen, shown when the command line is empty, and the help and version screens that
// --help and --version show.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "text/console.h"

namespace wadroll {

// The classic form's usage screen, as the MS-DOS tool showed it.
inline constexpr std::array<std::string_view, 6> kUsageLines = {
    "WADROLL.EXE - lists Doom add-on levels from their description files",
    "WADROLL [txtlist.lst] [outputfile] </asc> </htm>",
    "/asc  Force ascii output file",
    "/htm  Force HTML output file",
    "NG/NS/NM new music/sound/graphics",
    "S C D single coop & deathmatch",
};

// What a console that closes with the program shows below the usage screen (a double-clicked
// wadroll.exe): the way to the modern form, which the usage screen does not know.
inline constexpr std::array<std::string_view, 2> kModernPointer = {
    "Folders and archives: wadroll PATH... -o catalogue.htm (or .txt .json .csv)",
    "In a command prompt, wadroll --help shows every option.",
};

void writeUsage(Console& console);
// The usage screen and the two lines of kModernPointer.
void writeUsageWithModernPointer(Console& console);
// The columns a help line fills at most: a screen of 80, its last left free, as some consoles
// wrap on reaching it and show an empty line after.
inline constexpr std::size_t kHelpWidth = 79;

// `words`, parted by blanks, in lines of at most kHelpWidth columns, each ended by LF: the first
// after `lead`, the rest indented as far. A word longer than a line has one of its own.
std::string wrapped(std::string_view lead, std::string_view words);

// The help screen, LF line ends: the modern form and its options first, then the classic form,
// its usage screen and the switches this tool adds to it. Both forms' --help show it.
std::string helpText();
// helpText() in the console's lines.
void writeHelp(Console& console);
// "wadroll" and the version, for example "wadroll 1.0.0".
void writeVersion(Console& console);

}  // namespace wadroll
