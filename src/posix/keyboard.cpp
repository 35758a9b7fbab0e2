#include "posix/keyboard.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "posix/terminal_sequences.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

constexpr int kNoByte = -1;
constexpr int kInputEnded = -2;
// The bytes of one escape sequence arrive together; an escape followed by nothing for this long
// is the escape key itself.
constexpr int kSequenceGapMilliseconds = 50;
constexpr std::size_t kLongestSequence = 16;
// An answer to the cursor question that misses the wait for it still comes, over a link slower
// than the wait allowed for; it is looked for this much longer, when the keyboard is released
// (and taken wherever keys are read before that).
constexpr std::chrono::milliseconds kLateAnswerWait{500};

// How far the terminal's settings are changed. Quiet: no echo and no line editing, so that an
// answer of the terminal that comes late is neither shown nor held back waiting for a line end,
// while Ctrl-C still stops the run. Raw: Quiet, and every key a byte (Ctrl-C too), no flow
// control, no translation of CR.
enum class Mode { Saved, Quiet, Raw };

// The terminal whose settings are saved (-1: none is changed), those settings and the mode it is
// in. They are file-wide so that the exit handler and the signal handler can give them back.
volatile sig_atomic_t rawFd = -1;
termios savedSettings{};
Mode rawMode = Mode::Quiet;  // while rawFd is set

// Sets `settings` with SIGTTOU held back. A process that a job-control shell moved to the
// background after it entered raw mode could otherwise not give the terminal back without
// being stopped; with the signal blocked the system makes the change instead.
// Async-signal-safe: sigprocmask and tcsetattr are.
bool setSettings(int fd, const termios& settings) {
  sigset_t ttou;
  sigset_t before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &before);
  const bool set = tcsetattr(fd, TCSANOW, &settings) == 0;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return set;
}

void restoreTerminal() {
  const int fd = rawFd;
  if (fd >= 0) {
    setSettings(fd, savedSettings);
    rawFd = -1;
  }
}

Mode modeOf(int fd) {
  return rawFd >= 0 && rawFd == fd ? rawMode : Mode::Saved;
}

// True when `fd` is this process's controlling terminal and another process group has its
// foreground, as when the run is a background job.
bool inBackgroundOf(int fd) {
  const pid_t foreground = tcgetpgrp(fd);
  return foreground >= 0 && foreground != getpgrp();
}

termios settingsFor(Mode mode) {
  termios settings = savedSettings;
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  if (mode == Mode::Raw) {
    settings.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN);
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  }
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return settings;
}

// Puts the terminal `fd` into `mode`, saving its settings first when they are still its own.
// Refused (false) for a second terminal while one is changed, for a terminal whose foreground
// is another job's, and where the settings cannot be had.
bool enterMode(int fd, Mode mode) {
  const Mode before = modeOf(fd);
  if (before == mode) {
    return true;
  }
  if (mode == Mode::Saved) {
    restoreTerminal();
    return true;
  }
  if (before == Mode::Saved) {
    termios settings{};
    if (rawFd >= 0 || inBackgroundOf(fd) || tcgetattr(fd, &settings) != 0) {
      return false;
    }
    savedSettings = settings;
  }
  if (!setSettings(fd, settingsFor(mode))) {
    return false;
  }
  rawMode = mode;
  rawFd = fd;
  return true;
}

// True when raw mode was entered now, false when it was on already or cannot be had (no
// terminal, or one whose foreground is another job's).
bool enterRawMode(int fd) {
  return modeOf(fd) != Mode::Raw && enterMode(fd, Mode::Raw);
}

// Raw mode for the length of one call, unless it was on already; the mode before it comes back.
class RawModeWhile {
 public:
  explicit RawModeWhile(int fd, bool terminal)
      : fd_(fd), before_(modeOf(fd)), entered_(terminal && enterRawMode(fd)) {}
  ~RawModeWhile() {
    if (entered_) {
      enterMode(fd_, before_);
    }
  }
  RawModeWhile(const RawModeWhile&) = delete;
  RawModeWhile& operator=(const RawModeWhile&) = delete;

 private:
  int fd_;
  Mode before_;
  bool entered_;
};

// One byte from `fd`, waiting at most `timeoutMilliseconds` (-1: as long as it takes);
// kNoByte when none came in time or a signal came first, kInputEnded at the end of the input
// or when it cannot be read.
int readByte(int fd, int timeoutMilliseconds) {
  pollfd ready{fd, POLLIN, 0};
  const int found = poll(&ready, 1, timeoutMilliseconds);
  if (found == 0 || (found < 0 && errno == EINTR)) {
    return kNoByte;
  }
  if (found < 0) {
    return kInputEnded;
  }
  unsigned char byte = 0;
  const ssize_t got = read(fd, &byte, 1);
  if (got == 1) {
    return byte;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
    return kNoByte;
  }
  return kInputEnded;
}

