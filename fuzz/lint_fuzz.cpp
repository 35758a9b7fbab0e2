// Reads arbitrary bytes both ways and looks at them as the /LINT report does, and aborts when a
// finding breaks the report's promises: it names a line of the file (or line 1 of an empty one)
// and a column from 1, and its report line holds no line end or zero byte, so that the report
// keeps one line per finding whatever the file holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "listing/extract_entry.h"
#include "listing/lint.h"
#include "listing/tidy_entry.h"
#include "testing/memory_file_system.h"
#include "textio/file_table.h"
#include "textio/run_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  wadroll::MemoryFileSystem files;
  files.add("WAD.TXT", bytes);
  wadroll::FileTable table(files);
  wadroll::WadEntry loose;
  try {
    wadroll::extractTidyEntry(table, "WAD.TXT", loose);
  } catch (const wadroll::RunError&) {
    return 0;  // a file that cannot be read is the run's to report
  }
  wadroll::WadEntry classic;
  std::optional<wadroll::ErrorNumber> classicFailure;
  try {
    wadroll::extractEntry(table, "WAD.TXT", classic);
  } catch (const wadroll::RunError& failure) {
    classicFailure = failure.number();
  }
  // Every line end counted as one, CR LF too, and one line more for text after the last.
  const std::size_t lineEnds = static_cast<std::size_t>(
      std::count(bytes.begin(), bytes.end(), '\n') + std::count(bytes.begin(), bytes.end(), '\r'));
  for (const wadroll::LintFinding& finding :
       wadroll::lintDescription(bytes, {loose, classic, classicFailure})) {
    const std::string line = wadroll::reportLine("WAD.TXT", finding);
    if (finding.line < 1 || finding.line > lineEnds + 1 || finding.column < 1 ||
        line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      std::abort();
    }
  }
  return 0;
}
