// /UTF8 as a user gets it from the built program: description files in code page 437,
// Windows-1252 and UTF-8 listed in both forms, the real corpus decoded file by file, and the
// HTML page as headless Chromium shows it, links followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reading/charset/text_decoding.h"
#include "support/chromium.h"
#include "support/description_files.h"
#include "support/process.h"
#include "support/real_corpus.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::crlfLines;
using testing::kUtf8Separator;
using testing::runWadrollIn;
using testing::TempDir;
using testing::visible;

// The three add-ons, one in each character set, in a folder with a blank in its name; the
// first one's file name holds a code page 437 letter, as a list made on DOS would spell it. The
// list names `listedBefore` first.
void writeThreeAddOns(const TempDir& dir, std::vector<std::string> listedBefore = {}) {
  dir.write("MY WADS/FJ\x99LL.TXT", testing::kFjallstugan437);
  dir.write("MY WADS/UNITE.TXT", testing::kUnite1252);
  dir.write("MY WADS/CAFE.TXT", testing::kCafeUtf8);
  for (const char* path : {"MY WADS\\FJ\x99LL.TXT", "MY WADS\\UNITE.TXT", "MY WADS\\CAFE.TXT"}) {
    listedBefore.emplace_back(path);
  }
  dir.write("LIST.LST", crlfLines(listedBefore));
}

// The files the three add-ons' links lead to, and the file name that each one's text shows.
const std::vector<std::string> kThreeAddOnFiles = {"MY WADS/FJ\x99LL.TXT", "MY WADS/UNITE.TXT",
                                                   "MY WADS/CAFE.TXT"};
const std::vector<std::string> kThreeAddOnFileNames = {"FJALL.WAD", "UNITE.WAD", "CAFE.WAD"};

// The link leads to the file at `path`: its URL names it, and the browser opens it and shows a
// line of it.
void expectLinkOpens(const std::string& chromium, const std::string& link, const std::string& path,
                     const std::string& shownLine) {
  SCOPED_TRACE(link);
  EXPECT_EQ(visible(testing::filePathOf(link).value_or("not a file URL")),
            visible(std::filesystem::canonical(path).string()));
  const testing::BrowsedPage target = testing::browse(chromium, link);
  ASSERT_TRUE(target.loaded) << target.report;
  EXPECT_NE(testing::visibleText(target.dom).find(shownLine), std::string::npos) << target.dom;
}

std::string emptyLines(int count) {
  return crlfLines(std::vector<std::string>(count, ""));
}

// The directory's path as a file URL holds it, which needs no percent signs in a test directory.
std::string urlOfDirectory(const TempDir& dir) {
  const std::string root = std::filesystem::canonical(dir.path()).string();
  EXPECT_EQ(
      root.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/-_."),
      std::string::npos)
      << root;
  return "file://" + root;
}

