#include "support/build_paths.h"

#include <cstdlib>

namespace wadroll::testing {
namespace {

[[maybe_unused]] std::string fromEnvironment(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  return value ? value : fallback;
}

}  // namespace

std::string wadrollBinary() {
#ifdef WADROLL_BINARY
  return WADROLL_BINARY;
#else
  return fromEnvironment("WADROLL_BINARY", "build/wadroll");
#endif
}

std::string sourceDirectory() {
#ifdef WADROLL_SOURCE_DIR
  return WADROLL_SOURCE_DIR;
#else
  return fromEnvironment("WADROLL_SOURCE_DIR", ".");
#endif
}

std::string projectVersion() {
#ifdef WADROLL_VERSION
  return WADROLL_VERSION;
#else
  return fromEnvironment("WADROLL_VERSION", "");
#endif
}

}  // namespace wadroll::testing
