// A pseudo-terminal that a test holds: the program under test reads and writes the slave side,
// the test types and reads what was shown on the master side.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace wadroll::testing {

class PseudoTerminal {
 public:
  // ready() tells whether the system gave one.
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ready() const { return slave_ >= 0; }
  int slave() const { return slave_; }

  // Types `keys` on the terminal's keyboard.
  void type(std::string_view keys) const;

  // From now on shown() gets the bytes as the program wrote them (CR LF not made into
  // CR CR LF), without waiting for more.
  void showAsWritten();
  // Everything the program has shown so far; only after showAsWritten.
  const std::string& shown();

  termios settings() const;
  // No line editing, no echo, Ctrl-C a key.
  bool isRaw() const;
  bool echoes() const;

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string shown_;
};

// The settings that matter to a user (modes, control characters and speeds) are the same.
bool sameSettings(const termios& a, const termios& b);

}  // namespace wadroll::testing
