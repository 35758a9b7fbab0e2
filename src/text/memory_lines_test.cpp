#include "text/memory_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wadroll {
namespace {

struct Cut {
  std::vector<std::string> lines;
  std::vector<std::size_t> starts;
  std::vector<std::size_t> ends;
};

Cut cutOf(std::string_view data) {
  Cut cut;
  MemoryLines lines(data);
  std::string_view line;
  while (lines.next(line)) {
    cut.lines.emplace_back(line);
    cut.starts.push_back(lines.lineStart());
    cut.ends.push_back(lines.lineEnd());
    EXPECT_EQ(lines.lineNumber(), cut.lines.size());
  }
  return cut;
}

TEST(MemoryLines, CutsAsTheLineReaderDoes) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    std::string data;
    std::vector<std::string> lines;
  } cases[] = {
      {"nothing", "", {}},
      {"CR LF, a lone CR, a lone LF", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a line end after the last line makes no further one", "a\r\n", {"a"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"line ends of one kind, then of others",
       "a\nb\nc\rd\r\ne\rf\n\ng",
       {"a", "b", "c", "d", "e", "f", "", "g"}},
      {"empty lines", "\n\n", {"", ""}},
      {"zero bytes are dropped", "a\0b\0\nc"s, {"ab", "c"}},
      {"a line of zero bytes is empty", "\0\0\r\nx"s, {"", "x"}},
      {"zero bytes in later lines only", "a\nb\0c\r\nd\nef\0"s, {"a", "bc", "d", "ef"}},
      {"zero bytes lines apart, one at a line's end, one last",
       "a\0\nb\nc\rd\0\ne\0"s,
       {"a", "b", "c", "d", "e"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cutOf(c.data).lines, c.lines);
  }
}

TEST(MemoryLines, SaysWhereEachLineLies) {
  const Cut cut = cutOf("ab\r\ncd\re");
  EXPECT_EQ(cut.starts, (std::vector<std::size_t>{0, 4, 7}));
  EXPECT_EQ(cut.ends, (std::vector<std::size_t>{2, 6, 8}));
}

// Going back to a line that was passed cuts the lines from it on as the first cut did.
TEST(MemoryLines, StartsAgainAtALineItPassed) {
  const std::string data = "ab\r\ncd\re\n\nf";
  const Cut whole = cutOf(data);
  for (std::size_t k = 0; k < whole.lines.size(); ++k) {
    SCOPED_TRACE(k);
    MemoryLines again(data, whole.starts[k], k);
    std::string_view line;
    for (std::size_t i = k; i < whole.lines.size(); ++i) {
      ASSERT_TRUE(again.next(line));
      EXPECT_EQ(line, whole.lines[i]);
      EXPECT_EQ(again.lineNumber(), i + 1);
      EXPECT_EQ(again.lineStart(), whole.starts[i]);
    }
    EXPECT_FALSE(again.next(line));
  }
}

}  // namespace
}  // namespace wadroll
