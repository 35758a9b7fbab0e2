// The listing as a user gets it from the built program: both forms for two add-ons, the
// state of the output file after each kind of failure, and a listing of real description files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "reading/charset/text_decoding.h"
#include "support/description_files.h"
#include "support/process.h"
#include "support/real_corpus.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::failureLine;
using testing::kCastleKeep;
using testing::labelled;

using testing::runProcess;
using testing::TempDir;
using testing::visible;
using testing::wadrollBinary;

std::string lines(const std::vector<std::string>& texts) {
  std::string bytes;
  for (const std::string& text : texts) {
    bytes += text + "\r\n";
  }
  return bytes;
}

const std::string& kKeep = kCastleKeep;

// No episode line, no description, every play mode.
const std::string kMines = lines({
    labelled("Title", "Old Mines"),
    labelled("Filename", "MINES.WAD"),
    labelled("Description", ""),
    "",
    labelled("Single player", "Yes"),
    labelled("Cooperative", "Yes"),
    labelled("Deathmatch", "Yes"),
    labelled("New sounds", "No"),
});

// The two add-ons in a folder WADS of the working directory, named with backslashes as on DOS.
void writeTwoAddOns(const TempDir& dir) {
  dir.write("WADS/KEEP.TXT", kKeep);
  dir.write("WADS/MINES.TXT", kMines);
  dir.write("LIST.LST", "WADS\\KEEP.TXT\r\nWADS\\MINES.TXT\r\n");
}

const std::string& kSeparator = testing::kHistoricSeparator;

// The command line's words, as a shell would pass them.
std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t blank = std::min(text.find(' ', start), text.size());
    words.emplace_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

testing::ProcessResult runIn(const TempDir& dir, const std::vector<std::string>& words) {
  std::vector<std::string> argv = {wadrollBinary()};
  argv.insert(argv.end(), words.begin(), words.end());
  testing::ProcessOptions options;
  options.workingDirectory = dir.path();
  return runProcess(argv, options);
}

const std::string kPlainHeading = lines({"WadRoll wad data listings:", ""});
const std::string kKeepBlock = lines({"Castle Keep (KEEP.WAD)", "WADS\\KEEP.TXT", "E1M1 S C NS ",
                                      "A small castle level with", "a hidden crypt.", kSeparator});
const std::string kMinesBlock =
    lines({"Old Mines (MINES.WAD)", "WADS\\MINES.TXT", "- S C D ", kSeparator});

const std::string kHtmlHeading = lines({
    "<HTML><TITLE>Doom Wad TxT's</TITLE><BODY bgcolor=#FFFFFF>",
    "<TABLE border=0 width=100%><TR><TD>Name</TD><TD>Misc</TD><TD>Desc</TD></TR>",
});
const std::string kKeepRow =
    lines({"<TR><TD bgcolor=#FFFFFF>Castle Keep (KEEP.WAD, <a "
           "Href=file://WADS\\KEEP.TXT>WADS\\KEEP.TXT</a>)",
           "</TD><TD bgcolor=#FFFFFF>E1M1 S C NS </TD><TD bgcolor=#FFFFFF>",
           "A small castle level with", "a hidden crypt."}) +
    lines(std::vector<std::string>(18, "")) + lines({"</TD></TR>"});
const std::string kMinesRow =
    lines({"<TR><TD bgcolor=#B8C880>Old Mines (MINES.WAD, <a "
           "Href=file://WADS\\MINES.TXT>WADS\\MINES.TXT</a>)",
           "</TD><TD bgcolor=#B8C880>- S C D </TD><TD bgcolor=#B8C880>"}) +
    lines(std::vector<std::string>(20, "")) + lines({"-", "</TD></TR>"});
const std::string kHtmlClosing = lines({"</TABLE></BODY></HTML>"});

