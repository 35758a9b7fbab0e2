// MemoryLines: text held in memory cut into lines as TextReader cuts a file's data, for the
// readers that take a whole file at once. CR LF, a lone CR and a lone LF each end a line, a line
// end after the last line makes no further one, and zero bytes are dropped. Nothing is kept but
// the line being handed out, so memory does not grow with the number of lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wadroll {

class MemoryLines {
 public:
  explicit MemoryLines(std::string_view data) : data_(data) {}
  // Cuts `data` from byte `from` on, which must be where a line starts (lineStart() of an
  // earlier cut), with the `linesBefore` lines before it counted, so that a reader can go back
  // to a line it passed without keeping it.
  MemoryLines(std::string_view data, std::size_t from, std::size_t linesBefore)
      : data_(data), next_(from), number_(linesBefore) {}

  // The next line, without its line end and its zero bytes, or false after the last. The view
  // holds until the next call.
  bool next(std::string_view& line);

  // Of the line last handed out: its number, from 1, and where it starts and ends in the data
  // (its end is the offset of its line end, zero bytes counted).
  std::size_t lineNumber() const { return number_; }
  std::size_t lineStart() const { return start_; }
  std::size_t lineEnd() const { return end_; }

 private:
  // The offset of the first `byte` from the line's start on, or the data's size.
  std::size_t find(char byte) const;

  std::string_view data_;
  std::size_t next_ = 0;
  std::size_t number_ = 0;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  // Where the next CR, LF and zero byte lie, once searched for; kept while they lie ahead.
  static constexpr std::size_t kUnsearched = static_cast<std::size_t>(-1);
  std::size_t nextCr_ = kUnsearched;
  std::size_t nextLf_ = kUnsearched;
  std::size_t nextZero_ = kUnsearched;
  std::string withoutZeros_;
};

}  // namespace wadroll
