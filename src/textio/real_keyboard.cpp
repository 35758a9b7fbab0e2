#include "textio/real_keyboard.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>

#include <cstdlib>

#include "textio/stop_signals.h"
#include "textio/terminal_sequences.h"

namespace wadroll {
namespace {

constexpr int kNoByte = -1;
constexpr int kInputEnded = -2;
// The bytes of one escape sequence arrive together; an escape followed by nothing for this long
// is the escape key itself.
constexpr int kSequenceGapMilliseconds = 50;
constexpr std::size_t kLongestSequence = 16;

// The terminal whose settings are saved (-1: none is in raw mode) and those settings. They are
// file-wide so that the exit handler and the signal handler can give them back.
volatile sig_atomic_t rawFd = -1;
termios savedSettings{};

// Async-signal-safe: tcsetattr is, and nothing here allocates.
void restoreTerminal() {
  const int fd = rawFd;
  if (fd >= 0) {
    tcsetattr(fd, TCSANOW, &savedSettings);
    rawFd = -1;
  }
}

}  // namespace

// Raw mode for the length of one call, unless it was on already.
class RealKeyboard::RawModeWhile {
 public:
  explicit RawModeWhile(RealKeyboard& keyboard) : entered_(keyboard.enterRawMode()) {}
  ~RawModeWhile() {
    if (entered_) {
      restoreTerminal();
    }
  }
  RawModeWhile(const RawModeWhile&) = delete;
  RawModeWhile& operator=(const RawModeWhile&) = delete;

 private:
  bool entered_;
};

RealKeyboard::RealKeyboard(int fd) : fd_(fd), terminal_(isatty(fd) == 1) {
  static const bool restoredAtExit = std::atexit(restoreTerminal) == 0;
  static_cast<void>(restoredAtExit);
  setEmergencyTerminalRestore(restoreTerminal);
}

RealKeyboard::~RealKeyboard() {
  release();
}

KeyPoll RealKeyboard::pollKey() {
  enterRawMode();
  const int byte = nextByte(0);
  if (byte == kNoByte) {
    return {};
  }
  if (byte == kInputEnded) {
    return {KeyPoll::Outcome::InputEnded, {}};
  }
  return {KeyPoll::Outcome::Key, takeKey(byte)};
}

KeyPoll RealKeyboard::waitForKey() {
  const RawModeWhile raw(*this);
  for (;;) {
    const int byte = nextByte(-1);
    if (byte == kNoByte) {
      throwIfStopRequested();
    } else if (byte == kInputEnded) {
      return {KeyPoll::Outcome::InputEnded, {}};
    } else {
      return {KeyPoll::Outcome::Key, takeKey(byte)};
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
  if (!terminal_) {
    return std::nullopt;
  }
  const RawModeWhile raw(*this);
  sendRequest();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string seen;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      break;
    }
    const int byte = readByte(static_cast<int>(left.count()));
    if (byte == kInputEnded) {
      break;
    }
    if (byte == kNoByte) {
      continue;
    }
    seen.push_back(static_cast<char>(byte));
    const std::size_t start = seen.rfind(terminal::kEscape);
    if (byte == 'R' && start != std::string::npos) {
      if (const auto report = terminal::parseCursorReport(std::string_view(seen).substr(start))) {
        seen.erase(start);
        pending_ += seen;
        return report;
      }
    }
  }
  pending_ += seen;
  return std::nullopt;
}

void RealKeyboard::release() {
  if (rawFd == fd_) {
    restoreTerminal();
  }
}

// True when raw mode was entered now, false when it was on already or cannot be had.
bool RealKeyboard::enterRawMode() {
  if (!terminal_ || rawFd >= 0) {
    return false;
  }
  termios settings{};
  if (tcgetattr(fd_, &settings) != 0) {
    return false;
  }
  savedSettings = settings;
  rawFd = fd_;
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  if (tcsetattr(fd_, TCSANOW, &settings) != 0) {
    rawFd = -1;
    return false;
  }
  return true;
}

// One byte from the descriptor, waiting at most `timeoutMilliseconds` (-1: as long as it
// takes); kNoByte when none came in time or a signal came first, kInputEnded at the end of
// the input or when it cannot be read.
int RealKeyboard::readByte(int timeoutMilliseconds) {
  pollfd ready{fd_, POLLIN, 0};
  const int found = poll(&ready, 1, timeoutMilliseconds);
  if (found == 0 || (found < 0 && errno == EINTR)) {
    return kNoByte;
  }
  if (found < 0) {
    return kInputEnded;
  }
  unsigned char byte = 0;
  const ssize_t got = read(fd_, &byte, 1);
  if (got == 1) {
    return byte;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
    return kNoByte;
  }
  return kInputEnded;
}

int RealKeyboard::nextByte(int timeoutMilliseconds) {
  if (!pending_.empty()) {
    const auto byte = static_cast<unsigned char>(pending_.front());
    pending_.erase(0, 1);
    return byte;
  }
  return readByte(timeoutMilliseconds);
}

// The key that starts with `firstByte`: the byte itself, or, on a terminal, the whole escape
// sequence of a cursor or function key taken as one key.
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
      return terminal::keyForSequence(sequence);
    }
  }
  return escapeKey;
}

}  // namespace wadroll
