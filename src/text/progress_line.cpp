#include "text/progress_line.h"

#include <cstdio>
#include <string_view>

namespace wadroll {
namespace {

using namespace std::chrono_literals;

// CR: back to the first column of the line, where the line is drawn over its last state.
constexpr std::string_view kToLineStart = "\r";
// EL 0: erases from the cursor to the end of the line, so that a shorter text leaves nothing of
// a longer one behind.
constexpr std::string_view kEraseToLineEnd = "\x1b[K";

constexpr auto kQuietStart = 1s;
constexpr auto kBetweenDraws = 100ms;

std::string megabytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1e6);
  return text;
}

}  // namespace

std::string progressText(std::uint64_t entries, std::uint64_t listBytesTaken,
                         std::uint64_t listSize) {
  std::string text = std::to_string(entries) + (entries == 1 ? " entry" : " entries");
  text += " listed, " + megabytes(listBytesTaken);
  if (listSize == 0) {
    return text + " MB of the list read";
  }
  const auto percent = listBytesTaken >= listSize ? 100 : listBytesTaken * 100 / listSize;
  return text + " of " + megabytes(listSize) + " MB of the list read (" + std::to_string(percent) +
         " %)";
}

ProgressLine::ProgressLine(StandardError& errors, Now now)
    : errors_(errors), now_(now), nextDraw_(now() + kQuietStart) {}

bool ProgressLine::due() {
  if (!errors_.isTerminal()) {
    return false;
  }
  const auto at = now_();
  if (at < nextDraw_) {
    return false;
  }
  nextDraw_ = at + kBetweenDraws;
  return true;
}

void ProgressLine::draw(std::string_view text) {
  // One write per drawing, so that the terminal never shows half a line.
  std::string frame(kToLineStart);
  frame += text;
  frame += kEraseToLineEnd;
  errors_.write(frame);
  shown_ = true;
}

void ProgressLine::erase() {
  if (!shown_) {
    return;
  }
  shown_ = false;
  std::string frame(kToLineStart);
  frame += kEraseToLineEnd;
  errors_.write(frame);
}

}  // namespace wadroll