TEST(Listing, WritesBothForms) {
  const struct {
    const char* words;
    const char* output;
    std::string expected;
  } cases[] = {
      {"LIST.LST OUT.TXT", "OUT.TXT", kPlainHeading + kKeepBlock + kMinesBlock},
      {"LIST.LST OUT.HTM", "OUT.HTM", kHtmlHeading + kKeepRow + kMinesRow + kHtmlClosing},
      {"list.lst out.html", "out.html", kHtmlHeading + kKeepRow + kMinesRow + kHtmlClosing},
      {"LIST.LST OUT.HTM /asc", "OUT.HTM", kPlainHeading + kKeepBlock + kMinesBlock},
      {"LIST.LST OUT.TXT /HTM", "OUT.TXT", kHtmlHeading + kKeepRow + kMinesRow + kHtmlClosing},
      // Files padded to the template read the same either way.
      {"LIST.LST OUT.TXT /TIDY", "OUT.TXT", kPlainHeading + kKeepBlock + kMinesBlock},
      {"LIST.LST OUT.TXT /tidy /HTM", "OUT.TXT",
       kHtmlHeading + kKeepRow + kMinesRow + kHtmlClosing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    TempDir dir;
    writeTwoAddOns(dir);
    const auto result = runIn(dir, wordsOf(c.words));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(visible(result.output), "");
    EXPECT_EQ(visible(dir.read(c.output)), visible(c.expected));
  }
}

// Each failure shows its message on standard output and then names its file on standard error:
// the list or output file as the command line gives it, a description file as its list line
// gives it, with the line's number.
TEST(Listing, FailuresLeaveTheOutputFileAsDescribed) {
  const std::string old = "an old listing\r\n";
  const std::string keep = "WADS\\KEEP.TXT\r\n";  // a list naming one entry
  const struct {
    const char* what;
    std::string list;  // the bytes of LIST.LST
    const char* words;
    int status;
    const char* message;
    const char* location;
    std::string output;  // OUT.TXT afterwards; it held `old` before
    const char* note;    // the line on standard error
  } cases[] = {
      // The list file or the output file cannot be opened: the output file is untouched.
      {"missing list file", "", "MISSING.LST OUT.TXT", 53, "File not found", "0101", old,
       "wadroll: MISSING.LST: File not found\n"},
      {"missing directory", "", "NODIR/L.LST OUT.TXT", 76, "Path not found", "0101", old,
       "wadroll: NODIR/L.LST: Path not found\n"},
      {"wildcard in the list's name", "", "L*.LST OUT.TXT", 64, "Bad file name", "0101", old,
       "wadroll: L*.LST: Bad file name\n"},
      {"device that cannot be read", "", "SCRN: OUT.TXT", 54, "Bad file mode", "0101", old,
       "wadroll: SCRN:: Bad file mode\n"},
      {"PIPE:", "", "PIPE: OUT.TXT", 68, "Device unavailable", "0101", old,
       "wadroll: PIPE:: Device unavailable\n"},
      {"no output name", keep, "LIST.LST", 52, "Bad file name or number", "0203", old,
       "wadroll: '': Bad file name or number\n"},
      {"the list as the output", keep, "LIST.LST list.lst", 55, "File already open", "0203", old,
       "wadroll: list.lst: File already open\n"},
      // Later failures: the heading and every complete entry, without the closing line.
      {"an empty list", "", "LIST.LST OUT.TXT", 62, "Input past end of file", "0301", kPlainHeading,
       "wadroll: LIST.LST: Input past end of file\n"},
      {"an empty line after the last path", keep + "\r\n", "LIST.LST OUT.TXT", 52,
       "Bad file name or number", "0102", kPlainHeading + kKeepBlock,
       "wadroll: '' (list line 2): Bad file name or number\n"},
      {"a missing description file", keep + "WADS\\MINES.TXT\r\nWADS\\GONE.TXT\r\n" + keep,
       "LIST.LST OUT.TXT", 53, "File not found", "0102", kPlainHeading + kKeepBlock + kMinesBlock,
       "wadroll: WADS\\GONE.TXT (list line 3): File not found\n"},
      {"a bad name in the list", keep + "WADS\\*.TXT\r\n", "LIST.LST OUT.TXT", 64, "Bad file name",
       "0102", kPlainHeading + kKeepBlock, "wadroll: WADS\\*.TXT (list line 2): Bad file name\n"},
      {"a description block that runs into the end of its file", keep + "WADS\\CUT.TXT\r\n",
       "LIST.LST OUT.TXT", 62, "Input past end of file", "0302", kPlainHeading + kKeepBlock,
       "wadroll: WADS\\CUT.TXT (list line 2): Input past end of file\n"},
      {"an HTML listing cut short has no closing line", keep + "\r\n", "LIST.LST OUT.TXT /HTM", 52,
       "Bad file name or number", "0102", kHtmlHeading + kKeepRow,
       "wadroll: '' (list line 2): Bad file name or number\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeTwoAddOns(dir);
    dir.write("WADS/CUT.TXT", lines({labelled("Title", "Cut"), labelled("Description", "one"),
                                     std::string(26, ' ') + "two, and then the file ends"}));
    dir.write("LIST.LST", c.list);
    dir.write("OUT.TXT", old);
    const auto result = runIn(dir, wordsOf(c.words));
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_EQ(visible(result.output), visible(failureLine(c.message, c.location)));
    EXPECT_EQ(visible(result.errors), visible(c.note));
    EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(c.output));
    EXPECT_EQ(dir.read("LIST.LST"), c.list);
  }
}

// The output keeps its old contents until its first block goes out: a list that names the
// output itself reads what it held before the run as its second entry. The old file is a
// listing of this program's whose lines read as a description (one that is only a description
// file is refused as the output). Both forms; the listing is far shorter than a block.
TEST(Listing, AListNamingItsOwnOutputReadsWhatItHeldBefore) {
  const std::string old = kPlainHeading + lines({
      labelled("Title", "Old listing"),
      labelled("Filename", "OLD.WAD"),
      labelled("Description", "Written before this run."),
      "",
      labelled("Single player", "Yes"),
  });
  const std::string oldBlock =
      lines({"Old listing (OLD.WAD)", "OUT.TXT", "- S ", "Written before this run.", kSeparator});
  for (const char* form : {"", "/HTM"}) {
    SCOPED_TRACE(form);
    TempDir dir;
    writeTwoAddOns(dir);
    dir.write("LIST.LST", "WADS\\KEEP.TXT\r\nOUT.TXT\r\n");
    dir.write("OUT.TXT", old);
    const auto result = runIn(dir, wordsOf(std::string("LIST.LST OUT.TXT ") + form));
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(visible(result.output), "");
    const std::string listing = dir.read("OUT.TXT");
    if (*form == '\0') {
      EXPECT_EQ(visible(listing), visible(kPlainHeading + kKeepBlock + oldBlock));
    } else {
      EXPECT_TRUE(listing.starts_with(kHtmlHeading + kKeepRow)) << visible(listing);
      EXPECT_NE(listing.find("<TR><TD bgcolor=#B8C880>Old listing (OLD.WAD, <a "
                             "Href=file://OUT.TXT>OUT.TXT</a>)"),
                std::string::npos)
          << visible(listing);
      EXPECT_TRUE(listing.ends_with(kHtmlClosing));
    }
  }
}

// Failures of the disk, of a device and of a listing line too long to write name their file
// the same way; a line too long names the entry whose text it holds.
TEST(Listing, FailuresOfTheDiskOrADeviceOrAnEntrysTextNameTheirFile) {
  const struct {
    const char* what;
    std::string list;
    std::optional<long> fileSizeLimit;
    int status;
    const char* note;
  } cases[] = {
      // The limit holds for the files that take standard output and error too: room for the
      // message and the note, not for the listing.
      {"the disk full", "WADS\\KEEP.TXT\r\n", 80, 61, "wadroll: OUT.TXT: Disk full\n"},
      {"a device that gives lines for ever",
       "WADS\\KEEP.TXT\r\n/dev/urandom\r\n",
       {},
       57,
       "wadroll: /dev/urandom (list line 2): Device I/O error\n"},
      {"a title and file name too long for one line",
       "WADS\\KEEP.TXT\r\nWADS\\LONG.TXT\r\n",
       {},
       5,
       "wadroll: WADS\\LONG.TXT (list line 2): Illegal function call\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeTwoAddOns(dir);
    dir.write("WADS/LONG.TXT", lines({labelled("Title", std::string(20000, 't')),
                                      labelled("Filename", std::string(20000, 'f'))}));
    dir.write("LIST.LST", c.list);
    testing::ProcessOptions options;
    options.workingDirectory = dir.path();
    options.fileSizeLimit = c.fileSizeLimit;
    const auto result = runProcess({wadrollBinary(), "LIST.LST", "OUT.TXT"}, options);
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_EQ(visible(result.errors), visible(c.note));
  }
}

// The files of the corpus of real description files next to the project, by their full paths
// in sorted order; none when the corpus is absent.
std::vector<std::string> realDescriptionFiles() {
  const auto corpus = testing::realCorpusDirectory();
  return corpus ? testing::realCorpusFiles(*corpus) : std::vector<std::string>{};
}

// REAL.LST, naming `paths` one a line.
void writeListOf(const TempDir& dir, const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) {
    list += path + "\r\n";
  }
  dir.write("REAL.LST", list);
}

// Real description files, written by add-on authors over three decades, as the corpus next to
// the project holds them.
TEST(Listing, ListsRealDescriptionFilesInBothForms) {
  const std::vector<std::string> paths = realDescriptionFiles();
  if (paths.empty()) {
    GTEST_SKIP() << "no corpus of real description files next to the source tree";
  }
  TempDir dir;
  writeListOf(dir, paths);

  for (const char* output : {"REAL.TXT", "REAL.HTM"}) {
    SCOPED_TRACE(output);
    const auto result = runIn(dir, {"REAL.LST", output});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(visible(result.output), "");
    const std::string listing = dir.read(output);
    std::size_t entries = 0;
    std::size_t at = 0;
    const std::string rowStart = "\r\n<TR><TD bgcolor=";
    const std::string blockEnd = "\r\n" + kSeparator + "\r\n";
    const std::string& mark = std::string(output).ends_with(".HTM") ? rowStart : blockEnd;
    while ((at = listing.find(mark, at)) != std::string::npos) {
      ++entries;
      at += mark.size();
    }
    EXPECT_EQ(entries, paths.size());
    // Each entry names its description file, in list order.
    std::size_t from = 0;
    for (const std::string& path : paths) {
      from = listing.find(path, from);
      ASSERT_NE(from, std::string::npos) << path;
    }
    if (mark == rowStart) {
      EXPECT_TRUE(listing.ends_with("</TD></TR>\r\n" + kHtmlClosing));
    } else {
      EXPECT_TRUE(listing.ends_with(blockEnd));
    }
  }
}

// A template aligned with tabs, its description continued on a tab-indented line.
const std::string kCurse = lines({
    "Title\t\t\t: Hexen - Curse of the lost gods",
    "FileName\t\t: curse2.wad",
    "Description\t\t: An expansion episode for Hexen, set long",
    "\t\t\t  after the events of the original.",
    "",
    "Map #\t\t\t: Map01-03",
    "Single Player\t\t: Yes",
    "Sounds\t\t\t: Yes",
    "Music\t\t\t: No",
});

TEST(Listing, TidyReadsATabAlignedTemplateInBothForms) {
  const std::string plain =
      kPlainHeading + lines({"Hexen - Curse of the lost gods (curse2.wad)", "WADS\\CURSE.TXT",
                             "Map01-03 S NS ", "An expansion episode for Hexen, set long",
                             "after the events of the original.", kSeparator});
  const std::string html =
      kHtmlHeading +
      lines({"<TR><TD bgcolor=#FFFFFF>Hexen - Curse of the lost gods (curse2.wad, <a "
             "Href=file://WADS\\CURSE.TXT>WADS\\CURSE.TXT</a>)",
             "</TD><TD bgcolor=#FFFFFF>Map01-03 S NS </TD><TD bgcolor=#FFFFFF>",
             "An expansion episode for Hexen, set long", "after the events of the original."}) +
      lines(std::vector<std::string>(18, "")) + lines({"</TD></TR>"}) + kHtmlClosing;
  for (const auto& [words, expected] :
       {std::pair{"LIST.LST OUT.TXT /TIDY", plain}, std::pair{"LIST.LST OUT.HTM /TIDY", html}}) {
    SCOPED_TRACE(words);
    TempDir dir;
    dir.write("WADS/CURSE.TXT", kCurse);
    dir.write("LIST.LST", "WADS\\CURSE.TXT\r\n");
    const auto result = runIn(dir, wordsOf(words));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(visible(result.output), "");
    const std::string output = std::string(words).ends_with("HTM /TIDY") ? "OUT.HTM" : "OUT.TXT";
    EXPECT_EQ(visible(dir.read(output)), visible(expected));
  }
}

std::string escapedText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  }
  return out;
}

