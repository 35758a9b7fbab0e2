// ProgressLine: one line on standard error that tells how far a long listing has come, redrawn
// in place and erased at the end. It appears only on a terminal and only once the listing has
// lasted a second, so that short runs, and runs whose standard error goes to a file, show
// nothing of it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/standard_error.h"

namespace wadroll {

// The text of the line: "12345 entries listed, 1.2 of 4.5 MB of the list read (27 %)", or
// without the total and the share when the list's size is not known.
std::string progressText(std::uint64_t entries, std::uint64_t listBytesTaken,
                         std::uint64_t listSize);

class ProgressLine {
 public:
  using Now = std::chrono::steady_clock::time_point (*)();

  // The listing starts now; `errors` is standard error.
  explicit ProgressLine(StandardError& errors, Now now = &std::chrono::steady_clock::now);
  ~ProgressLine() { erase(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Shows or redraws the line when it is due: `entries` listed so far, `listBytesTaken` bytes of
  // the list file read, of `listSize` (0 when the list's size is not known).
  void show(std::uint64_t entries, std::uint64_t listBytesTaken, std::uint64_t listSize) {
    if (due()) {
      draw(progressText(entries, listBytesTaken, listSize));
    }
  }
  // The same for a line of another text, which `describe()` makes only when the line is due.
  template <typename Describe>
  void showText(Describe describe) {
    if (due()) {
      draw(describe());
    }
  }
  // Takes the line off the terminal when it is shown, so that whatever comes next starts on a
  // clean line. Safe to call twice.
  void erase();

 private:
  // Whether a drawing is due now; the next one is then due a little later.
  bool due();
  void draw(std::string_view text);

  StandardError& errors_;
  Now now_;
  std::chrono::steady_clock::time_point nextDraw_;
  bool shown_ = false;
};


}  // namespace wadroll
