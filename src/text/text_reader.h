// TextReader: reads a text file line by line. CR LF, a lone CR and a lone LF each end a line;
// zero bytes are dropped; on a disk file or a pipe the first Ctrl-Z (byte 26) ends the data.
// Readers are opened through the FileTable, under a channel number.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text/byte_search.h"
#include "platform/file_system.h"
#include "platform/run_error.h"

namespace wadroll {

// The longest line a reader returns; a longer one raises "Illegal function call".
inline constexpr std::size_t kLongestLine = 32766;

class TextReader {
 public:
  explicit TextReader(int channel);

  // Starts reading `file` from its first byte. A pipe or a device other than a terminal may then
  // hand out at most `deviceDataLimit` bytes (0: no limit); the read that takes more closes the
  // file and raises "Device I/O error".
  void attach(std::unique_ptr<OpenFile> file, std::size_t deviceDataLimit = 0);
  bool isOpen() const { return file_ != nullptr; }
  FileId id() const;
  // The size of the file when it was opened, for a disk file; 0 otherwise.
  std::uint64_t fileSize() const { return file_ ? file_->size() : 0; }
  // How many bytes of the file the lines handed out so far have taken, line ends included.
  std::uint64_t bytesTaken() const { return blocksBefore_ + next_; }

  // The next line, without its line end; the view holds until the next call. The byte after the
  // view's last one may be read too: it is the line end, or a zero byte. Raises "Input past end
  // of file" when no byte is left.
  std::string_view readLine() {
    return readLineSkipping([](char) { return false; });
  }
  // True when no further line can be read. Consumes nothing.
  bool atEnd() {
    // A byte waits in the buffer, and it is not Ctrl-Z, the end mark.
    return next_ < fastEnd_ && buffer_[next_] != '\x1a' ? false : atEndSlowly();
  }
  void close();

  // The next line whose first byte `skippable` does not rule out (the first byte of an empty line
  // is its line end), handed out as readLine would. The lines before it are passed over, each
  // taken as readLine followed by an atEnd that answers false would take it, but not handed out.
  // The passing stops at any line that readLine or the atEnd after it could not settle from the
  // buffer as it lies, which is then handed out as readLine gives it, so every read and every
  // failure is that of reading line by line. A reader that looks only at lines beginning with
  // certain bytes spends a few instructions on each of the others instead of a call, and the
  // line it wants is found with the same search of the buffer. readLine is this search passing
  // over nothing: a line that lies whole in the buffer, with no zero byte or end mark on the way,
  // is handed out as a view into it.
  template <typename Skippable>
  std::string_view readLineSkipping(Skippable skippable) {
    const char* const base = buffer_.get();
    const char* const fast = base + fastEnd_;
    const char* line = base + next_;
    if (line >= fast) {
      return readLineSlowly();  // as readLine, which would not find the line in place either
    }
    // The low bytes of the 64 from `group`, those before `line` cleared as they are passed: the
    // flags the last call left, when it handed out the line before this one (their group settled
    // every line end then, and still does: the buffer has not changed), or else new ones.
    const char* group = keptGroup_;
    std::uint64_t flags = keptFlags_;
    if (group == nullptr) {
      group = line;
      if (!settlesEveryLineEnd(group, fast)) {
        return readLineSkippingCarefully(skippable, line, group, lowByteFlags(group));
      }
      flags = lowByteFlags(group);
    }
    // Locals only in the loop: a store to a member through `this` would make the compiler load
    // every other member again after each line.
    for (;;) {
      while (flags == 0) {
        // The line goes on past the group, or begins past it, after a CR at the group's last
        // byte and its LF. Either way the next group begins before the block's end, as the last
        // one settled every line end.
        group = line - group >= 64 ? line : group + 64;
        if (!settlesEveryLineEnd(group, fast)) {
          return readLineSkippingCarefully(skippable, line, group, lowByteFlags(group));
        }
        flags = lowByteFlags(group);
        if (flags == 0 && farIntoLine(group, line)) {
          return readLineSkippingCarefully(skippable, line, group, flags);
        }
      }
      const char* end = group + std::countr_zero(flags);
      flags &= flags - 1;
      const char* next = end + 1;
      if (*end == '\r') {
        if (*next == '\n') {
          // The LF of a CR LF is the lowest flag left, if it lies in the group.
          ++next;
          flags &= flags - 1;
        }
      } else if (*end != '\n') {
        if (*end == '\0' || *end == '\x1a') {
          // Not in place: readLine would take the slow way too.
          next_ = static_cast<std::size_t>(line - base);
          return readLineSlowly();
        }
        // Any other low byte, a tab say, is line text.
        if (farIntoLine(group, line)) {
          return readLineSkippingCarefully(skippable, line, group, flags);
        }
        continue;
      }
      // Handed out when wanted, or when the atEnd after it would answer true.
      if (!skippable(*line) || *next == '\x1a') {
        next_ = static_cast<std::size_t>(next - base);
        keptGroup_ = group;
        keptFlags_ = flags;
        return {line, static_cast<std::size_t>(end - line)};
      }
      line = next;
    }
  }