std::string unescapedText(std::string text) {
  for (const auto& [reference, byte] :
       {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&amp;", "&"}}) {
    for (auto at = text.find(reference); at != std::string::npos;
         at = text.find(reference, at + 1)) {
      text.replace(at, std::string_view(reference).size(), byte);
    }
  }
  return text;
}

// One entry of a listing, found by the path line that names its description file.
struct ListingEntry {
  std::string nameLine;  // title and file name, as written
  std::string flagLine;  // episode and flags, as written
  std::vector<std::string> description;
};

std::vector<std::string> splitLines(const std::string& bytes, std::size_t from, std::size_t to) {
  std::vector<std::string> result;
  while (from < to) {
    const std::size_t end = bytes.find("\r\n", from);
    result.push_back(bytes.substr(from, end - from));
    from = end + 2;
  }
  return result;
}

ListingEntry plainEntry(const std::string& listing, const std::string& path,
                        const std::string& separator = kSeparator) {
  ListingEntry entry;
  const std::size_t pathAt = listing.find("\r\n" + path + "\r\n");
  if (pathAt == std::string::npos) {
    ADD_FAILURE() << "no entry for " << path;
    return entry;
  }
  const std::size_t nameAt = listing.rfind("\r\n", pathAt - 1) + 2;
  const std::size_t end = listing.find("\r\n" + separator + "\r\n", pathAt);
  auto texts = splitLines(listing, nameAt, end + 2);
  entry.nameLine = texts[0];
  entry.flagLine = texts[2];
  entry.description.assign(texts.begin() + 3, texts.end());
  return entry;
}

// A row found by its link: with /UTF8 the link's target is quoted, which for the absolute paths
// of the corpus needs no percent signs.
ListingEntry htmlEntry(const std::string& listing, const std::string& path, bool utf8 = false) {
  ListingEntry entry;
  const std::string target = utf8 ? "\"file://" + path + "\"" : "file://" + path;
  const std::size_t linkAt = listing.find(", <a Href=" + target + ">" + path + "</a>)\r\n");
  if (linkAt == std::string::npos) {
    ADD_FAILURE() << "no row for " << path;
    return entry;
  }
  const std::size_t rowAt = listing.rfind("\r\n", linkAt) + 2;
  const std::size_t end = listing.find("\r\n</TD></TR>\r\n", linkAt);
  auto texts = splitLines(listing, rowAt, end + 2);
  const std::string cellStart = "<TR><TD bgcolor=#FFFFFF>";
  entry.nameLine = texts[0].substr(cellStart.size(), linkAt - rowAt - cellStart.size());
  entry.flagLine = texts[1];
  for (std::size_t i = 2; i < texts.size() && i < 22; ++i) {
    if (!texts[i].empty()) {
      entry.description.push_back(unescapedText(texts[i]));
    }
  }
  return entry;
}

// Real description files: /TIDY gives every one its own title and file name, and starts every
// description line at a word, in both forms; with /UTF8 as well, in the character set judged for
// each file, and the whole listing is UTF-8. Some of them are pinned whole, as read by hand.
TEST(Listing, TidyListsRealDescriptionFilesAsTheyAreWritten) {
  const std::vector<std::string> paths = realDescriptionFiles();
  if (paths.empty()) {
    GTEST_SKIP() << "no corpus of real description files next to the source tree";
  }
  TempDir dir;
  writeListOf(dir, paths);

  // Episode and flags of a few files, read off the files by hand.
  const std::map<std::string, std::string> kFlagLines = {
      {"build-slave-totfatw.txt", "lev1 S NM "},
      {"pd-curse2.txt", "Map01-03 S C NS NG "},
      {"pd-echelon.txt", "MAP01-MAP30 S NS NG NM "},
      {"pd-master-catwalk.txt", "- S C D "},
      {"pd-restempl.txt", "MAP01 "},
      {"tgr-crudream.txt", "01-41 D NG NM "},
  };
  const struct {
    const char* output;
    bool utf8;
  } runs[] = {{"REAL.TXT", false}, {"REAL.HTM", false}, {"REAL.TXT", true}, {"REAL.HTM", true}};
  std::size_t pinned = 0;
  for (const auto& run : runs) {
    std::vector<std::string> words = {"REAL.LST", run.output, "/TIDY"};
    if (run.utf8) {
      words.emplace_back("/UTF8");
    }
    SCOPED_TRACE(run.output + std::string(run.utf8 ? " /TIDY /UTF8" : " /TIDY"));
    const bool html = std::string(run.output).ends_with(".HTM");
    const auto result = runIn(dir, words);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(visible(result.output), "");
    const std::string listing = dir.read(run.output);
    if (run.utf8) {
      EXPECT_TRUE(isValidUtf8(listing));
    }
    for (const std::string& path : paths) {
      SCOPED_TRACE(path);
      const std::string name = std::filesystem::path(path).filename().string();
      std::vector<std::string> fileLines = testing::expandedLines(testing::fileBytes(path));
      if (run.utf8) {
        for (std::string& line : fileLines) {
          std::string decoded;
          appendAsUtf8(decoded, line, testing::judgedEncoding(name));
          line = decoded;
        }
      }
      const testing::OwnFields own = testing::ownFields(fileLines);
      const ListingEntry entry =
          html ? htmlEntry(listing, path, run.utf8)
               : plainEntry(listing, path, run.utf8 ? testing::kUtf8Separator : kSeparator);
      EXPECT_EQ(visible(entry.nameLine),
                visible(html ? escapedText(own.title) + " (" + escapedText(own.fileName)
                             : own.title + " (" + own.fileName + ")"));
      EXPECT_EQ(testing::linesCutInAWord(entry.description, fileLines), std::vector<std::string>{});
      const auto flags = kFlagLines.find(name);
      if (flags != kFlagLines.end()) {
        EXPECT_NE(entry.flagLine.find(flags->second), std::string::npos) << entry.flagLine;
        ++pinned;
      }
    }
  }
  EXPECT_EQ(pinned, std::size(runs) * kFlagLines.size());
}

// The check above has teeth: the default reading, which takes every value from column 27,
// starts lines of a tab-aligned file in the middle of a word.
TEST(Listing, DefaultReadingCutsTabAlignedLinesInAWord) {
  TempDir dir;
  dir.write("WADS/CURSE.TXT", kCurse);
  dir.write("LIST.LST", "WADS\\CURSE.TXT\r\n");
  ASSERT_EQ(runIn(dir, {"LIST.LST", "OUT.TXT"}).exitStatus, 0);
  const ListingEntry entry = plainEntry(dir.read("OUT.TXT"), "WADS\\CURSE.TXT");
  EXPECT_FALSE(testing::linesCutInAWord(entry.description, testing::expandedLines(kCurse)).empty());
}

}  // namespace
}  // namespace wadroll

