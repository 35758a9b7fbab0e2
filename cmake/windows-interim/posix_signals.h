// Interim, for the cross build only, until src/windows/ holds the Windows back end: just enough
// of POSIX's sigaction() over the C runtime's signal() for textio/stop_signals.cpp to compile
// and keep its stop flags for the unit tests. Forced into that one file by cmake/windows.cmake.
// Windows has no SIGHUP or SIGPIPE; they are given numbers that are never raised, and no handler.
#pragma once

#include <csignal>

#define SIGHUP 1
#define SIGPIPE 13

struct sigaction {
  void (*sa_handler)(int);
  int sa_mask;
  int sa_flags;
};

inline void sigemptyset(int* mask) {
  *mask = 0;
}

// The C runtime puts a signal back to its default once the handler has run; a POSIX handler
// stays until it is replaced, so each is called through one that sets itself again first.
inline void (*posixHandlers[NSIG])(int) = {};

inline void handleAndStayInstalled(int signal) {
  std::signal(signal, handleAndStayInstalled);
  posixHandlers[signal](signal);
}

inline int sigaction(int signal, const struct sigaction* action, struct sigaction*) {
  if (signal == SIGHUP || signal == SIGPIPE) {
    return 0;
  }
  posixHandlers[signal] = action->sa_handler;
  return std::signal(signal, handleAndStayInstalled) == SIG_ERR ? -1 : 0;
}