 private:
  // True when every line end in the 64 bytes from `group` is settled from the buffer as it lies:
  // the CR or LF, the byte after it and the byte after the line end lie before the last byte of
  // the block (which may be a CR whose LF is in the next one). The search there tells only line
  // ends, zero bytes and end marks apart, and keeps the group's flags from one call to the next;
  // the last group or two of a block, and a line that may be longer than the longest, are
  // searched as below.
  static bool settlesEveryLineEnd(const char* group, const char* fast) { return fast - group > 65; }

  // True when the line at `line` may be longer than the longest once it reaches past `group`. A
  // line passes a group only where the group has no low byte, or none but bytes such as tabs;
  // both are tested here, so a line end found in place lies at most 127 bytes past the start of
  // a group that was not far into its line: 63 into the group after it.
  static bool farIntoLine(const char* group, const char* line) {
    return group - line > static_cast<std::ptrdiff_t>(kLongestLine - 127);
  }

  // readLineSkipping from the line at `line`, each line end tested against the block's end and
  // the longest line; `flags` are the low bytes of the 64 from `group`, those before `line`
  // cleared (`line` may lie before `group`, in a line that covers the groups between).
  template <typename Skippable>
  std::string_view readLineSkippingCarefully(Skippable skippable, const char* line,
                                             const char* group, std::uint64_t flags) {
    keptGroup_ = nullptr;
    const char* const base = buffer_.get();
    const char* const fast = base + fastEnd_;
    // A line end here or later may be a CR whose LF is in the next block. (fastEnd_ is filled_
    // whenever it is not 0.)
    const char* const lastLineEnd = fast - 1;
    // The CR or LF that ends the line at `line`, or null when a zero byte or an end mark comes
    // first or the buffer ends.
    const auto lineEnd = [&]() -> const char* {
      for (;;) {
        while (flags == 0) {
          group += 64;
          if (group >= fast) {
            return nullptr;
          }
          flags = lowByteFlags(group);
        }
        const char* low = group + std::countr_zero(flags);
        flags &= flags - 1;
        if (*low == '\n' || *low == '\r') {
          return low;
        }
        if (*low == '\0' || *low == '\x1a') {
          return nullptr;
        }
      }
    };
    for (;;) {
      const char* end = lineEnd();
      if (end == nullptr || end >= lastLineEnd ||
          static_cast<std::size_t>(end - line) > kLongestLine) {
        // Not in place: readLine would take the slow way too.
        next_ = static_cast<std::size_t>(line - base);
        return readLineSlowly();
      }
      const char* next = end + 1;
      if (*end == '\r' && *next == '\n') {
        ++next;
      }
      // Handed out when wanted, or when the atEnd after it would look further or answer true.
      if (!skippable(*line) || next >= fast || *next == '\x1a') {
        next_ = static_cast<std::size_t>(next - base);
        return {line, static_cast<std::size_t>(end - line)};
      }
      line = next;
      // The line ends at most two bytes into the next group: the LF of a CR that ended this one.
      if (line - group >= 64) {
        group += 64;
        flags = lowByteFlags(group);
      }
      flags &= ~std::uint64_t{0} << (line - group);
    }
  }

  std::string_view readLineSlowly();
  bool atEndSlowly();
  bool fill(FailingOperation operation);
  bool peek(char& byte, FailingOperation operation);
  [[noreturn]] void fail(ErrorNumber number, FailingOperation operation);

  int channel_;
  std::unique_ptr<OpenFile> file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t filled_ = 0;
  std::size_t next_ = 0;
  std::uint64_t blocksBefore_ = 0;  // the bytes of the blocks read before the one in the buffer
  bool moreData_ = false;
  // filled_ while a disk file has data left, else 0: a line that ends before it, with no zero
  // byte or end mark on the way, is handed out where it lies in the buffer.
  std::size_t fastEnd_ = 0;
  bool disk_ = false;  // a disk file: read in large blocks
  // A disk file or a pipe: its data ends at the first Ctrl-Z. Only a character device, whose
  // bytes come as typed or sent, gives Ctrl-Z as data.
  bool endMark_ = false;
  std::size_t deviceDataLimit_ = 0;
  std::size_t deviceDataRead_ = 0;
  // On a device the line feed after a carriage return is dropped when it comes, not waited for.
  bool dropLineFeed_ = false;
  std::string line_;
  // The group in which the last line handed out in place ended, and its flags, those up to the
  // next line cleared; null when there are none: the search that handed out the last line took
  // no flags with it, or the buffer or the place in it has changed since.
  const char* keptGroup_ = nullptr;
  std::uint64_t keptFlags_ = 0;
};

}  // namespace wadroll
