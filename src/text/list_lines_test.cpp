#include "text/list_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "platform/testing/memory_file_system.h"
#include "text/file_table.h"

namespace wadroll {
namespace {

using testing::visible;

// The lines a TextReader hands out for `bytes` as a disk file, up to its end or its failure.
std::vector<std::string> linesOfReader(std::string_view bytes) {
  MemoryFileSystem files;
  files.add("LIST.LST", bytes);
  FileTable table(files);
  TextReader& reader = table.openForReading("LIST.LST", 1);
  std::vector<std::string> lines;
  try {
    do {
      lines.emplace_back(reader.readLine());
    } while (!reader.atEnd());
  } catch (const RunError&) {
    // The lines before the failure are all the listing takes.
  }
  table.closeAll();
  return lines;
}

// The lines the cutter gives for `bytes` handed over in blocks cut at `cuts`.
std::vector<std::string> linesOfCutter(std::string_view bytes, std::vector<std::size_t> cuts) {
  ListLineCutter cutter;
  std::vector<std::string> lines;
  const auto take = [&lines](std::string_view line) { lines.emplace_back(line); };
  cuts.push_back(bytes.size());
  std::size_t from = 0;
  for (const std::size_t to : cuts) {
    if (!cutter.cut(bytes.substr(from, to - from), take)) {
      return lines;
    }
    from = to;
  }
  cutter.finish(take);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += "[" + visible(line) + "]";
  }
  return text;
}

// Whatever the block boundaries, the cutter counts the lines the listing reads, and the same
// ones: the read-ahead's line N is the listing's entry N.
TEST(ListLineCutter, GivesTheLinesAReaderGivesWhereverTheBlocksEnd) {
  const std::string tooLong(kLongestLine + 1, 'x');
  const std::string cases[] = {
      "A\r\nB\r\n",
      "A\nB\rC\r\nD",
      "A\r\rB\n\nC",
      "\r\nA",
      "A\r\n\r\n",
      std::string("A\0B\r\n\0\r\nC", 10),
      // Zero bytes after the last line end are a last line without a line end, empty once
      // they are dropped; so is a file of zero bytes alone.
      std::string("A\r\n\0", 4),
      std::string("A\r\n\0\0\x1A", 6),
      std::string("\0", 1),
      "A\r\nB\x1A"
      "C\r\nD\r\n",
      "A\x1A",
      "\x1A"
      "A\r\n",
      "A\r\n" + tooLong + "\r\nB\r\n",
      "A\r\n" + std::string(kLongestLine, 'y') + "\r\nB",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(visible(bytes.substr(0, 40)));
    const std::string expected = joined(linesOfReader(bytes));
    EXPECT_EQ(joined(linesOfCutter(bytes, {})), expected) << "in one block";
    for (std::size_t cut = 0; cut <= bytes.size(); cut += bytes.size() > 100 ? 997 : 1) {
      for (std::size_t second = cut; second <= std::min(bytes.size(), cut + 3); ++second) {
        ASSERT_EQ(joined(linesOfCutter(bytes, {cut, second})), expected)
            << "blocks cut at " << cut << " and " << second;
      }
    }
  }
}

}  // namespace
}  // namespace wadroll
