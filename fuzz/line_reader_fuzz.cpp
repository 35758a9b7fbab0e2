// Reads arbitrary bytes line by line, handed out in pieces of a size the input chooses, and
// compares every line and every end with a reader that takes one byte at a time. Byte 0 is the
// piece size (0: as much as asked for), byte 1 bit 0 a device instead of a disk file; the rest
// are the file's bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "line_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const std::size_t piece = data[0];
  const bool disk = (data[1] & 1) == 0;
  wadroll::fuzzing::compareReadings(
      std::string_view(reinterpret_cast<const char*>(data + 2), size - 2), disk, piece);
  return 0;
}
