// Directional controls and right-to-left letters in the fields of the HTML listing: in the
// UTF-8 form each field keeps its direction to itself, as the page's bytes show and as headless
// Chromium lays the rows out; the classic form keeps its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/chromium.h"
#include "support/description_files.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::continued;
using testing::crlfLines;
using testing::labelled;
using testing::runWadrollIn;
using testing::TempDir;
using testing::visible;

const std::string LRE = "\u202A", RLE = "\u202B", PDF = "\u202C", LRO = "\u202D", RLO = "\u202E";
const std::string LRI = "\u2066", RLI = "\u2067", FSI = "\u2068", PDI = "\u2069";

// Each case's text goes into every field of its row, on both sides of the field's own digit, so
// that whatever it opens at the end of one field runs into the next. None holds ( , ) | or white
// space, which the checks below take for the listing's own marks.
struct Hostile {
  const char* what;
  std::string text;
};
const Hostile kHostile[] = {
    {"an override", RLO + "ab"},
    {"an embedding", RLE + "ab"},
    {"a Hebrew letter, then a left-to-right embedding", "\u05D0" + LRE + "b"},
    {"a left-to-right override inside a right-to-left one", RLO + "x" + LRO + "y"},
    {"a stray pop of an embedding, then an override", PDF + RLO + "ab"},
    {"an isolate left open", RLI + "ab"},
    {"a first-strong isolate of Hebrew left open", FSI + "\u05D0b"},
    {"a stray pop of an isolate, then an override", PDI + RLO + "ab"},
    {"an isolate, two pops and an override", LRI + "a" + PDI + PDI + RLO + "b"},
    {"nested and unbalanced", RLI + RLE + LRI + RLO + "ab" + PDI},
    {"a paragraph separator, then an override", "\u2029" + RLO + "ab"},
    {"a next-line control, then an override", "\u0085" + RLO + "ab"},
    {"an information separator, then an override", "\x1C" + RLO + "ab"},
    {"Hebrew letters", "\u05E9\u05DC\u05D5\u05DD"},
    {"right-to-left marks", "\u200F"},
};

struct Row {
  std::string title, fileName, path, episode, description;
};

// A field's own character is a digit, which takes the direction of the letters around it, so that
// right-to-left letters at the ends of two fields join them into one right-to-left run unless
// each is kept apart.
Row rowOf(const Hostile& hostile) {
  const auto around = [&](const char* own) { return hostile.text + own + hostile.text; };
  // A file name holds no control byte.
  std::string path = around("3") + ".txt";
  std::replace_if(
      path.begin(), path.end(), [](char byte) { return byte >= 0 && byte < 32; }, '_');
  return {around("1"), around("2"), path, around("4"), around("5")};
}

// A folder of one description file per case, named by its row's path, and the list naming them.
void writeHostileFiles(const TempDir& dir) {
  std::vector<std::string> list;
  for (const Hostile& hostile : kHostile) {
    const Row row = rowOf(hostile);
    dir.write(row.path, crlfLines({labelled("Title", row.title), labelled("Filename", row.fileName),
                                   labelled("Description", row.description), continued("after"), "",
                                   labelled("Episode", row.episode),
                                   labelled("Single player", "Yes"), labelled("Cooperative", "Yes"),
                                   labelled("Deathmatch", "Yes"), labelled("New sounds", "Yes"),
                                   labelled("New graphics", "Yes"), labelled("New music", "Yes")}));
    list.push_back(row.path);
  }
  dir.write("LIST.LST", crlfLines(list));
}

// The characters of UTF-8 `text`, each as its bytes.
std::vector<std::string> charactersOf(std::string_view text) {
  std::vector<std::string> characters;
  for (const char byte : text) {
    if ((static_cast<unsigned char>(byte) & 0xC0) == 0x80 && !characters.empty()) {
      characters.back().push_back(byte);
    } else {
      characters.emplace_back(1, byte);
    }
  }
  return characters;
}

bool isControlOrSeparator(const std::string& character) {
  static const std::vector<std::string> kUnseen = {
      LRE, RLE, PDF, LRO, RLO, LRI, RLI, FSI, PDI, "\u2029", "\u0085", "\x1C", "\u200F", " "};
  return std::find(kUnseen.begin(), kUnseen.end(), character) != kUnseen.end();
}

