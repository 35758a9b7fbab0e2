/*
 * Supplies a null read-ahead, so the platform is set up without one.
 */
#include "windows/read_ahead.h"

namespace wadroll {

std::unique_ptr<ReadAhead> makeReadAhead() {
  return nullptr;
}

}  // namespace wadroll