bool inputWaiting(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0;
}

bool sameTerminal(int fd, int otherFd) {
  struct stat one {};
  struct stat other {};
  return isatty(fd) == 1 && fstat(fd, &one) == 0 && fstat(otherFd, &other) == 0 &&
         S_ISCHR(one.st_mode) && S_ISCHR(other.st_mode) && one.st_rdev == other.st_rdev;
}

// /dev/tty is a device of its own, so the controlling terminal is told by its session instead.
bool isControllingTerminal(int fd) {
  const pid_t session = tcgetsid(fd);
  return session >= 0 && session == getsid(0);
}

// The descriptor to ask the screen's terminal through; it closes what it opened itself.
class TerminalToAsk {
 public:
  TerminalToAsk(int keyboardFd, int screenFd) {
    if (sameTerminal(keyboardFd, screenFd)) {
      fd_ = keyboardFd;
    } else if (isControllingTerminal(screenFd)) {
      opened_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
      fd_ = opened_;
    }
    if (fd_ >= 0 && inBackgroundOf(fd_)) {
      fd_ = -1;
    }
  }
  ~TerminalToAsk() {
    if (opened_ >= 0) {
      close(opened_);
    }
  }
  TerminalToAsk(const TerminalToAsk&) = delete;
  TerminalToAsk& operator=(const TerminalToAsk&) = delete;

  int fd() const { return fd_; }
  // The descriptor, now the caller's to close when this opened it; -1 when it did not.
  int keepOpened() { return std::exchange(opened_, -1); }

 private:
  int fd_ = -1;
  int opened_ = -1;
};

// Reads `fd` until a cursor position report has come whole, `deadline` has passed with no byte
// waiting, a stop is requested or the input ends. Every byte that is not the report is added
// to `seen`.
std::optional<CursorPosition> readReport(int fd, std::chrono::steady_clock::time_point deadline,
                                         std::string& seen) {
  for (;;) {
    const auto left = std::max<std::chrono::milliseconds::rep>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(
               deadline - std::chrono::steady_clock::now())
               .count());
    const int byte = readByte(fd, static_cast<int>(left));
    if (byte == kInputEnded) {
      return std::nullopt;
    }
    if (byte == kNoByte) {
      if (left == 0 || pendingStopSignal() != 0) {
        return std::nullopt;
      }
      continue;
    }
    seen.push_back(static_cast<char>(byte));
    const std::size_t start = seen.rfind(terminal::kEscape);
    if (byte == 'R' && start != std::string::npos) {
      if (const auto report = terminal::parseCursorReport(std::string_view(seen).substr(start))) {
        seen.erase(start);
        return report;
      }
    }
  }
}

// Keys typed right behind what was read would go back behind the ones given back now.
void readWhatWaits(int fd, std::string& seen) {
  while (!seen.empty() && inputWaiting(fd)) {
    const int byte = readByte(fd, 0);
    if (byte < 0) {
      break;
    }
    seen.push_back(static_cast<char>(byte));
  }
}

}  // namespace

RealKeyboard::RealKeyboard(int fd, int screenFd)
    : fd_(fd), screenFd_(screenFd), terminal_(isatty(fd) == 1) {
  static const bool restoredAtExit = std::atexit(restoreTerminal) == 0;
  static_cast<void>(restoredAtExit);
  setEmergencyTerminalRestore(restoreTerminal);
}

RealKeyboard::~RealKeyboard() {
  release();
}

bool RealKeyboard::isTerminal() const {
  return terminal_ && !inBackgroundOf(fd_);
}

KeyPoll RealKeyboard::pollKey() {
  if (!terminal_) {
    return waitForKey();
  }
  if (inBackgroundOf(fd_)) {
    return {};
  }
  enterRawMode(fd_);
  const int byte = nextByte(0);
  if (byte == kNoByte) {
    return {};
  }
  if (byte == kInputEnded) {
    return {KeyPoll::Outcome::InputEnded, {}};
  }
  std::string key = takeKey(byte);
  if (key.empty()) {
    return {};
  }
  return {KeyPoll::Outcome::Key, std::move(key)};
}

KeyPoll RealKeyboard::waitForKey() {
  const RawModeWhile raw(fd_, terminal_);
  for (;;) {
    // A stop that came before the wait (while a write was given up for it) ends it too.
    throwIfStopRequested();
    const int byte = nextByte(-1);
    if (byte == kNoByte) {
      continue;
    }
    if (byte == kInputEnded) {
      return {KeyPoll::Outcome::InputEnded, {}};
    }
    if (std::string key = takeKey(byte); !key.empty()) {
      return {KeyPoll::Outcome::Key, std::move(key)};
    }
  }
}

void RealKeyboard::discardTypeAhead() {
  pending_.clear();
  if (terminal_) {
    tcflush(fd_, TCIFLUSH);
  }
}

