// Extracts an entry from arbitrary bytes twice, with the one-pass extractEntry and with the
// literal ten searches of the tests' model, and aborts on any difference: in the record, or in
// the number and place of the failure raised. The first four bytes choose how the file is read:
// byte 0 the size of the pieces read calls hand out (0: as much as asked for), byte 1 bit 0 a
// device instead of a disk file, bit 1 a read that fails once bytes 2 and 3 (a 16-bit count)
// have been read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "classic/listing/extract_entry.h"
#include "support/ten_search_model.h"
#include "platform/testing/memory_file_system.h"
#include "text/file_table.h"
#include "platform/run_error.h"

namespace {

constexpr std::string_view kName = "WAD.TXT";

struct Outcome {
  wadroll::WadEntry entry;
  int failure = 0;             // the error number raised, or 0
  std::uint16_t location = 0;  // where it was raised
};

template <typename Extract>
Outcome outcomeOf(wadroll::MemoryFileSystem& files, Extract extract) {
  wadroll::FileTable table(files);
  Outcome outcome;
  try {
    outcome.entry = extract(table);
  } catch (const wadroll::RunError& failure) {
    outcome.failure = static_cast<int>(failure.number());
    outcome.location = failure.location();
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) {
    return 0;
  }
  const std::size_t piece = data[0];
  const bool device = (data[1] & 1) != 0;
  const bool failing = (data[1] & 2) != 0;
  const std::size_t failAfter = static_cast<std::size_t>(data[2]) << 8 | data[3];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 4), size - 4);

  wadroll::MemoryFileSystem files;
  files.add(kName, bytes, device ? wadroll::FileKind::Stream : wadroll::FileKind::Disk);
  files.setReadPieceSize(piece);
  if (failing) {
    files.failReading(kName, failAfter, wadroll::IoFault::Failed);
  }
  const Outcome model = outcomeOf(files, [](wadroll::FileTable& table) {
    return wadroll::testing::extractEntryByTenSearches(table, kName);
  });
  const Outcome pass = outcomeOf(
      files, [](wadroll::FileTable& table) { return wadroll::extractEntry(table, kName); });
  if (pass.failure != model.failure || pass.location != model.location) {
    std::abort();
  }
  if (pass.failure == 0 && !(pass.entry == model.entry)) {
    std::abort();
  }
  return 0;
}