namespace wadroll {
namespace {

// /LINT writes a report instead of a listing: nothing on the screen, LF line ends, and an exit
// status a CI job can test; the list's failures keep their numbers.
TEST(Lint, ExitsWithOneForAProblemAndZeroWhenEveryFileIsClean) {
  const struct {
    const char* what;
    std::string list;
    int status;
    std::string report;  // "<missing>" for none
  } cases[] = {
      {"a clean file", "WADS/KEEP.TXT\r\n", 0, "1 file listed, 1 read, 1 clean; no problems\n"},
      {"a file that cannot be read", "WADS/KEEP.TXT\r\nWADS/NONE.TXT\r\n", 1,
       "LIST.LST:2:1: WADS/NONE.TXT: cannot be read: File not found (error 53) [unreadable]\n"
       "2 files listed, 1 read, 1 clean; 1 problem\n"},
      {"a file with a problem", "WADS/MAP.TXT\r\n", 1,
       "WADS/MAP.TXT:6:27: Map #: only the loose reading finds the episode (\"E1M1\"); the "
       "classic reading never sees this label and shows \"-\" [loose-only]\n"
       "1 file listed, 1 read, 0 clean; 1 problem\n"},
      {"an empty list", "", 62, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("WADS/KEEP.TXT", kKeep);
    std::string map = kKeep;
    map.replace(map.find("Episode      "), 13, "Map #        ");
    dir.write("WADS/MAP.TXT", map);
    dir.write("LIST.LST", c.list);
    const auto result = runIn(dir, {"LIST.LST", "LINT.TXT", "/LINT"});
    EXPECT_EQ(result.exitStatus, c.status);
    if (c.status <= 1) {
      EXPECT_EQ(visible(result.output), "");
    }
    EXPECT_EQ(visible(dir.read("LINT.TXT")), visible(c.report));
  }
}

TEST(Lint, AMissingListLeavesTheReportAloneAndExitsWithItsNumber) {
  TempDir dir;
  dir.write("LINT.TXT", "old report\n");
  const auto result = runIn(dir, {"NONE.LST", "LINT.TXT", "/LINT"});
  EXPECT_EQ(result.exitStatus, 53);
  EXPECT_EQ(dir.read("LINT.TXT"), "old report\n");
}

// A list that never ends, of random bytes: the run ends once the list has given 1 MiB, as a
// description file from a device does, and its report lines show every control byte escaped
// and every other byte as UTF-8.
TEST(Lint, AListOfRandomBytesFromADeviceEnds) {
  TempDir dir;
  const auto result = runIn(dir, {"/dev/urandom", "LINT.TXT", "/LINT"});
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, 57);
  const std::string report = dir.read("LINT.TXT");
  EXPECT_GT(std::count(report.begin(), report.end(), '\n'), 1000);
  EXPECT_TRUE(isValidUtf8(report));
  EXPECT_TRUE(std::none_of(report.begin(), report.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\n') || byte == 0x7F;
  }));
}

// The counts of each kind of problem in the report on the real corpus, from the table of
// docs/lint.md: its rows "| `tag` | count | ... |".
std::map<std::string, int> documentedCounts() {
  std::ifstream in(std::filesystem::path(testing::sourceDirectory()) / "docs" / "lint.md");
  const std::regex row("^\\| `([a-z-]+)` \\| ([0-9]+) \\|");
  std::map<std::string, int> counts;
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_search(line, match, row)) {
      counts[match[1]] = std::stoi(match[2]);
    }
  }
  return counts;
}

