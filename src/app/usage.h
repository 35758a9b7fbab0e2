// The usage screen, shown when the command line is empty, and the help and version screens that
// --help and --version show.
#pragma once

#include <array>
#include <string_view>

#include "textio/console.h"

namespace wadroll {

inline constexpr std::array<std::string_view, 6> kUsageLines = {
    "WADROLL.EXE - lists Doom add-on levels from their description files",
    "WADROLL [txtlist.lst] [outputfile] </asc> </htm>",
    "/asc  Force ascii output file",
    "/htm  Force HTML output file",
    "NG/NS/NM new music/sound/graphics",
    "S C D single coop & deathmatch",
};

// A switch that this tool has beyond those of the usage screen, as the help screen lists it.
struct AddedSwitch {
  std::string_view name;
  std::string_view effect;
};

// One line each, in the order shown; the effects start in one column.
inline constexpr AddedSwitch kAddedSwitches[] = {
    {"--help", "Show this screen (also -h and /?)"},
    {"--version", "Show the version of wadroll"},
    {"/tidy", "Read the template as people write it today"},
    {"/utf8", "Write UTF-8, each file decoded from its own character set"},
    {"/lint", "Report, line by line, what the classic reading gets wrong"},
};

void writeUsage(Console& console);
// The usage screen, an empty line and one line for each added switch.
void writeHelp(Console& console);
// "wadroll" and the version, for example "wadroll 1.0.0".
void writeVersion(Console& console);

}  // namespace wadroll
