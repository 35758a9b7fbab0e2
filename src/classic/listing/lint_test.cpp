/*
 * Checks the report lines that a description file's bytes lead to: wording, position, tag and
 * order. The table tests go through expectReports, which hands each file to reportOf; that puts
 * the bytes in a memory file system, has lintFile read them both ways and formats the findings
 * with reportLine. Whole lists are compared, so an extra, missing or misplaced finding fails a
 * case just as a wrong word does. Line and column numbers in the expected text count from the
 * start of the built file, so a change to the shared sample file moves them. Paths and the
 * formatting of a line are also checked directly, without a file.
 */
#include "classic/listing/lint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/listing/lint_run.h"
#include "support/description_files.h"
#include "support/temp_dir.h"
#include "platform/testing/memory_file_system.h"

namespace wadroll {
namespace {

using testing::continued;
using testing::crlfLines;
using testing::kCastleKeep;
using testing::kCastleKeepLines;
using testing::keepWith;
using testing::labelled;
using testing::visible;

// The report lines for a description file WAD.TXT of `bytes`, read both ways as a run reads it.
std::vector<std::string> reportOf(const std::string& bytes) {
  // The findings come from lintFile rather than from lintDescription with records made by hand, so
  // that the two records and any failure are those that real readings of these bytes give.
  MemoryFileSystem files;
  files.add("WAD.TXT", bytes);
  // The table and lintFile's second argument must stand on the same file system: the two readings
  // go through the table, while the look at the bytes opens the path again through `files`.
  FileTable table(files);
  std::string unreadable;
  const std::vector<LintFinding> findings =
      lintFile(table, files, "WAD.TXT", highBytesNote, unreadable);
  // A file that cannot be looked at also gives an empty list of findings, the same as a clean
  // file. Without this check a case that expects no line would pass on a file that was never read.
  EXPECT_EQ(unreadable, "");
  std::vector<std::string> lines;
  for (const LintFinding& finding : findings) {
    lines.push_back(visible(reportLine("WAD.TXT", finding)));
  }
  return lines;
}

// One row of a table test.
struct Case {
  const char* what;
  // The file's bytes as a std::string and not a C string, since a case may hold zero bytes in the
  // middle.
  std::string file;
  // The expected lines in the order of the report, without line ends; empty for a clean file.
  std::vector<std::string> report;
};

// Runs every row even after one has failed, as EXPECT_EQ does not stop the test; the trace then
// names the row that a failure belongs to.
void expectReports(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> expected;
    for (const std::string& line : c.report) {
      // reportOf has passed its lines through visible(), so the expected ones must go through it
      // too, or the two sides could differ in their escapes alone.
      expected.push_back(visible(line));
    }
    EXPECT_EQ(reportOf(c.file), expected);
  }
}

// Each file comes close to a finding. "Sounds: No" is seen by the loose reading alone, but the
// classic one counts an answer it does not find as no, so the listing is the same. The Ctrl-Z has
// no byte after it, so nothing is lost. The short line ends the description for the classic
// reading, but an empty line follows it, so the loose reading takes no more lines either.
TEST(Lint, CleanFilesGiveNoLine) {
  expectReports({
      {"the template padded to column 27", kCastleKeep, {}},
      {"a label only the loose reading knows, answered as the classic reading counts it",
       keepWith(10, {labelled("Sounds", "No")}),
       {}},
      {"a Ctrl-Z as the file's last byte", kCastleKeep + "\x1a", {}},
      {"a description ended by a line of fewer than 27 columns",
       keepWith(4, {"a hidden crypt.", ""}),
       {}},
  });
}

// A clean file lists the same under both readings byte for byte: the classic listing keeps
// every blank and tab of what it takes, where the loose reading trims them, and takes a line
// for a field by its first five bytes alone.
TEST(Lint, FilesWhoseListingsDifferOnlyInBlanksOrByAKey) {
  // The column given is where the difference begins. For blanks at the end that is the first
  // blank: "Castle Keep" has 11 bytes and starts in column 27, so it fills columns 27 to 37 and
  // the blanks start in 38; the 25 bytes of "A small castle level with" put the tab in 52. The
  // same kind of blank is tagged [differs] on a label line and [description-cut] on a line below
  // it.
  expectReports({
      {"a value that ends in blanks",
       keepWith(1, {labelled("Title", "Castle Keep  ")}),
       {"WAD.TXT:1:38: Title: the value ends in 2 blanks that the classic reading keeps, "
        "\"Castle Keep  \", and the loose one trims [differs]"}},
      {"a description's first line that ends in a tab",
       keepWith(3, {labelled("Description", "A small castle level with\t")}),
       {"WAD.TXT:3:52: Description: the value ends in a tab that the classic reading keeps, "
        "\"A small castle level with\\x09\", and the loose one trims [differs]"}},
      {"a description line in column 29",
       keepWith(4, {std::string(28, ' ') + "a hidden crypt."}),
       {"WAD.TXT:4:29: Description: the text starts in column 29; the classic reading takes "
        "\"  a hidden crypt.\", the loose one \"a hidden crypt.\" [description-cut]"}},
      {"a description line that ends in blanks",
       keepWith(4, {continued("a hidden crypt.  ")}),
       {"WAD.TXT:4:42: Description: the text ends in 2 blanks that the classic reading keeps, "
        "\"a hidden crypt.  \", and the loose one trims [description-cut]"}},
      {"an indented line of fewer than 27 columns, which the classic reading keeps whole",
       keepWith(4, {"  a hidden crypt.", ""}),
       {"WAD.TXT:4:3: Description: the text starts in column 3; the classic reading takes "
        "\"  a hidden crypt.\", the loose one \"a hidden crypt.\" [description-cut]"}},
      {"a line of blanks after the description",
       keepWith(5, {"   "}),
       {"WAD.TXT:5:1: Description: the classic reading takes this line of blanks into the "
        "description, as \"   \", where an empty line would end it [description-overrun]"}},
      {"a key without a colon, on a line too short for a value",
       keepWith(3, {"Description  A small"}),
       {"WAD.TXT:3:1: Description: the classic reading takes this line for the description "
        "because it begins with \"Descr\", and takes nothing from it but \"a hidden crypt.\" "
        "from line 4; the loose reading knows no such label here [classic-only]"}},
      {"a label line without text, the description below it",
       keepWith(3, {labelled("Description", ""), continued("A small castle level with")}),
       {"WAD.TXT:3:1: Description: the label line holds no text, so the classic reading lists "
        "the description from its second line on, after an empty first one, and the loose one "
        "lists \"A small castle level with\" as its first [differs]"}},
  });
}

// Positions depend on the kind: a finding about a value points at the value, a classic-only one at
// column 1, where the label begins, and a missing field at 1:1, as it has no line of its own. The
// findings that share 1:1 are expected in a fixed order, from file name to description.
TEST(Lint, FieldsThatTheReadingsTakeDifferently) {
  // In the tab case the label takes 5 bytes, the tabs 3, the colon and blank 2, so the value is in
  // byte 11. With tab stops every 8 columns the colon lands in column 25 and the value in 27. The
  // line is only 21 bytes long, so a reading from byte 27 takes nothing. In the next case KEEP.WAD
  // starts in column 25, so column 27 falls on its third letter and "EP.WAD" is left.
  expectReports({
      {"a value aligned with tabs",
       keepWith(1, {"Title\t\t\t: Castle Keep"}),
       {"WAD.TXT:1:11: Title: the value starts in byte 11 (column 27 only once tabs are "
        "expanded); the classic reading takes nothing, the loose one \"Castle Keep\" [differs]"}},
      {"a value in column 25, cut in a word",
       keepWith(2, {"Filename              : KEEP.WAD"}),
       {"WAD.TXT:2:25: Filename: the value starts in column 25; the classic reading takes "
        "\"EP.WAD\", cut in the middle of a word, the loose one \"KEEP.WAD\" [differs]"}},
      {"an answer in column 28",
       keepWith(7, {labelled("Single player", " Yes")}),
       {"WAD.TXT:7:28: Single player: the value starts in column 28; the classic reading counts "
        "it as no, the loose one as yes [differs]"}},
      {"a label that the classic reading never sees",
       keepWith(6, {labelled("Map #", "E1M1")}),
       {"WAD.TXT:6:27: Map #: only the loose reading finds the episode (\"E1M1\"); the classic "
        "reading never sees this label and shows \"-\" [loose-only]"}},
      {"an answer under a label that the classic reading never sees",
       keepWith(10, {labelled("Sounds", "Yes")}),
       {"WAD.TXT:10:27: Sounds: only the loose reading finds the new sounds answer (yes); the "
        "classic reading never sees this label and counts it as no [loose-only]"}},
      {"a line that only the classic reading takes for a label",
       keepWith(1, {labelled("Titles", "Castle Keep")}),
       {"WAD.TXT:1:1: Title: the classic reading takes this line for the title because it begins "
        "with \"Title\", and takes \"Castle Keep\"; the loose reading knows no such label here "
        "[classic-only]"}},
      {"fields that neither reading finds, each on its own line",
       crlfLines({labelled("Title", "Castle Keep")}),
       {"WAD.TXT:1:1: File name: neither reading finds the file name [missing]",
        "WAD.TXT:1:1: Episode: neither reading finds the episode [missing]",
        "WAD.TXT:1:1: Single player: neither reading finds the single player answer [missing]",
        "WAD.TXT:1:1: Cooperative: neither reading finds the cooperative answer [missing]",
        "WAD.TXT:1:1: Deathmatch: neither reading finds the deathmatch answer [missing]",
        "WAD.TXT:1:1: New sounds: neither reading finds the new sounds answer [missing]",
        "WAD.TXT:1:1: New graphics: neither reading finds the new graphics answer [missing]",
        "WAD.TXT:1:1: New music: neither reading finds the new music answer [missing]",
        "WAD.TXT:1:1: Description: neither reading finds the description [missing]"}},
  });
}

// An answer that is neither yes nor no gives one finding, even where the readings count it
// differently; no [differs] line comes with it. The rows cover three outcomes: yes for the loose
// reading alone, no for both, and yes for the classic reading alone ("Yes/No").
TEST(Lint, AnswersThatAreNeitherYesNorNo) {
  expectReports({
      {"the template's strongest yes",
       keepWith(7, {labelled("Single player", "Designed for")}),
       {"WAD.TXT:7:27: Single player: \"Designed for\" is neither yes nor no; the loose reading "
        "counts it as yes, the classic one as no [unclear-answer]"}},
      {"an answer that both readings count as no",
       keepWith(8, {labelled("Cooperative", "Player starts only")}),
       {"WAD.TXT:8:27: Cooperative: \"Player starts only\" is neither yes nor no; both readings "
        "count it as no [unclear-answer]"}},
      {"the empty template's placeholder",
       keepWith(9, {labelled("Deathmatch", "Yes/No")}),
       {"WAD.TXT:9:27: Deathmatch: \"Yes/No\" is neither yes nor no; the loose reading counts "
        "it as no, the classic one as yes [unclear-answer]"}},
      {"new content named instead of answered",
       keepWith(11, {labelled("New graphics", "Some new skies")}),
       {"WAD.TXT:11:27: New graphics: \"Some new skies\" is neither yes nor no; the loose reading "
        "counts it as yes, the classic one as no [unclear-answer]"}},
  });
}

TEST(Lint, DescriptionLinesThatTheClassicReadingCutsOrEnds) {
  std::vector<std::string> longDescription = {labelled("Description", "line 1")};
  for (int i = 2; i <= 23; ++i) {
    longDescription.push_back(continued("line " + std::to_string(i)));
  }
  expectReports({
      {"a short line in the middle of the paragraph",
       keepWith(4, {"  a hidden crypt,", continued("and a moat.")}),
       {"WAD.TXT:4:1: Description: this line is shorter than 27 columns, so the classic reading "
        "ends the description with it; the loose reading takes 1 more line, to line 5 "
        "[description-ends-early]",
        "WAD.TXT:4:3: Description: the text starts in column 3; the classic reading takes "
        "\"  a hidden crypt,\", the loose one \"a hidden crypt,\" [description-cut]"}},
      {"a tab-indented line",
       keepWith(4, {"\t\t\t  a hidden crypt below the chapel floor."}),
       {"WAD.TXT:4:6: Description: the text starts in byte 6 (column 27 only once tabs are "
        "expanded); the classic reading drops \"a hidden crypt below \" [description-cut]"}},
      {"text below a blank line after an empty label line",
       keepWith(3, {labelled("Description", ""), "", continued("A small castle level."), ""}),
       {"WAD.TXT:4:1: Description: this blank line ends the description for the classic "
        "reading; the loose reading takes 1 more line, to line 5 [description-ends-early]"}},
      {"lines after the description that the classic reading takes into it",
       keepWith(5,
                {labelled("Author", "me"), labelled("Email address", "me@example.com"), "x", ""}),
       {"WAD.TXT:5:1: Description: the classic reading takes lines 5 to 7 into the description, "
        "the first as \"me\"; an empty line before them ends the description "
        "[description-overrun]"}},
      {"more lines than a listing keeps",
       keepWith(3,
                [&] {
                  // The empty line ends the description after its 23rd line. The lines that follow
                  // in the file would otherwise count towards it and change the numbers in the
                  // message.
                  auto lines = longDescription;
                  lines.push_back("");
                  return lines;
                }()),
       {"WAD.TXT:23:1: Description: the description goes on for 23 lines; a listing keeps 20, "
        "so lines 23 to 25 are left out [description-too-long]"}},
  });
}

TEST(Lint, TextThatTheClassicListingCannotCarry) {
  // One byte over the limit, the shortest line that is too long. The finding points at the first
  // byte past the limit, column 32767 for a limit of 32766.
  const std::string longLine(kLongestLine + 1, 'x');
  // Byte positions follow from column 27: "Castle K" has 8 bytes, so the first high byte is in 35,
  // and "Castle" has 6, so the first zero byte is in 33. The zero bytes need the explicit length
  // of 13, because a string built from the literal alone would stop at the first one. The 7 bytes
  // after the Ctrl-Z are "Notes" and its CR and LF; the Ctrl-Z itself is not counted.
  expectReports({
      {"bytes above 127 in UTF-8",
       keepWith(1, {labelled("Title",
                             "Castle K\xC3\xA9"
                             "ep")}),
       {"WAD.TXT:1:35: Text: 2 bytes above 127, the first here (0xC3), which a listing copies "
        "unchanged; they are valid UTF-8 [high-bytes]"}},
      {"a byte above 127 of a code page",
       keepWith(4, {continued("a hidden crypt\x82")}),
       {"WAD.TXT:4:41: Text: 1 byte above 127, the first here (0x82), which a listing copies "
        "unchanged; they are not valid UTF-8, so they are in a DOS or Windows code page "
        "[high-bytes]"}},
      {"zero bytes, which both readers drop",
       keepWith(1, {labelled("Title", std::string("Castle\0 Keep\0", 13))}),
       {"WAD.TXT:1:33: Text: 2 zero bytes, the first here; the classic reading drops them "
        "[zero-bytes]"}},
      {"a Ctrl-Z before the end",
       kCastleKeep + "\x1aNotes\r\n",
       {"WAD.TXT:13:1: Text: a Ctrl-Z (byte 26) ends the file here for both readings; the 7 "
        "bytes after it are never read [early-end]"}},
      {"a line longer than a line may be",
       kCastleKeep + longLine + "\r\n",
       {"WAD.TXT:13:32767: Text: this line holds 32767 bytes, more than the 32766 a line may "
        "hold; a reading that gets to it fails with \"Illegal function call\" (error 5), which "
        "ends a listing [long-line]"}},
  });
}

// When the classic reading fails, the failure is the one finding expected: both files lack fields
// such as the file name, yet no [missing] line is listed for them.
TEST(Lint, FilesThatTheClassicReadingFailsOn) {
  // In the second file the last line reaches past column 27, so it does not end the description.
  // The classic reading asks for another line, finds none and fails; the finding stands on the
  // last description line.
  expectReports({
      {"an empty file",
       "",
       {"WAD.TXT:1:1: File: the file holds no line; the classic reading fails with \"Input past "
        "end of file\" (error 62), which ends a listing [classic-fails]"}},
      {"a description that runs into the end of the file",
       crlfLines({labelled("Title", "Castle Keep"), labelled("Description", "A small level"),
                  continued("with a crypt.")}),
       {"WAD.TXT:3:1: Description: the description runs into the end of the file; the classic "
        "reading fails with \"Input past end of file\" (error 62), which ends a listing; an "
        "empty line after the description mends this [classic-fails]"}},
  });
}

// The findings must be sorted by position, not by the order in which the fields are looked at.
TEST(Lint, FindingsComeInTheOrderOfTheirLines) {
  std::vector<std::string> lines = kCastleKeepLines;
  lines[8] = labelled("Deathmatch", "Designed for");
  lines[9] = labelled("Sounds", "Yes");
  // The title last, so that the first field looked at is found on the last line.
  lines.erase(lines.begin());
  lines.push_back("Title\t\t\t: Castle Keep");
  // Compared without expectReports, so the expected text is not passed through visible(); it holds
  // only printable ASCII.
  EXPECT_EQ(reportOf(crlfLines(lines)),
            (std::vector<std::string>{
                "WAD.TXT:8:27: Deathmatch: \"Designed for\" is neither yes nor no; the loose "
                "reading counts it as yes, the classic one as no [unclear-answer]",
                "WAD.TXT:9:27: Sounds: only the loose reading finds the new sounds answer (yes); "
                "the classic reading never sees this label and counts it as no [loose-only]",
                "WAD.TXT:12:11: Title: the value starts in byte 11 (column 27 only once tabs are "
                "expanded); the classic reading takes nothing, the loose one \"Castle Keep\" "
                "[differs]"}));
}

// The file's text that a report line quotes or names, with the file's character set chosen as
// /UTF8 chooses it: whatever the file holds, the line is valid UTF-8 with no control character,
// so that showing it cannot move the cursor or set a terminal's title, a tool that splits text
// into lines finds no forged line in it, and its quotes end where the report ends them.
TEST(Lint, FileTextIsShownAsUtf8WithEveryControlEscaped) {
  // The episode under a label that only the loose reading knows, quoted whole in its finding.
  const auto mapped = [](std::string_view episode) {
    return keepWith(6, {labelled("Map #", episode)});
  };
  // `shown` is the episode as the report must show it, already escaped and in UTF-8.
  const auto quoted = [](std::string_view shown) {
    return "WAD.TXT:6:27: Map #: only the loose reading finds the episode (\"" +
           std::string(shown) +
           "\"); the classic reading never sees this label and shows \"-\" "
           "[loose-only]";
  };
  // `first` is the value of the first byte above 127, and `column` its place in the file's own
  // bytes, not in the text as shown. The three bytes of "Caf" put it in column 30, for example.
  // Where it is the value's first byte both findings stand at column 27, and the Text one comes
  // first.
  const auto high = [](int column, int count, const char* first, const char* note) {
    return "WAD.TXT:6:" + std::to_string(column) + ": Text: " + std::to_string(count) +
           " bytes above 127, the first here (" + first + "), which a listing copies unchanged; " +
           note + " [high-bytes]";
  };
  const char* const codePage =
      "they are not valid UTF-8, so they are in a DOS or Windows code page";
  // Only bytes that would act on the line are escaped in UTF-8: the é stays while the C1 control,
  // the separator and the direction mark become \xNN byte by byte. In the last row the 79 letters
  // and the two bytes of é make 81 bytes; a cut after 80 would split the é, so the quote stops at
  // 79.
  const struct {
    const char* what;
    std::string file;
    std::vector<std::string> report;  // as the report holds it
  } cases[] = {
      {"escape sequences that clear a terminal and set its title",
       mapped("\x1b[2J\x1b]0;owned\x07"),
       {quoted("\\x1B[2J\\x1B]0;owned\\x07")}},
      {"a form feed and a vertical tab, which some tools take for line ends",
       mapped("x\x0c"
              "fake.txt:1:1: y\x0bz\x7f"),
       {quoted("x\\x0Cfake.txt:1:1: y\\x0Bz\\x7F")}},
      {"quotes and backslashes inside quotes",
       mapped("say \"hi\" \\ bye\\"),
       {quoted("say \\\"hi\\\" \\\\ bye\\\\")}},
      {"code page 437, read as such",
       mapped("\xcd\xcd\xc4\xfa Gothic \xfe"),
       {high(27, 5, "0xCD", codePage),
        quoted("\xe2\x95\x90\xe2\x95\x90\xe2\x94\x80\xc2\xb7 Gothic \xe2\x96\xa0")}},
      {"Windows-1252, with a byte it leaves undefined",
       mapped("\x93Keep\x94 \x81"),
       {high(27, 3, "0x93", codePage), quoted("\xe2\x80\x9cKeep\xe2\x80\x9d \\x81")}},
      {"UTF-8 whose C1 control, line separator and right-to-left mark act on the line",
       mapped("Caf\xc3\xa9 \xc2\x9b"
              "2J \xe2\x80\xa8 Evil \xe2\x80\xaeTXT.exe"),
       {quoted("Caf\xc3\xa9 \\xC2\\x9B2J \\xE2\\x80\\xA8 Evil \\xE2\\x80\\xAETXT.exe"),
        high(30, 10, "0xC3", "they are valid UTF-8")}},
      {"a quote cut where a UTF-8 character would be split",
       mapped(std::string(79, 'a') + "\xc3\xa9"),
       {quoted(std::string(79, 'a') + "..."), high(106, 2, "0xC3", "they are valid UTF-8")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> expected;
    for (const std::string& line : c.report) {
      expected.push_back(visible(line));
    }
    const std::vector<std::string> report = reportOf(c.file);
    EXPECT_EQ(report, expected);
  }
}

// A path from a list line is shown in the character set its own bytes suggest, controls
// escaped; the backslashes of a DOS path stay as they are, for an editor to open the file.
TEST(Lint, PathsAreShownAsUtf8WithEveryControlEscaped) {
  // The character set differs from path to path: 0x84 comes out as ä, its meaning in code page
  // 437, and 0x85 as an ellipsis, its meaning in Windows-1252. A path is not shown inside quotes,
  // so its backslashes are not doubled.
  const struct {
    const char* what;
    std::string path;
    std::string shown;
  } cases[] = {
      {"a DOS path", "WADS\\KEEP.TXT", "WADS\\KEEP.TXT"},
      {"a UTF-8 name", "Caf\xc3\xa9.txt", "Caf\xc3\xa9.txt"},
      {"a code page byte", "F\x84LL.TXT", "F\xc3\xa4LL.TXT"},
      {"escape sequences and a line end's look-alike", "\x1b[2J\x0c\x85.txt",
       "\\x1B[2J\\x0C\xe2\x80\xa6.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(visible(reportPath(c.path)), visible(c.shown));
    // A finding made by hand tests the form of the line alone. The path goes in raw, since
    // reportLine does the escaping; the field and message are taken as shown already.
    const LintFinding finding{2, 3, LintKind::Missing, "Title", "m"};
    EXPECT_EQ(visible(reportLine(c.path, finding)), visible(c.shown + ":2:3: Title: m [missing]"));
  }
}

// The value starts in byte 8, so the loose reading takes all 200 letters and the classic one the
// 181 from byte 27 on; either is longer than the 80 that a quote may show.
TEST(Lint, QuotesAreCutSoThatLinesStayReadable) {
  const std::string title(200, 't');
  const std::vector<std::string> report = reportOf(keepWith(1, {"Title: " + title}));
  // An assertion that stops the test, because report[0] must not be touched when the list is
  // empty.
  ASSERT_EQ(report.size(), 1u);
  // Looks only for the loose reading's quote, cut to 80 letters with "..." inside the closing
  // quote mark, so the rest of the message may change without breaking this test.
  EXPECT_NE(report[0].find("the loose one \"" + std::string(80, 't') + "...\""), std::string::npos)
      << report[0];
}

}  // namespace
}  // namespace wadroll