std::optional<CursorPosition> RealKeyboard::readCursorReport(
    const std::function<void()>& sendRequest, std::chrono::milliseconds timeout) {
  if (answerFd_ >= 0) {
    return std::nullopt;  // the answer to the last question would be taken for this one's
  }
  TerminalToAsk terminal(fd_, screenFd_);
  const int fd = terminal.fd();
  if (fd < 0) {
    return std::nullopt;
  }
  // In raw mode before looking: a line not yet ended shows as input only then.
  const Mode before = modeOf(fd);
  enterRawMode(fd);
  if (inputWaiting(fd)) {
    enterMode(fd, before);
    return std::nullopt;
  }
  sendRequest();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string seen;
  const std::optional<CursorPosition> report = readReport(fd, deadline, seen);
  readWhatWaits(fd, seen);
  giveBackUnused(fd, std::move(seen));
  if (report || modeOf(fd) == Mode::Saved) {
    enterMode(fd, before);
    return report;
  }
  // The answer may still be on its way over a slow link. Until it comes, or the keyboard is
  // released, the terminal stays quiet, so that it is neither shown nor left for the shell.
  enterMode(fd, before == Mode::Raw ? Mode::Raw : Mode::Quiet);
  answerFd_ = fd;
  openedForAnswer_ = terminal.keepOpened();
  lateAnswerDeadline_ = deadline + kLateAnswerWait;
  return std::nullopt;
}

void RealKeyboard::stopEcho() {
  if (terminal_) {
    enterRawMode(fd_);
  }
}

void RealKeyboard::release() {
  takeLateAnswer();
  if (rawFd >= 0 && rawFd == fd_) {
    giveBackUnused(fd_, std::exchange(pending_, {}));
    restoreTerminal();
  }
}

// A well-formed answer is read and dropped, waiting for it until its deadline at most; the
// keys around it go back to the terminal.
void RealKeyboard::takeLateAnswer() {
  if (answerFd_ < 0) {
    return;
  }
  const int fd = answerFd_;
  if (modeOf(fd) != Mode::Saved) {
    // Its first bytes may have come with the first wait, and wait here.
    std::string seen = fd == fd_ ? std::exchange(pending_, {}) : std::string();
    readReport(fd, lateAnswerDeadline_, seen);
    readWhatWaits(fd, seen);
    giveBackUnused(fd, std::move(seen));
  }
  answerArrived();
}

void RealKeyboard::answerArrived() {
  answerFd_ = -1;
  if (openedForAnswer_ >= 0) {
    if (rawFd == openedForAnswer_) {
      restoreTerminal();
    }
    close(openedForAnswer_);
    openedForAnswer_ = -1;
  }
}

// Into the terminal's input while it is still raw, so that the bytes are not echoed there and
// then again by whoever reads them. Bytes the system does not take back and that came from
// standard input wait in pending_ for the next poll.
void RealKeyboard::giveBackUnused(int terminalFd, std::string bytes) {
  std::size_t given = 0;
  while (given < bytes.size() && ioctl(terminalFd, TIOCSTI, &bytes[given]) == 0) {
    ++given;
  }
  if (terminalFd == fd_) {
    pending_.insert(0, bytes, given);
  }
}

int RealKeyboard::nextByte(int timeoutMilliseconds) {
  if (!pending_.empty()) {
    const auto byte = static_cast<unsigned char>(pending_.front());
    pending_.erase(0, 1);
    return byte;
  }
  return readByte(fd_, timeoutMilliseconds);
}

// The key that starts with `firstByte`: the byte itself, or, on a terminal, the whole escape
// sequence of a cursor or function key taken as one key. Empty when the sequence was the late
// answer to the cursor question, which is no key.
std::string RealKeyboard::takeKey(int firstByte) {
  const std::string escapeKey(1, terminal::kEscape);
  if (!terminal_ || firstByte != static_cast<unsigned char>(terminal::kEscape)) {
    return std::string(1, static_cast<char>(firstByte));
  }
  const int introducer = nextByte(kSequenceGapMilliseconds);
  if (introducer < 0) {
    return escapeKey;
  }
  if (introducer != '[' && introducer != 'O') {
    pending_.insert(pending_.begin(), static_cast<char>(introducer));
    return escapeKey;
  }
  std::string sequence{terminal::kEscape, static_cast<char>(introducer)};
  while (sequence.size() < kLongestSequence) {
    const int byte = nextByte(kSequenceGapMilliseconds);
    if (byte < 0) {
      return escapeKey;
    }
    sequence.push_back(static_cast<char>(byte));
    if (introducer == 'O' || terminal::isFinalByte(static_cast<unsigned char>(byte))) {
      if (answerFd_ == fd_ && terminal::parseCursorReport(sequence)) {
        answerArrived();
        return {};
      }
      return terminal::keyForSequence(sequence);
    }
  }
  return escapeKey;
}

}  // namespace wadroll
