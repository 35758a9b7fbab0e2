/*
 * Prints the usage, help and version screens to a Console, the help screen opening with the usage
 * lines.
 */
#include "app/usage.h"

#include <algorithm>
#include <string>

namespace wadroll {

void writeUsage(Console& console) {
  for (std::string_view line : kUsageLines) {
    console.printLine(line);
  }
}

void writeHelp(Console& console) {
  writeUsage(console);
  console.printLine("");
  // The longest name sets the column: "--version" has nine characters, so names are padded to
  // eleven.
  std::size_t widest = 0;
  for (const AddedSwitch& added : kAddedSwitches) {
    widest = std::max(widest, added.name.size());
  }
  for (const AddedSwitch& added : kAddedSwitches) {
    std::string line(added.name);
    line.resize(widest + 2, ' ');
    console.printLine(line.append(added.effect));
  }
}

void writeVersion(Console& console) {
  console.printLine(std::string("wadroll ").append(WADROLL_VERSION));
}

}  // namespace wadroll