TEST(Utf8Listing, WritesEachFileDecodedInBothForms) {
  TempDir dir;
  writeThreeAddOns(dir);
  const std::string url = urlOfDirectory(dir);
  const std::string plainText = crlfLines(
      {"WadRoll wad data listings:", "", "Fj\u00E4llstugan (FJALL.WAD)", "MY WADS\\FJ\u00D6LL.TXT",
       "E3M2 S NS ", "\u2500\u2500 En stuga p\u00E5 fj\u00E4llet", kUtf8Separator,
       "Unit\u00E9 de Traitement (UNITE.WAD)", "MY WADS\\UNITE.TXT", "- ",
       "Textures: James \u201CJimmy\u201D Paddock \u2013 merci", kUtf8Separator,
       "Caf\u00E9 \u2013 Bj\u00F6rling (CAFE.WAD)", "MY WADS\\CAFE.TXT", "- ",
       "\u250C\u2500\u2510 Ice", kUtf8Separator});
  const std::string html =
      crlfLines({"<HTML><META charset=\"utf-8\"><TITLE>Doom Wad TxT's</TITLE><BODY "
                 "bgcolor=#FFFFFF>",
                 "<TABLE border=0 width=100%><TR><TD>Name</TD><TD>Misc</TD><TD>Desc</TD></TR>",
                 "<TR><TD bgcolor=#FFFFFF>Fj\u00E4llstugan (FJALL.WAD, <a Href=\"" + url +
                     "/MY%20WADS/FJ%99LL.TXT\">MY WADS\\FJ\u00D6LL.TXT</a>)",
                 "</TD><TD bgcolor=#FFFFFF>E3M2 S NS </TD><TD bgcolor=#FFFFFF>",
                 "\u2500\u2500 En stuga p\u00E5 fj\u00E4llet"}) +
      emptyLines(19) +
      crlfLines({"</TD></TR>",
                 "<TR><TD bgcolor=#B8C880>Unit\u00E9 de Traitement (UNITE.WAD, <a Href=\"" + url +
                     "/MY%20WADS/UNITE.TXT\">MY WADS\\UNITE.TXT</a>)",
                 "</TD><TD bgcolor=#B8C880>- </TD><TD bgcolor=#B8C880>",
                 "Textures: James \u201CJimmy\u201D Paddock \u2013 merci"}) +
      emptyLines(19) +
      crlfLines({"</TD></TR>",
                 "<TR><TD bgcolor=#FFFFFF>Caf\u00E9 \u2013 Bj\u00F6rling (CAFE.WAD, <a Href=\"" +
                     url + "/MY%20WADS/CAFE.TXT\">MY WADS\\CAFE.TXT</a>)",
                 "</TD><TD bgcolor=#FFFFFF>- </TD><TD bgcolor=#FFFFFF>",
                 "\u250C\u2500\u2510 Ice"}) +
      emptyLines(19) + crlfLines({"</TD></TR>", "</TABLE></BODY></HTML>"});
  // Without the switch the same files give their bytes as read.
  const std::string historic = crlfLines(
      {"WadRoll wad data listings:", "", "Fj\x84llstugan (FJALL.WAD)", "MY WADS\\FJ\x99LL.TXT",
       "E3M2 S NS ", "\xC4\xC4 En stuga p\x86 fj\x84llet", std::string(25, '\xC4'),
       "Unit\xE9 de Traitement (UNITE.WAD)", "MY WADS\\UNITE.TXT", "- ",
       "Textures: James \x93Jimmy\x94 Paddock \x96 merci", std::string(25, '\xC4'),
       "Caf\xC3\xA9 \xE2\x80\x93 Bj\xC3\xB6rling (CAFE.WAD)", "MY WADS\\CAFE.TXT", "- ",
       "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 Ice", std::string(25, '\xC4')});
  const struct {
    std::vector<std::string> words;
    std::string expected;
  } cases[] = {
      {{"LIST.LST", "OUT.TXT", "/UTF8"}, plainText},
      {{"LIST.LST", "OUT.TXT", "/utf8", "/HTM", "/ASC"}, plainText},
      {{"LIST.LST", "OUT.HTM", "/Utf8"}, html},
      {{"LIST.LST", "OUT.TXT", "/UTF8", "/HTM"}, html},
      {{"LIST.LST", "OUT.TXT"}, historic},
  };
  for (const auto& c : cases) {
    const std::string output = c.words[1];
    SCOPED_TRACE(c.words.back());
    const auto result = runWadrollIn(dir.path(), c.words);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(visible(result.output), "");
    EXPECT_EQ(visible(dir.read(output)), visible(c.expected));
  }
}

// The entry blocks of a plain-text listing: the lines of each, the separator left out.
std::vector<std::vector<std::string>> blocksOf(const std::string& listing,
                                               const std::string& separator) {
  std::vector<std::vector<std::string>> blocks(1);
  std::size_t start = listing.find("\r\n\r\n") + 4;  // after the heading
  while (start < listing.size()) {
    const std::size_t end = listing.find("\r\n", start);
    const std::string line = listing.substr(start, end - start);
    if (line == separator) {
      blocks.emplace_back();
    } else {
      blocks.back().push_back(line);
    }
    start = end + 2;
  }
  blocks.pop_back();  // nothing follows the last separator
  return blocks;
}

