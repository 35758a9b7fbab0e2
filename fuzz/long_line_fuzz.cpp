// The line reader's limits, which short inputs never reach: the longest line, and the zero bytes
// a device may send in one line. The input is a pattern and how often it repeats, so that a few
// bytes make a file of tens of kilobytes; it is read as by the line reader's own target and
// compared with the same one-byte-at-a-time model. Byte 0 is the piece size (0: as much as
// asked for), byte 1 bit 0 a device instead of a disk file, bytes 2 and 3 the repeat count.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "line_reading.h"

namespace {

// Past the longest line with room to spare, and no further: every byte is read one at a time
// on a device, so longer files only slow the search down.
constexpr std::size_t kMostBytes = 40 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) {
    return 0;
  }
  const std::size_t piece = data[0];
  const bool disk = (data[1] & 1) == 0;
  const std::size_t count = static_cast<std::size_t>(data[2]) << 8 | data[3];
  const std::string_view pattern(reinterpret_cast<const char*>(data + 4), size - 4);
  std::string bytes;
  for (std::size_t i = 0; i < count && bytes.size() < kMostBytes; ++i) {
    bytes.append(pattern);
  }
  wadroll::fuzzing::compareReadings(bytes, disk, piece);
  return 0;
}
