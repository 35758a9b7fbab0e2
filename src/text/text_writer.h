// TextWriter: writes a text file line by line, every line ended by CR LF (or by LF alone, for a
// report meant for the tools of this platform). A disk file keeps its old contents until the
// writer's first block goes out or it is closed, when it is first cut to length zero; it is
// written in large blocks (kWriteBlock). A device gets each line at once.
// Writers are opened through the FileTable, under a channel number.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/run_error.h"

namespace wadroll {

// The longest line a writer takes; a longer one raises "Illegal function call".
inline constexpr std::size_t kLongestWrittenLine = 32767;
// A disk file is written in blocks of this size; the last one waits for close. Blocks this large
// make a listing markedly faster than small ones (see docs/performance.md).
inline constexpr std::size_t kWriteBlock = 64 * 1024;

class TextWriter {
 public:
  explicit TextWriter(int channel);

  void attach(std::unique_ptr<OpenFile> file);
  bool isOpen() const { return file_ != nullptr; }
  FileId id() const;
  // True when the file is a terminal, where the lines are shown as they are written.
  bool writesToTerminal() const { return file_ != nullptr && file_->kind() == FileKind::Terminal; }

  // Ends every further line of this opening with LF alone; the next opening is back to CR LF.
  void endLinesWithLineFeed() { crLf_ = false; }

  void writeLine(std::string_view text) { writeLine(text, text.size()); }
  // Writes `text`, which stands for a text of `sourceLength` bytes: HTML escaping makes a line
  // longer than the text it shows. The longest-line limit applies to `sourceLength`, so that
  // escaping never makes a line fail that would be written unescaped.
  void writeLine(std::string_view text, std::size_t sourceLength) {
    // The usual case: a line that fits in the waiting block.
    if (fitsInBlock(text.size(), sourceLength)) {
      appendToBlock(text);
      endLineInBlock();
      return;
    }
    writeLineSlowly({text}, sourceLength);
  }
  // Writes the parts as one line, as writeLine writes their joined text, `sourceLength` as there.
  // A line made of a few values goes straight into the waiting block, not joined in a string
  // that is then copied again.
  void writeJoinedLine(std::initializer_list<std::string_view> parts, std::size_t sourceLength) {
    writeParts(parts, joinedSize(parts), sourceLength);
  }
  // The same for a line that stands for itself: its length is that of the joined parts.
  void writeJoinedLine(std::initializer_list<std::string_view> parts) {
    const std::size_t size = joinedSize(parts);
    writeParts(parts, size, size);
  }
  // Writes `count` empty lines, as many calls of writeLine("") would. A run of them, such as the
  // empty description slots of an HTML row, goes into the waiting block in one copy.
  void writeEmptyLines(std::size_t count) {
    if (count == 0) {
      return;
    }
    const std::string_view lineEnds = crLf_ ? kCrLfRun : kLineFeedRun;
    const std::size_t size = count * (crLf_ ? 2 : 1);
    if (size <= lineEnds.size() && used_ + size <= kWriteBlock) {
      std::copy_n(lineEnds.data(), size, block_.get() + used_);
      used_ += size;
      return;
    }
    for (std::size_t line = 0; line < count; ++line) {
      writeLine({});
    }
  }
  // Writes what waits in the buffer and releases the file. A failure closes the file first. The
  // system's report on releasing the file counts as the last write's: a full disk it reports
  // only then raises "Disk full" as a write would.
  void close();

 private:
  static std::size_t joinedSize(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts) {
      size += part.size();
    }
    return size;
  }
  // writeJoinedLine with the parts' joined size already summed.
  void writeParts(std::initializer_list<std::string_view> parts, std::size_t size,
                  std::size_t sourceLength) {
    if (fitsInBlock(size, sourceLength)) {
      for (const std::string_view part : parts) {
        appendToBlock(part);
      }
      endLineInBlock();
      return;
    }
    writeLineSlowly(parts, sourceLength);
  }
  // True when a line of `size` bytes and its line end fit in the waiting block, and the line is
  // within the longest-line limit.
  bool fitsInBlock(std::size_t size, std::size_t sourceLength) const {
    return sourceLength <= kLongestWrittenLine && used_ + size + 2 <= kWriteBlock;
  }
  // The caller has made sure that the bytes fit.
  void appendToBlock(std::string_view text) {
    std::copy(text.begin(), text.end(), block_.get() + used_);
    used_ += text.size();
  }
  void endLineInBlock() {
    if (crLf_) {
      block_[used_++] = '\r';
    }
    block_[used_++] = '\n';
  }
  // The line ends writeEmptyLines copies from: enough for the 20 slots of a description.
  static constexpr std::string_view kCrLfRun =
      "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  static constexpr std::string_view kLineFeedRun = "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";
  static_assert(kCrLfRun.size() == 2 * 20 && kLineFeedRun.size() == 20);

  void writeLineSlowly(std::initializer_list<std::string_view> parts, std::size_t sourceLength);
  void flush(FailingOperation operation);
  void writeOut(const char* data, std::size_t size, FailingOperation operation);
  [[noreturn]] void failAndClose(ErrorNumber number, FailingOperation operation);

  int channel_;
  std::unique_ptr<OpenFile> file_;
  bool device_ = false;
  bool crLf_ = true;
  bool notYetCut_ = false;  // a disk file whose old contents are still there
  std::unique_ptr<char[]> block_;  // a disk file's waiting block
  // Bytes waiting in block_. A device or a closed writer keeps it at kWriteBlock, so that every
  // line takes the slow way.
  std::size_t used_ = kWriteBlock;
};

}  // namespace wadroll
