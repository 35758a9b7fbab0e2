// Reads arbitrary bytes line by line, handed out in pieces of a size the input chooses, and
// compares every line and every end with a reader that takes one byte at a time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "textio/file_table.h"
#include "textio/memory_file_system.h"
#include "textio/run_error.h"

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFileMark = 26;

struct Outcome {
  std::vector<std::string> lines;
  int failure = 0;  // the error number that ended the reading, or 0 at a clean end
};

// The reading rules, one byte at a time.
Outcome modelRead(std::string_view bytes, bool disk) {
  Outcome outcome;
  if (disk) {
    bytes = bytes.substr(0, bytes.find(kEndOfFileMark));
  }
  std::size_t at = 0;
  bool dropLineFeed = false;
  const auto skipPendingLineFeed = [&] {
    if (dropLineFeed && at < bytes.size() && bytes[at] == kLineFeed) {
      ++at;
    }
    dropLineFeed = false;
  };
  for (;;) {
    skipPendingLineFeed();
    if (at == bytes.size()) {
      return outcome;  // atEnd is true
    }
    std::string line;
    std::size_t taken = 0;
    for (;;) {
      skipPendingLineFeed();
      if (at == bytes.size()) {
        break;
      }
      const char c = bytes[at++];
      ++taken;
      if (c == kCarriageReturn) {
        if (disk) {
          if (at < bytes.size() && bytes[at] == kLineFeed) {
            ++at;
          }
        } else {
          dropLineFeed = true;
        }
        break;
      }
      if (c == kLineFeed) {
        break;
      }
      if (c == 0) {
        if (!disk && taken > 32766) {
          outcome.failure = 5;
          return outcome;
        }
        continue;
      }
      if (line.size() == 32766) {
        outcome.failure = 5;
        return outcome;
      }
      line += c;
    }
    outcome.lines.push_back(line);
  }
}

Outcome readerRead(std::string_view bytes, bool disk, std::size_t piece) {
  wadroll::MemoryFileSystem files;
  files.add("FILE", bytes, disk ? wadroll::FileKind::Disk : wadroll::FileKind::Stream);
  files.setReadPieceSize(piece);
  wadroll::FileTable table(files);
  Outcome outcome;
  try {
    wadroll::TextReader& reader = table.openForReading("FILE", 1);
    while (!reader.atEnd()) {
      outcome.lines.emplace_back(reader.readLine());
    }
    try {
      reader.readLine();
      std::abort();  // a read after the end must fail
    } catch (const wadroll::RunError& failure) {
      if (failure.number() != wadroll::ErrorNumber::InputPastEndOfFile) {
        std::abort();
      }
    }
  } catch (const wadroll::RunError& failure) {
    outcome.failure = static_cast<int>(failure.number());
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const std::size_t piece = data[0];  // 0 hands out everything at once
  const bool disk = (data[1] & 1) == 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  const Outcome expected = modelRead(bytes, disk);
  const Outcome actual = readerRead(bytes, disk, piece);
  if (expected.failure != actual.failure || expected.lines != actual.lines) {
    std::abort();
  }
  return 0;
}
