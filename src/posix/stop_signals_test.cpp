#include "posix/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/platform.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

constexpr int kReturned = 99;  // the child's exit status when endByStopSignal returned

struct HowItEnded {
  int exitStatus = -1;  // -1: a signal ended it
  int signal = 0;
};

// In a child process: the stop handlers installed, `signals` sent to itself one by one, then the
// end of a run with `status`; the child exits with kReturned when that returns.
HowItEnded endInChild(std::initializer_list<int> signals, int status, bool blockedAtTheEnd = false) {
  const pid_t child = fork();
  if (child == 0) {
    installStopHandlers();
    for (const int signal : signals) {
      if (signal == SIGPIPE) {
        noteBrokenPipe();
      } else {
        raise(signal);
      }
    }
    if (blockedAtTheEnd) {
      sigset_t all;
      sigfillset(&all);
      sigprocmask(SIG_BLOCK, &all, nullptr);
    }
    endByStopSignal(status);
    _exit(kReturned);
  }
  int waited = 0;
  if (child < 0 || waitpid(child, &waited, 0) != child) {
    ADD_FAILURE() << "no child";
    return {};
  }
  if (WIFSIGNALED(waited)) {
    return {-1, WTERMSIG(waited)};
  }
  return {WEXITSTATUS(waited), 0};
}

// A run that a stop signal ended ends the process by that signal, so that the shell that started
// it sees an interrupted program, also where the signal is blocked by then. Every other end
// returns and leaves the status to the program entry.
TEST(StopSignals, ARunEndedByAStopSignalEndsTheProcessByIt) {
  const struct {
    const char* what;
    std::initializer_list<int> signals;
    int status;
    bool blocked;
    HowItEnded expected;
  } cases[] = {
      {"an interrupt", {SIGINT}, 130, false, {-1, SIGINT}},
      {"a termination", {SIGTERM}, 143, false, {-1, SIGTERM}},
      {"a hang-up", {SIGHUP}, 129, false, {-1, SIGHUP}},
      {"an interrupt, blocked by the end", {SIGINT}, 130, true, {-1, SIGINT}},
      {"no stop", {}, 0, false, {kReturned, 0}},
      // A failure's number wins over a stop that came while its message was shown.
      {"a failure with a stop pending", {SIGTERM}, 53, false, {kReturned, 0}},
      // A broken pipe is told by the exit status alone.
      {"a broken pipe", {SIGPIPE}, 141, false, {kReturned, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HowItEnded ended = endInChild(c.signals, c.status, c.blocked);
    EXPECT_EQ(ended.exitStatus, c.expected.exitStatus);
    EXPECT_EQ(ended.signal, c.expected.signal) << strsignal(ended.signal);
  }
}

// A second stop signal while the first is handled ends the process at once, by the first.
TEST(StopSignals, ASecondStopSignalEndsTheProcessAtOnceByTheFirst) {
  for (const int second : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(second));
    const HowItEnded ended = endInChild({SIGHUP, second}, 0);
    EXPECT_EQ(ended.exitStatus, -1);
    EXPECT_EQ(ended.signal, SIGHUP) << strsignal(ended.signal);
  }
}

}  // namespace
}  // namespace wadroll