// The characters of a field that take room on the screen, sorted: what the part of a laid-out
// cell that belongs to the field must hold, in whatever order the field's own text has them.
std::vector<std::string> shownCharacters(std::string_view text) {
  std::vector<std::string> shown = charactersOf(text);
  std::erase_if(shown, isControlOrSeparator);
  std::sort(shown.begin(), shown.end());
  return shown;
}

// `laidOut` (a cell's characters from left to right) is the fields in turn, each ended by its
// mark: every mark in its place and every field's characters between the marks around it.
void expectFieldsInOrder(const std::string& laidOut, const std::vector<std::string>& fields,
                         const std::vector<std::string>& marks) {
  SCOPED_TRACE(laidOut);
  std::size_t from = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t mark = laidOut.find(marks[i], from);
    ASSERT_NE(mark, std::string::npos) << "mark " << marks[i];
    EXPECT_EQ(shownCharacters(laidOut.substr(from, mark - from)), shownCharacters(fields[i]))
        << "field " << i + 1 << " and the mark " << marks[i] << " after it";
    from = mark + marks[i].size();
  }
  EXPECT_EQ(laidOut.substr(from), "") << "after the last mark";
}

// The listing in a frame, and a script that writes, for each of its rows, the characters of each
// cell in the order the browser lays them out from left to right (white space and characters
// without width left out), cells apart by |, one row a line.
constexpr std::string_view kLayoutProbe = R"(<html><body>
<iframe id="listing" src="OUT.HTM" style="width:20000px;height:1000px"></iframe>
<pre id="order"></pre>
<script>
function laidOut(cell) {
  const d = cell.ownerDocument, shown = [];
  const walker = d.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
  for (let node; (node = walker.nextNode());) {
    let at = 0;
    for (const c of node.data) {
      const range = d.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + c.length);
      at += c.length;
      const box = range.getBoundingClientRect();
      if (box.width > 0 && !/\s/.test(c)) shown.push([box.left, c]);
    }
  }
  shown.sort((a, b) => a[0] - b[0]);
  return shown.map(s => s[1]).join('');
}
window.addEventListener('load', () => {
  const rows = [];
  for (const row of document.getElementById('listing').contentDocument.querySelectorAll('tr')) {
    const cells = Array.from(row.querySelectorAll('td'));
    if (cells[0].hasAttribute('bgcolor')) rows.push(cells.map(laidOut).join('|'));
  }
  document.getElementById('order').textContent = rows.join('\n');
});
</script></body></html>
)";

// The rows as the probe wrote them, each split into its cells.
std::vector<std::vector<std::string>> laidOutRows(const std::string& dom) {
  constexpr std::string_view kStart = "<pre id=\"order\">";
  const std::size_t start = dom.find(kStart);
  const std::size_t end = dom.find("</pre>", start);
  if (start == std::string::npos || end == std::string::npos) {
    return {};
  }
  std::vector<std::vector<std::string>> rows;
  std::string line;
  for (std::size_t i = start + kStart.size(); i <= end; ++i) {
    if (i == end || dom[i] == '\n') {
      rows.emplace_back();
      std::size_t from = 0;
      for (std::size_t bar = line.find('|'); bar != std::string::npos; bar = line.find('|', from)) {
        rows.back().push_back(line.substr(from, bar - from));
        from = bar + 1;
      }
      rows.back().push_back(line.substr(from));
      line.clear();
    } else {
      line.push_back(dom[i]);
    }
  }
  return rows;
}

