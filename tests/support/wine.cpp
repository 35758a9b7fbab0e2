/*
 * Finds the Windows build and makes the shell commands that run it. windowsProgram settles the
 * three paths once, and wineCommand and endWineSession work from that result, so both use the same
 * Wine prefix.
 */
#include "support/wine.h"

#include <unistd.h>

#include <cstdlib>

#include "support/process.h"

namespace wadroll::testing {
namespace {

// A quote inside the word closes the quoting, stands escaped and opens it again: it's becomes
// 'it'\''s'.
std::string shellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char byte : word) {
    quoted += byte == '\'' ? std::string("'\\''") : std::string(1, byte);
  }
  return quoted + "'";
}

bool wineInstalled() {
  return access("/usr/lib/wine/wine64", X_OK) == 0 ||
         runProcess({"/bin/sh", "-c", "command -v wine64 || command -v wine"}).exitStatus == 0;
}

}  // namespace

std::optional<WindowsProgram> windowsProgram(std::string* whyNot) {
  const char* chosen = std::getenv("WADROLL_WINDOWS_BUILD");
  const std::string build = chosen != nullptr && *chosen != '\0'
                                ? std::string(chosen)
                                : sourceDirectory() + "/build-windows";
  WindowsProgram windows{build + "/wadroll.exe", build + "/wine",
                         sourceDirectory() + "/cmake/wine-run.sh"};
  // The build is looked for first, so when Wine is missing too, `whyNot` names the build.
  if (access(windows.program.c_str(), R_OK) != 0) {
    *whyNot = windows.program + " is not built (make windows)";
    return std::nullopt;
  }
  if (!wineInstalled()) {
    *whyNot = "Wine is not installed";
    return std::nullopt;
  }
  return windows;
}

std::string windowsPath(const std::string& path) {
  // /tmp/a.txt becomes Z:\tmp\a.txt.
  std::string windows = "Z:" + path;
  for (char& byte : windows) {
    if (byte == '/') {
      byte = '\\';
    }
  }
  return windows;
}

std::string wineCommand(const WindowsProgram& windows, const std::vector<std::string>& arguments) {
  std::string command = shellQuoted(windows.runner) + " " + shellQuoted(windows.prefix) + " " +
                        shellQuoted(windows.program);
  for (const std::string& argument : arguments) {
    command += " " + shellQuoted(argument);
  }
  return command;
}

void endWineSession(const WindowsProgram& windows) {
  // The prefix goes in as the shell's $0, not as part of the script, so blanks or quotes in it
  // need no quoting here.
  runProcess({"/bin/sh", "-c", "WINEPREFIX=\"$0\" wineserver -k", windows.prefix});
}

}  // namespace wadroll::testing
