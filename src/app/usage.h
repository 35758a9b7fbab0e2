// The usage screen, shown when the command line is empty.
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

void writeUsage(Console& console);

}  // namespace wadroll