TEST(HtmlBidi, ChromiumLaysOutTheTextAfterEachFieldInOrder) {
  const auto chromium = testing::chromiumBinary();
  if (!chromium) {
    GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  }
  TempDir dir;
  writeHostileFiles(dir);
  ASSERT_EQ(runWadrollIn(dir.path(), {"LIST.LST", "OUT.HTM", "/UTF8"}).exitStatus, 0);
  dir.write("probe.htm", kLayoutProbe);

  // The probe reads the frame's document, which a file:// page may only with this flag.
  const testing::BrowsedPage page = testing::browse(*chromium, "file://" + dir.at("probe.htm"),
                                                    {"--allow-file-access-from-files"});
  ASSERT_TRUE(page.loaded) << page.report;
  const auto rows = laidOutRows(page.dom);
  ASSERT_EQ(rows.size(), std::size(kHostile)) << page.dom;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(kHostile[i].what);
    const Row row = rowOf(kHostile[i]);
    ASSERT_EQ(rows[i].size(), 3u);
    expectFieldsInOrder(rows[i][0], {row.title, row.fileName, row.path}, {"(", ",", ")"});
    expectFieldsInOrder(rows[i][1], {row.episode}, {"SCDNSNGNM"});
    expectFieldsInOrder(rows[i][2], {row.description}, {"after"});
  }
}

// In the UTF-8 page every character beyond ASCII stands inside a <bdi> element, and inside each
// one no pop of an isolate closes more than the element opened and no paragraph separator ends it.
TEST(HtmlBidi, TheUtf8PageHoldsEveryDirectionInAFieldsIsolate) {
  TempDir dir;
  writeHostileFiles(dir);
  ASSERT_EQ(runWadrollIn(dir.path(), {"LIST.LST", "OUT.HTM", "/UTF8"}).exitStatus, 0);
  const std::string page = dir.read("OUT.HTM");
  std::size_t isolates = 0;
  bool inIsolate = false;
  int openIsolates = 0;
  std::size_t at = 0;
  for (const std::string& character : charactersOf(page)) {
    const std::string_view rest = std::string_view(page).substr(at);
    at += character.size();
    if (rest.starts_with("<bdi>")) {
      ASSERT_FALSE(inIsolate) << "nested at " << at;
      inIsolate = true;
      openIsolates = 0;
      ++isolates;
    } else if (rest.starts_with("</bdi>")) {
      ASSERT_TRUE(inIsolate) << "closed twice at " << at;
      EXPECT_EQ(openIsolates, 0) << "an isolate left open at " << at;
      inIsolate = false;
    } else if (character.size() > 1 || character == "\x1C") {
      ASSERT_TRUE(inIsolate) << visible(character) << " outside an isolate at " << at;
      EXPECT_TRUE(character != "\u2029" && character != "\u0085" && character != "\x1C")
          << "a paragraph separator at " << at;
      if (character == LRI || character == RLI || character == FSI) {
        ++openIsolates;
      } else if (character == PDI) {
        EXPECT_GT(openIsolates, 0) << "a pop past the field's start at " << at;
        --openIsolates;
      }
    }
  }
  // Title, file name, link text, episode and the first description line of every row.
  EXPECT_EQ(isolates, 5 * std::size(kHostile));
}

// Without /UTF8 the page is the classic one, every byte of the fields as the files hold them.
TEST(HtmlBidi, TheClassicPageKeepsTheFieldsBytes) {
  TempDir dir;
  writeHostileFiles(dir);
  ASSERT_EQ(runWadrollIn(dir.path(), {"LIST.LST", "OUT.HTM"}).exitStatus, 0);
  std::vector<std::string> lines = {
      "<HTML><TITLE>Doom Wad TxT's</TITLE><BODY bgcolor=#FFFFFF>",
      "<TABLE border=0 width=100%><TR><TD>Name</TD><TD>Misc</TD><TD>Desc</TD></TR>"};
  bool shaded = false;
  for (const Hostile& hostile : kHostile) {
    const Row row = rowOf(hostile);
    const std::string colour = shaded ? "#B8C880" : "#FFFFFF";
    shaded = !shaded;
    lines.push_back("<TR><TD bgcolor=" + colour + ">" + row.title + " (" + row.fileName +
                    ", <a Href=file://" + row.path + ">" + row.path + "</a>)");
    lines.push_back("</TD><TD bgcolor=" + colour + ">" + row.episode +
                    " S C D NS NG NM </TD><TD bgcolor=" + colour + ">");
    lines.push_back(row.description);
    lines.push_back("after");
    lines.insert(lines.end(), 18, "");
    lines.push_back("</TD></TR>");
  }
  lines.push_back("</TABLE></BODY></HTML>");
  EXPECT_EQ(visible(dir.read("OUT.HTM")), visible(crlfLines(lines)));
}

}  // namespace
}  // namespace wadroll
