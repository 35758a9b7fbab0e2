// Runs a program as a child process for end-to-end tests: in a chosen directory, with chosen
// standard input, optionally with a file size limit or as an unprivileged user, and collects its
// exit status and standard output.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace wadroll::testing {

struct ProcessOptions {
  std::string workingDirectory;       // empty: the test's own
  std::optional<std::string> input;   // bytes on standard input; none: /dev/null
  std::optional<long> fileSizeLimit;  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored
  bool asNobody = false;  // drop to the unprivileged user first (needs root); the program is
                          // then run from wadrollBinaryForNobody()
  std::vector<std::string> environment;  // NAME=value settings added to the program's
  int timeoutSeconds = 30;               // killed with SIGKILL after this
};

struct ProcessResult {
  int exitStatus = -1;  // -1 when it ended by a signal
  int signal = 0;       // the signal that ended it, or 0
  bool timedOut = false;
  std::string output;  // standard output
  std::string errors;  // standard error
};

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Runs the built program with `words` as its arguments in `directory`.
ProcessResult runWadrollIn(const std::string& directory, const std::vector<std::string>& words);

// The built program, the source tree it came from and the version the build gave it.
std::string wadrollBinary();
std::string sourceDirectory();
std::string projectVersion();

// Makes this process the one that orphaned descendants are handed to, so that a test sees a
// helper process that outlived the program which started it.
void adoptOrphans();

// The children of this process: those that had ended, which are reaped now, and those still
// running once they have had `within` to end (which are reaped when they do).
struct Children {
  int ended = 0;
  int running = 0;
};
Children reapChildren(std::chrono::milliseconds within = std::chrono::milliseconds(0));

// True when this process may drop to the unprivileged user (it runs as root).
bool canRunAsNobody();
// Drops this process to the user nobody, for a child that is about to run something; false
// when that fails.
bool becomeNobody();

// The built program where the user nobody can run it. The build tree may lie where only its
// owner can enter (a checkout in a home directory of mode 0700), so this is a copy in a
// directory of its own under the temporary directory, made once per test process and removed
// when it ends. Empty when nobody cannot run it there either; `whyNot` then tells why.
std::string wadrollBinaryForNobody(std::string* whyNot = nullptr);

}  // namespace wadroll::testing
