// Looks at arbitrary bytes as the /LINT run looks at a description file, through the run's own
// lintFile, and aborts when a finding breaks the report's promises: the file is looked at
// whatever it holds (a line too long for the line reader is a finding, not a reason to leave it
// out), a finding names a line of the file (or line 1 of an empty one) and a column from 1, and
// its report line is valid UTF-8 without a control byte, so that the report keeps one line per
// finding and cannot act on the terminal or tool that shows it. The same holds for the bytes
// taken as a path from a list line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reading/charset/text_decoding.h"
#include "classic/listing/lint.h"
#include "classic/listing/lint_run.h"
#include "platform/testing/memory_file_system.h"
#include "text/file_table.h"

namespace {

// Valid UTF-8 without a control character: no byte below 32 or 127, no C1 control (U+0080 to
// U+009F), no line or paragraph separator and no mark that runs text right to left.
bool showable(std::string_view line) {
  if (!wadroll::isValidUtf8(line)) {
    return false;
  }
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = [&](std::size_t k) {
      return i + k < line.size() ? static_cast<unsigned char>(line[i + k]) : 0u;
    };
    const unsigned lead = byte(0);
    if (lead < 0x20 || lead == 0x7F || (lead == 0xC2 && byte(1) < 0xA0) ||
        (lead == 0xD8 && byte(1) == 0x9C) ||
        (lead == 0xE2 && byte(1) == 0x80 &&
         (byte(2) == 0x8E || byte(2) == 0x8F || (byte(2) >= 0xA8 && byte(2) <= 0xAE))) ||
        (lead == 0xE2 && byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  wadroll::MemoryFileSystem files;
  files.add("WAD.TXT", bytes);
  wadroll::FileTable table(files);
  std::string unreadable;
  const auto found = wadroll::lintFile(table, files, "WAD.TXT", wadroll::highBytesNote, unreadable);
  if (!unreadable.empty()) {
    std::abort();  // a file in memory can always be read
  }
  // Every line end counted as one, CR LF too, and one line more for text after the last.
  const std::size_t lineEnds = static_cast<std::size_t>(
      std::count(bytes.begin(), bytes.end(), '\n') + std::count(bytes.begin(), bytes.end(), '\r'));
  for (const wadroll::LintFinding& finding : found) {
    if (finding.line < 1 || finding.line > lineEnds + 1 || finding.column < 1 ||
        !showable(wadroll::reportLine("WAD.TXT", finding))) {
      std::abort();
    }
  }
  if (!showable(wadroll::reportPath(bytes))) {
    std::abort();
  }
  table.closeAll();
  return 0;
}
