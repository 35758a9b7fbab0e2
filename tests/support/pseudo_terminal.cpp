/*
 * Opens a pseudo-terminal pair and holds both ends until destruction. Keys go in and output comes
 * out on the master side, while modes are read and changed through the slave. A test checks
 * ready() first, and calls showAsWritten() before shown(), whose reads would otherwise wait for
 * more output.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>

namespace wadroll::testing {

PseudoTerminal::PseudoTerminal() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
    // Opened only once granted and unlocked, so slave_ stays -1 when an earlier step fails.
    // O_NOCTTY keeps it from becoming this process's controlling terminal.
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
}

PseudoTerminal::~PseudoTerminal() {
  if (slave_ >= 0) {
    close(slave_);
  }
  if (master_ >= 0) {
    close(master_);
  }
}

void PseudoTerminal::type(std::string_view keys) const {
  // A failed ASSERT leaves only this method; the calling test runs on.
  ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

void PseudoTerminal::showAsWritten() {
  fcntl(master_, F_SETFL, O_NONBLOCK);
  termios now = settings();
  now.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tcsetattr(slave_, TCSANOW, &now);
}

const std::string& PseudoTerminal::shown() {
  char buffer[4096];
  ssize_t count = 0;
  // Ends when no bytes are waiting; text from earlier calls stays in shown_.
  while ((count = read(master_, buffer, sizeof buffer)) > 0) {
    shown_.append(buffer, static_cast<std::size_t>(count));
  }
  return shown_;
}

termios PseudoTerminal::settings() const {
  termios now{};
  tcgetattr(slave_, &now);
  return now;
}

bool PseudoTerminal::isRaw() const {
  return (settings().c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

bool PseudoTerminal::echoes() const {
  return (settings().c_lflag & ECHO) != 0;
}

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace wadroll::testing
