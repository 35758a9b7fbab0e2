// The Windows build of the program, run under Wine by Linux-side tests: where the cross build
// put it and the shell command that runs it there (cmake/wine-run.sh with the build's prefix).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wadroll::testing {

struct WindowsProgram {
  std::string program;  // wadroll.exe of the cross build, or another program Wine runs
  std::string prefix;   // the build's Wine prefix
  std::string runner;   // cmake/wine-run.sh
};

// The cross build's program in WADROLL_WINDOWS_BUILD, else in build-windows of the source tree;
// none when it has not been built or Wine is not installed, and `whyNot` then tells which.
std::optional<WindowsProgram> windowsProgram(std::string* whyNot);

// `path`, absolute, as Windows programs under Wine name it: on drive Z:, which is /.
std::string windowsPath(const std::string& path);

// A shell command line that runs `windows` under Wine with `arguments`, each quoted.
std::string wineCommand(const WindowsProgram& windows, const std::vector<std::string>& arguments);

// Ends every Wine process of `windows`' prefix, and its server, which outlives the last program
// by a few seconds: the prefix can then be removed.
void endWineSession(const WindowsProgram& windows);

}  // namespace wadroll::testing
