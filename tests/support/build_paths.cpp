/*
 * Answers each lookup from a macro set at compile time, or else from an environment variable with
 * a default. The Node lookups build on these and also check the disk.
 */
#include "support/build_paths.h"

#include <cstdlib>
#include <filesystem>

namespace wadroll::testing {
namespace {

// Only an unset variable gives the fallback; one set to nothing yields an empty string. With every
// macro defined nothing calls this, hence the attribute.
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
  // The build's own folder first, then that of the default build, where .ci/run installs them
  // once for the sanitizer and clang builds too.
#ifdef WADROLL_BUILD_DIR
  const std::string own = std::string(WADROLL_BUILD_DIR) + "/node/node_modules";
#else
  const std::string own = fromEnvironment("WADROLL_NODE_MODULES", "build/node/node_modules");
#endif
  // With an error code, a failed lookup counts as no directory instead of throwing.
  std::error_code error;
  if (std::filesystem::is_directory(own, error)) {
    return own;
  }
  return sourceDirectory() + "/build/node/node_modules";
}

// Looks only in the folder nodeModules() picked: a tool missing there is not sought in the other.
std::string nodeTool(const std::string& name) {
  const std::string path = nodeModules() + "/.bin/" + name;
  std::error_code error;
  return std::filesystem::exists(path, error) ? path : "";
}

}  // namespace wadroll::testing