// The real corpus: the report counts what docs/lint.md says it counts, and names every title
// that the default listing garbles (the listing's name line does not begin with the title as
// the file writes it).
TEST(Lint, ReportsTheRealCorpusAsItsDocumentationCountsIt) {
  const std::vector<std::string> paths = realDescriptionFiles();
  if (paths.empty()) {
    GTEST_SKIP() << "no corpus of real description files next to the source tree";
  }
  TempDir dir;
  writeListOf(dir, paths);
  const auto result = runIn(dir, {"REAL.LST", "LINT.TXT", "/LINT"});
  EXPECT_EQ(result.exitStatus, 1);
  const std::string report = dir.read("LINT.TXT");
  EXPECT_EQ(report.find('\r'), std::string::npos);
  // Files in code page 437 and Windows-1252 among them, read as such.
  EXPECT_TRUE(isValidUtf8(report));

  std::map<std::string, int> counts;
  std::vector<std::string> reportLines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    reportLines.push_back(line);
    const std::size_t tag = line.rfind(" [");
    if (tag != std::string::npos && line.ends_with("]")) {
      ++counts[line.substr(tag + 2, line.size() - tag - 3)];
    }
  }
  EXPECT_EQ(counts, documentedCounts());
  ASSERT_FALSE(reportLines.empty());
  EXPECT_TRUE(reportLines.back().starts_with(std::to_string(paths.size()) + " files listed, " +
                                             std::to_string(paths.size()) + " read, "))
      << reportLines.back();

  ASSERT_EQ(runIn(dir, {"REAL.LST", "REAL.TXT"}).exitStatus, 0);
  const std::string listing = dir.read("REAL.TXT");
  std::size_t garbled = 0;
  for (const std::string& path : paths) {
    const std::string title =
        testing::ownFields(testing::expandedLines(testing::fileBytes(path))).title;
    std::string nameLine = plainEntry(listing, path).nameLine;
    if (nameLine.starts_with(title)) {
      nameLine.erase(0, title.size());
      nameLine.erase(0, std::min(nameLine.find_first_not_of(' '), nameLine.size()));
      if (nameLine.starts_with("(")) {
        continue;
      }
    }
    ++garbled;
    const bool reported = std::any_of(reportLines.begin(), reportLines.end(), [&](auto line) {
      if (!line.starts_with(path + ":")) {
        return false;
      }
      std::transform(line.begin(), line.end(), line.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      return line.find(": title: ") != std::string::npos;
    });
    EXPECT_TRUE(reported) << path << " lists its title as " << plainEntry(listing, path).nameLine;
  }
  EXPECT_GT(garbled, 0u);
}

}  // namespace
}  // namespace wadroll
