// Reads an entry from arbitrary bytes with the /TIDY reader twice, once as a disk file handed
// out whole and once in pieces of the size that byte 0 chooses, and aborts when the two
// outcomes differ or when a field breaks the reader's promises: no tab anywhere (tabs are
// expanded), no blank at either end of a value or a description line, the flags in their order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "classic/listing/tidy_entry.h"
#include "platform/testing/memory_file_system.h"
#include "text/file_table.h"
#include "platform/run_error.h"

namespace {

constexpr std::string_view kName = "WAD.TXT";

struct Outcome {
  wadroll::WadEntry entry;
  int failure = 0;  // the error number raised, or 0
};

Outcome outcomeOf(std::string_view bytes, std::size_t piece) {
  wadroll::MemoryFileSystem files;
  files.add(kName, bytes);
  files.setReadPieceSize(piece);
  wadroll::FileTable table(files);
  Outcome outcome;
  try {
    wadroll::extractTidyEntry(table, kName, outcome.entry);
  } catch (const wadroll::RunError& failure) {
    outcome.failure = static_cast<int>(failure.number());
  }
  return outcome;
}

void requireTrimmed(std::string_view text) {
  if (text.find('\t') != std::string_view::npos ||
      (!text.empty() && (text.front() == ' ' || text.back() == ' '))) {
    std::abort();
  }
}

bool isJoinOf(std::string_view flags, std::initializer_list<std::string_view> inOrder) {
  for (const std::string_view flag : inOrder) {
    if (flags.starts_with(flag)) {
      flags.remove_prefix(flag.size());
    }
  }
  return flags.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const Outcome whole = outcomeOf(bytes, 0);
  const Outcome pieces = outcomeOf(bytes, data[0]);
  if (whole.failure != pieces.failure || !(whole.entry == pieces.entry)) {
    std::abort();
  }
  const wadroll::WadEntry& entry = whole.entry;
  requireTrimmed(entry.title);
  requireTrimmed(entry.fileName);
  requireTrimmed(entry.episode);
  for (const std::string& slot : entry.description) {
    requireTrimmed(slot);
  }
  if (entry.episode.empty() || !isJoinOf(entry.playModes, {"S ", "C ", "D "}) ||
      !isJoinOf(entry.newContent, {"NS ", "NG ", "NM "})) {
    std::abort();
  }
  return 0;
}