TEST(Utf8Listing, ListsEveryRealFileDecodedAsJudged) {
  const auto corpus = testing::realCorpusDirectory();
  if (!corpus) {
    GTEST_SKIP() << "no corpus of real description files next to the source tree";
  }
  const std::vector<std::string> paths = testing::realCorpusFiles(*corpus);
  TempDir dir;
  dir.write("REAL.LST", crlfLines(paths));

  ASSERT_EQ(runWadrollIn(dir.path(), {"REAL.LST", "HISTORIC.TXT"}).exitStatus, 0);
  ASSERT_EQ(runWadrollIn(dir.path(), {"REAL.LST", "REAL.TXT", "/UTF8"}).exitStatus, 0);
  ASSERT_EQ(runWadrollIn(dir.path(), {"REAL.LST", "REAL.HTM", "/UTF8"}).exitStatus, 0);
  const std::string plainText = dir.read("REAL.TXT");
  const std::string html = dir.read("REAL.HTM");
  EXPECT_TRUE(isValidUtf8(plainText));
  EXPECT_TRUE(isValidUtf8(html));

  // Each entry reads as its file's bytes do in the character set judged for the file.
  const auto historic = blocksOf(dir.read("HISTORIC.TXT"), std::string(25, '\xC4'));
  const auto decoded = blocksOf(plainText, kUtf8Separator);
  ASSERT_EQ(historic.size(), paths.size());
  ASSERT_EQ(decoded.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string name = std::filesystem::path(paths[i]).filename().string();
    const TextEncoding encoding = testing::judgedEncoding(name);
    std::vector<std::string> expected;
    for (const std::string& line : historic[i]) {
      expected.emplace_back();
      appendAsUtf8(expected.back(), line, encoding);
    }
    EXPECT_EQ(decoded[i], expected) << name;
  }
  EXPECT_NE(plainText.find("\r\nErkatt\u00E4\u00F1\u00F1\x65: 11 maps"), std::string::npos);
  EXPECT_NE(plainText.find("\u2550\u2500\u00B7.\u25A0*\u263C*\u25A0.\u00B7\u2500\u2550"),
            std::string::npos);

  // The page declares its set and links every file by its URL, in list order.
  EXPECT_TRUE(html.starts_with("<HTML><META charset=\"utf-8\">"));
  std::size_t from = 0;
  for (const std::string& path : paths) {
    from = html.find("<a Href=\"file://" + path + "\">" + path + "</a>", from);
    ASSERT_NE(from, std::string::npos) << path;
  }
}

TEST(Utf8Listing, ChromiumShowsThePageAndFollowsItsLinks) {
  const auto chromium = testing::chromiumBinary();
  if (!chromium) {
    GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  }
  TempDir dir;
  writeThreeAddOns(dir);
  ASSERT_EQ(runWadrollIn(dir.path(), {"LIST.LST", "OUT.HTM", "/UTF8"}).exitStatus, 0);

  const testing::BrowsedPage page = testing::browse(*chromium, urlOfDirectory(dir) + "/OUT.HTM");
  ASSERT_TRUE(page.loaded) << page.report;
  const std::string text = testing::visibleText(page.dom);
  for (const char* shown : {
           "Fj\u00E4llstugan (FJALL.WAD, MY WADS\\FJ\u00D6LL.TXT )",  // code page 437
           "\u2500\u2500 En stuga p\u00E5 fj\u00E4llet",              // and its box drawing
           "Unit\u00E9 de Traitement (UNITE.WAD,",                    // Windows-1252
           "James \u201CJimmy\u201D Paddock \u2013 merci",
           "Caf\u00E9 \u2013 Bj\u00F6rling (CAFE.WAD,",  // UTF-8
           "\u250C\u2500\u2510 Ice",
       }) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\nin: " << text;
  }

  // Every link leads to its description file: the browser opens it and shows its lines.
  const std::vector<std::string> links = testing::linkTargets(page.dom);
  ASSERT_EQ(links.size(), kThreeAddOnFiles.size());
  for (std::size_t i = 0; i < links.size(); ++i) {
    expectLinkOpens(*chromium, links[i], dir.at(kThreeAddOnFiles[i]),
                    "Filename : " + kThreeAddOnFileNames[i]);
  }
}

