// MemoryDisplay: a display for tests that keeps every frame the console asked for, and finds
// the cursor and the terminal's size as the test sets them.
#pragma once

#include <optional>
#include <ostream>
#include <vector>

#include "platform/display.h"

namespace wadroll {

class MemoryDisplay : public Display {
 public:
  struct Frame {
    bool fromCursor = false;  // drawFromCursor, else drawAtTopLeft
    std::vector<ScreenChange> changes;
    Attribute attribute = 0x07;
    CursorPosition from{};  // fromCursor only
    CursorPosition to{};
    bool operator==(const Frame&) const = default;
    // So that a failing comparison shows the frames, not their bytes in memory.
    friend std::ostream& operator<<(std::ostream& out, const Frame& frame) {
      out << (frame.fromCursor ? "from cursor " : "top left ") << "attribute "
          << int(frame.attribute);
      if (frame.fromCursor) {
        out << " from " << frame.from.row << ";" << frame.from.column;
      }
      out << " to " << frame.to.row << ";" << frame.to.column << ":";
      for (const ScreenChange& change : frame.changes) {
        if (change.kind == ScreenChange::Kind::Text) {
          out << " text " << change.row << ";" << change.column << " \"" << change.bytes << "\"";
        } else {
          out << " scroll";
        }
        out << " attribute " << int(change.attribute);
      }
      return out;
    }
  };

  std::optional<VisibleSize> visibleSize() override { return size; }
  std::optional<CursorPosition> findCursor(std::chrono::milliseconds) override {
    ++cursorQuestions;
    return cursor;
  }
  void drawAtTopLeft(const std::vector<ScreenChange>& changes, Attribute attribute,
                     CursorPosition to) override {
    frames.push_back({false, changes, attribute, {}, to});
  }
  void drawFromCursor(const std::vector<ScreenChange>& changes, Attribute attribute,
                      CursorPosition from, CursorPosition to) override {
    frames.push_back({true, changes, attribute, from, to});
  }
  void giveBack() override { ++givenBack; }

  std::optional<CursorPosition> cursor;  // what findCursor answers
  std::optional<VisibleSize> size;       // what visibleSize answers
  int cursorQuestions = 0;
  std::vector<Frame> frames;
  int givenBack = 0;
};

}  // namespace wadroll
