// Where the tests find what the build made: the built program, the source tree it came from and
// the version the build gave it. The build passes them in; the environment may stand in.
#pragma once

#include <string>

namespace wadroll::testing {

std::string wadrollBinary();
std::string sourceDirectory();
std::string projectVersion();

}  // namespace wadroll::testing
