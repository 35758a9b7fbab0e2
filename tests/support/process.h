// Runs a program as a child process for end-to-end tests: in a chosen directory, with chosen
// standard input, optionally with a file size limit or as an unprivileged user, and collects its
// exit status and standard output.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/build_paths.h"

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

// How a child's standard descriptor is set up: a descriptor of this process, or one of these.
inline constexpr int kDevNull = -1;  // from or to /dev/null
inline constexpr int kClosed = -2;   // closed before the program starts
inline constexpr int kInherit = -4;  // as this process has it

// What a child process is made before it runs `argv`.
struct ChildSetup {
  std::vector<std::string> argv;
  std::string directory;  // empty: this process's own
  int input = kDevNull;
  int output = kInherit;
  int errors = kInherit;
  std::optional<long> fileSizeLimit;     // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored
  bool asNobody = false;                 // drop to the unprivileged user first (needs root)
  std::vector<std::string> environment;  // NAME=value settings added to the program's
};

// Forks a child that sets itself up as told and runs the program; it exits with 126 when the
// set-up fails and 127 when the program cannot be run.
pid_t startChild(const ChildSetup& setup);

struct ChildEnd {
  int status = -1;  // the exit status, or -1 when a signal ended it
  int signal = 0;   // the signal that ended it, or 0
  bool timedOut = false;
  rusage usage{};  // what it used, itself and its reaped children
};

// Waits for `child` to end, calling `whileRunning` every millisecond or so; kills it with
// SIGKILL once `limit` has passed. `beforeReaping` runs once it has ended, while /proc still
// shows it. Reaps it.
ChildEnd waitForChild(pid_t child, std::chrono::milliseconds limit,
                      const std::function<void()>& whileRunning = {},
                      const std::function<void()>& beforeReaping = {});

// Runs the built program with `words` as its arguments in `directory`.
ProcessResult runWadrollIn(const std::string& directory, const std::vector<std::string>& words);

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

// A writer of the named pipe `path` that comes once a reader has opened it and goes at once
// without a byte, as a program with nothing to send does: the reader then finds the end of the
// data. It tries every millisecond, in a thread of its own, until a reader has come (once) or it
// is destroyed.
class WriterThatSendsNothing {
 public:
  explicit WriterThatSendsNothing(std::string path);
  ~WriterThatSendsNothing();
  WriterThatSendsNothing(const WriterThatSendsNothing&) = delete;
  WriterThatSendsNothing& operator=(const WriterThatSendsNothing&) = delete;

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace wadroll::testing
