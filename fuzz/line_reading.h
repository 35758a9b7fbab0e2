// The two sides of the line reader's fuzz targets: the reading rules applied one byte at a time,
// and the TextReader reading the same bytes from a memory file handed out in pieces of a chosen
// size. compareReadings aborts when they differ in a line or in how the reading ended.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/memory_file_system.h"
#include "text/file_table.h"
#include "platform/run_error.h"

namespace wadroll::fuzzing {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFileMark = 26;

struct Outcome {
  std::vector<std::string> lines;
  int failure = 0;  // the error number that ended the reading, or 0 at a clean end
};

// The reading rules, one byte at a time.
inline Outcome modelRead(std::string_view bytes, bool disk) {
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
    for (;;) {
      skipPendingLineFeed();
      if (at == bytes.size()) {
        break;
      }
      const char c = bytes[at++];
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
      // A line may hold 32766 bytes on every kind of file, its zero bytes dropped uncounted; a
      // device that gives zero bytes for ever is bounded by the data an entry may take instead.
      const bool tooLong = c != 0 && line.size() == 32766;
      if (tooLong) {
        outcome.failure = 5;
        return outcome;
      }
      if (c != 0) {
        line += c;
      }
    }
    outcome.lines.push_back(line);
  }
}

inline Outcome readerRead(std::string_view bytes, bool disk, std::size_t piece) {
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

inline void compareReadings(std::string_view bytes, bool disk, std::size_t piece) {
  const Outcome expected = modelRead(bytes, disk);
  const Outcome actual = readerRead(bytes, disk, piece);
  if (expected.failure != actual.failure || expected.lines != actual.lines) {
    std::abort();
  }
}

}  // namespace wadroll::fuzzing