// `text` with every run of blanks made one, as a browser shows it.
std::string withSingleBlanks(const std::string& text) {
  std::string single;
  for (const char c : text) {
    if (c != ' ' || !single.ends_with(' ')) {
      single.push_back(c);
    }
  }
  return single;
}

// Both switches together, as a user cataloguing a real collection would run them: the real
// corpus and the three add-ons in one page. The browser shows every row under its own title,
// the accented names of a Windows-1252 and a code page 437 file, box drawing, and links that
// open their files.
TEST(Utf8Listing, ChromiumShowsATidyListingOfTheRealCorpus) {
  const auto chromium = testing::chromiumBinary();
  if (!chromium) {
    GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  }
  const auto corpus = testing::realCorpusDirectory();
  if (!corpus) {
    GTEST_SKIP() << "no corpus of real description files next to the source tree";
  }
  const std::vector<std::string> paths = testing::realCorpusFiles(*corpus);
  TempDir dir;
  writeThreeAddOns(dir, paths);
  ASSERT_EQ(runWadrollIn(dir.path(), {"LIST.LST", "OUT.HTM", "/TIDY", "/UTF8"}).exitStatus, 0);

  const testing::BrowsedPage page = testing::browse(*chromium, urlOfDirectory(dir) + "/OUT.HTM");
  ASSERT_TRUE(page.loaded) << page.report;
  const std::string text = testing::visibleText(page.dom);

  // Each real file's row, under the title and file name its own lines give, in its judged set.
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const std::string name = std::filesystem::path(path).filename().string();
    const testing::OwnFields own =
        testing::ownFields(testing::expandedLines(testing::fileBytes(path)));
    std::string row;
    appendAsUtf8(row, own.title + " (" + own.fileName + ", " + path + " )",
                 testing::judgedEncoding(name));
    EXPECT_NE(text.find(withSingleBlanks(row)), std::string::npos) << row;
  }
  for (const char* shown : {
           "Erkatt\u00E4\u00F1\u00F1\x65: 11 maps",                      // a real Windows-1252 file
           "Unit\u00E9 de Traitement (UNITE.WAD, MY WADS\\UNITE.TXT )",  // and the fixture
           "Fj\u00E4llstugan (FJALL.WAD, MY WADS\\FJ\u00D6LL.TXT )",     // code page 437
           "\u2500\u2500 En stuga p\u00E5 fj\u00E4llet",                 // and its box drawing
           "\u250C\u2500\u2510 Ice",                                     // box drawing in UTF-8
       }) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }

  // One link for each row; the first real file's link and the three add-ons' open their files.
  const std::vector<std::string> links = testing::linkTargets(page.dom);
  ASSERT_EQ(links.size(), paths.size() + kThreeAddOnFiles.size());
  expectLinkOpens(
      *chromium, links.front(), paths.front(),
      withSingleBlanks(testing::expandedLines(testing::fileBytes(paths.front())).front()));
  for (std::size_t i = 0; i < kThreeAddOnFiles.size(); ++i) {
    expectLinkOpens(*chromium, links[paths.size() + i], dir.at(kThreeAddOnFiles[i]),
                    "Filename : " + kThreeAddOnFileNames[i]);
  }
}

}  // namespace
}  // namespace wadroll
