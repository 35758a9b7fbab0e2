#include "support/build_paths.h"

#include <cstdlib>
#include <filesystem>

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

std::string nodeModules() {
#ifdef WADROLL_BUILD_DIR
  return std::string(WADROLL_BUILD_DIR) + "/node/node_modules";
#else
  return fromEnvironment("WADROLL_NODE_MODULES", "build/node/node_modules");
#endif
}

std::string nodeTool(const std::string& name) {
  const std::string path = nodeModules() + "/.bin/" + name;
  std::error_code error;
  return std::filesystem::exists(path, error) ? path : "";
}

}  // namespace wadroll::testing
