#include "app/usage.h"

namespace wadroll {

void writeUsage(Console& console) {
  for (std::string_view line : kUsageLines) {
    console.printLine(line);
  }
}

}  // namespace wadroll
