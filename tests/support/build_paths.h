// Where the tests find what the build made: the built program, the source tree it came from and
// the version the build gave it. The build passes them in; the environment may stand in.
#pragma once

#include <string>

namespace wadroll::testing {

std::string wadrollBinary();
std::string sourceDirectory();
std::string projectVersion();

// The program `name` that the build's own npm folder holds (build/node, where CI installs the
// tests' browser driver and validator), or empty when it is not there.
std::string nodeTool(const std::string& name);
// That folder's node_modules, for NODE_PATH.
std::string nodeModules();

}  // namespace wadroll::testing
