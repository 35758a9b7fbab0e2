// Where the tests find what the build made: the built program, the source tree it came from and
// the version the build gave it. The build passes them in; the environment may stand in.
#pragma once

#include <string>

namespace wadroll::testing {

std::string wadrollBinary();
std::string sourceDirectory();
std::string projectVersion();

// The npm folder of the tests' browser driver and validator (node_modules under the build's
// node/, or else under build/node/ of the source tree, where .ci/run installs them), for
// NODE_PATH; and the program `name` it holds, or empty when it is not there.
std::string nodeModules();
std::string nodeTool(const std::string& name);

}  // namespace wadroll::testing
