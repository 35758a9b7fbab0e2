// ListLineCutter: cuts the bytes of a list file, one block at a time, into the lines that a
// TextReader hands out for a disk file. The read-ahead reads the list on its own, beside the
// listing, and must count its lines exactly as the listing does.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace wadroll {

class ListLineCutter {
 public:
  using TakeLine = std::function<void(std::string_view line)>;

  // Cuts `block`, the next bytes of the file, and gives every line it completes to `take`. CR
  // LF, a lone CR and a lone LF end a line, zero bytes are dropped and the first Ctrl-Z ends the
  // data. False once the data has ended, or when a line is longer than a reader hands out: no
  // line after it counts.
  bool cut(std::string_view block, const TakeLine& take);
  // At the end of the file: gives the last line to `take` when no line end followed it.
  void finish(const TakeLine& take);

 private:
  std::string partial_;
  // A byte of the line in hand has been seen: text, or a zero byte that is dropped.
  bool lineBegun_ = false;
  bool afterCarriageReturn_ = false;
  bool ended_ = false;
};

}  // namespace wadroll
