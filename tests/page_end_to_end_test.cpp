// The modern page as a browser and a validator take it: written by the program from the real
// corpus and from a table of hostile records, checked as valid HTML, then opened in headless
// Chromium (driven through playwright-core) to see what a person sees: the text of each field
// where it was put, the add-ons a search leaves, the order a sort gives, links that open the
// description files, and a phone's width that nothing reaches past. Each test skips, saying
// why, where its tool is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/build_paths.h"
#include "support/chromium.h"
#include "support/process.h"
#include "support/real_corpus.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::runProcess;
using testing::TempDir;

#define VALIDATOR_OR_SKIP(variable)                                                    \
  const std::string variable = testing::nodeTool("html-validate");                     \
  if (variable.empty()) {                                                              \
    GTEST_SKIP() << "html-validate is not installed (npm install --prefix build/node " \
                    "html-validate, as .ci/run does)";                                 \
  }

// The corpus catalogued into a page in `dir`, the way a collector would: from the folder that
// holds the corpus, into a folder of its own.
std::string corpusPage(const TempDir& dir, const std::filesystem::path& corpus) {
  const std::string page = dir.at("site/catalogue.htm");
  std::filesystem::create_directories(dir.at("site"));
  testing::ProcessOptions options;
  options.workingDirectory = corpus.parent_path().string();
  const auto run =
      runProcess({testing::wadrollBinary(), corpus.filename().string(), "-o", page}, options);
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  return page;
}

TEST(Page, ValidHtmlForTheCorpusAndForHostileText) {
  VALIDATOR_OR_SKIP(validator);
  TempDir dir;
  std::vector<std::string> pages;
  if (const auto corpus = testing::realCorpusDirectory()) {
    pages.push_back(corpusPage(dir, *corpus));
  }
  pages.push_back(dir.at("empty.htm"));
  std::filesystem::create_directories(dir.at("nothing"));
  const auto empty = runProcess(
      {testing::wadrollBinary(), "--format", "html", "-o", pages.back(), dir.at("nothing")});
  ASSERT_EQ(empty.exitStatus, 0) << empty.errors;
  dir.write("hostile/a\"b<c>.txt",
            "Title: </script><script>alert(1)</script>\n"
            "Author: \xE2\x80\xAE"
            "evil & <b>bold</b>\n"
            "Description: <!-- a comment\n   --> ]]> \"quoted\" 'single'\n");
  pages.push_back(dir.at("hostile.htm"));
  const auto hostile =
      runProcess({testing::wadrollBinary(), dir.at("hostile"), "-o", pages.back()});
  ASSERT_EQ(hostile.exitStatus, 0) << hostile.errors;
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    const auto checked = runProcess({"/usr/bin/env", "node", validator, page});
    EXPECT_EQ(checked.exitStatus, 0) << checked.output << checked.errors;
  }
}

}  // namespace
}  // namespace wadroll

namespace wadroll {
namespace {

// What the driver saw after each action, or nothing when it could not run (the reason added
// as a test failure).
std::vector<nlohmann::json> drive(const std::string& width, const std::string& url,
                                  const std::vector<std::string>& actions) {
  std::vector<std::string> argv = {"/usr/bin/env",
                                   "node",
                                   testing::sourceDirectory() + "/tests/support/page_driver.cjs",
                                   *testing::chromiumBinary(),
                                   width,
                                   url};
  argv.insert(argv.end(), actions.begin(), actions.end());
  testing::ProcessOptions options;
  options.environment = {"NODE_PATH=" + testing::nodeModules()};
  options.timeoutSeconds = 120;
  const auto run = runProcess(argv, options);
  std::vector<nlohmann::json> seen;
  if (run.exitStatus != 0) {
    ADD_FAILURE() << "the driver failed: " << run.errors;
    return seen;
  }
  std::size_t start = 0;
  for (std::size_t end = run.output.find('\n'); end != std::string::npos;
       start = end + 1, end = run.output.find('\n', start)) {
    seen.push_back(nlohmann::json::parse(run.output.substr(start, end - start)));
  }
  EXPECT_EQ(seen.size(), actions.size());
  for (const nlohmann::json& step : seen) {
    EXPECT_EQ(step["dialogs"], 0) << "a field ran as script";
    EXPECT_EQ(step["errors"], nlohmann::json::array()) << "the page's script failed";
  }
  return seen;
}

#define DRIVER_OR_SKIP()                                                                   \
  if (!testing::chromiumBinary()) {                                                        \
    GTEST_SKIP() << "chromium is not installed (the Debian package chromium)";             \
  }                                                                                        \
  if (!std::filesystem::exists(testing::nodeModules() + "/playwright-core") ||             \
      runProcess({"/bin/sh", "-c", "command -v node"}).exitStatus != 0) {                  \
    GTEST_SKIP() << "node or playwright-core is missing (npm install --prefix build/node " \
                    "playwright-core, as .ci/run does)";                                   \
  }

std::string fileUrl(const std::string& path) {
  return "file://" + std::filesystem::canonical(path).string();
}

// A description file of the template with the given labelled values.
std::string descriptionFile(const std::vector<std::pair<std::string, std::string>>& lines) {
  std::string text;
  for (const auto& [label, value] : lines) {
    text += label + " : " + value + "\n";
  }
  return text;
}

std::vector<std::string> strings(const nlohmann::json& values) {
  std::vector<std::string> out;
  for (const auto& value : values) {
    out.push_back(value.is_null() ? "" : value.get<std::string>());
  }
  return out;
}

TEST(PageInTheBrowser, HostileTextIsShownAsTextInItsOwnField) {
  DRIVER_OR_SKIP();
  const struct {
    std::string file;  // under the collection
    std::string title;
    std::string author;
    std::string shownTitle;  // what the page shows of the title
  } cases[] = {
      {"a script.txt", "</script><script>alert(1)</script>", "<b>bold</b> & &amp;",
       "</script><script>alert(1)</script>"},
      {"img\"onerror'.txt", "<img src=x onerror=alert(1)>", "\"'><svg onload=alert(2)>",
       "<img src=x onerror=alert(1)>"},
      {"%41 #frag ?q=1;x.txt", "<!-- open comment", "]]> --> \\u0000", "<!-- open comment"},
      {"caf\xC3\xA9 [1] (2) {3}.txt",
       "\xE2\x80\xAE"
       "evil reversed",
       "\xE2\x81\xA6"
       "open isolate",
       "\xE2\x80\xAE"
       "evil reversed"},
      {"javascript:alert(3).txt", "esc\x1B[31mred", "Jo\x07", "esc\\u{1B}[31mred"},
      {"sub dir/deep & deeper/x.txt", "{{constructor}} ${1+1} `x`", "__proto__",
       "{{constructor}} ${1+1} `x`"},
      // One word longer than a phone is wide, in the title, the author and the path.
      {std::string(200, 'w') + ".txt", std::string(300, 'T'), std::string(150, 'A'),
       std::string(300, 'T')},
  };
  TempDir dir;
  for (const auto& c : cases) {
    dir.write("collection/" + c.file,
              descriptionFile({{"Title", c.title},
                               {"Author", c.author},
                               {"Description", "Text with <i>markup</i> & \"quotes\"."}}));
  }
  std::filesystem::create_directories(dir.at("site"));
  testing::ProcessOptions options;
  options.workingDirectory = dir.path();
  const auto run =
      runProcess({testing::wadrollBinary(), "collection", "-o", "site/list.htm"}, options);
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const std::vector<nlohmann::json> seen =
      drive("1400", fileUrl(dir.at("site/list.htm")), {"report"});
  ASSERT_EQ(seen.size(), 1);
  const nlohmann::json& page = seen[0];
  // On a phone the long words wrap rather than widen the page.
  const std::vector<nlohmann::json> phone =
      drive("360", fileUrl(dir.at("site/list.htm")), {"report"});
  ASSERT_EQ(phone.size(), 1);
  EXPECT_EQ(phone[0]["scrollWidth"], 360);
  EXPECT_EQ(phone[0]["wider"], nlohmann::json::array());
  EXPECT_TRUE(page["isolated"]);
  const std::vector<std::string> paths = strings(page["paths"]);
  ASSERT_EQ(paths.size(), std::size(cases));
  const std::string root = std::filesystem::canonical(dir.path()).string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto at = std::find(paths.begin(), paths.end(), "collection/" + c.file);
    ASSERT_NE(at, paths.end()) << "the path shown as it is";
    const auto i = static_cast<std::size_t>(at - paths.begin());
    EXPECT_EQ(page["titles"][i], c.shownTitle);
    const std::string author = page["authors"][i];
    EXPECT_EQ(author, c.author == "Jo\x07" ? "Jo\\u{7}" : c.author);
    EXPECT_EQ(page["descriptions"][i], "Text with <i>markup</i> & \"quotes\".");
    // The link opens the very file, however its name reads as a URL.
    const auto linked = testing::filePathOf(page["links"][i].get<std::string>());
    ASSERT_TRUE(linked.has_value()) << page["links"][i];
    EXPECT_EQ(*linked, root + "/collection/" + c.file);
    EXPECT_TRUE(std::filesystem::is_regular_file(*linked));
  }
}

// Five add-ons whose fields tell apart what each search and sort must give.
void writeShelf(const TempDir& dir) {
  dir.write("shelf/1.txt", descriptionFile({{"Title", "Castle Keep"},
                                            {"Author", "Zoe"},
                                            {"Release date", "2001-05-01"},
                                            {"Game", "Doom 2"},
                                            {"Deathmatch", "Yes"}}));
  dir.write("shelf/2.txt", descriptionFile({{"Title", "Ch\xC3\xA2teau Noir"},
                                            {"Author", "Amy"},
                                            {"Release date", "May 3, 1996"},
                                            {"Game", "Heretic"},
                                            {"Single Player", "Yes"}}));
  dir.write("shelf/3.txt", descriptionFile({{"Title", "Base Ten"},
                                            {"Author", "CASTLEMAN"},
                                            {"Release date", "12/24/99"},
                                            {"Game", "DOOM2"},
                                            {"Single Player", "Designed for"}}));
  dir.write("shelf/4.txt", descriptionFile({{"Title", "Swamp"},
                                            {"Author", "Bob"},
                                            {"Game", "Doom"},
                                            {"Description", "Not a CASTLE in sight"}}));
  dir.write("shelf/5.txt", descriptionFile({{"Title", "Moat"},
                                            {"File name", "castlewalls.wad"},
                                            {"Author", "Eve"},
                                            {"Release date", "2010"}}));
}

TEST(PageInTheBrowser, SearchFiltersAndSortsAsOneTypes) {
  DRIVER_OR_SKIP();
  TempDir dir;
  writeShelf(dir);
  const auto run = runProcess({testing::wadrollBinary(), dir.at("shelf"), "-o", dir.at("p.htm")});
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const std::vector<std::string> written = {"Castle Keep", "Ch\xC3\xA2teau Noir", "Base Ten",
                                            "Swamp", "Moat"};
  const std::vector<nlohmann::json> seen =
      drive("1400", fileUrl(dir.at("p.htm")),
            {"report", "type:castle", "click:button[data-sort=\"title\"]",
             "click:button[data-sort=\"title\"]", "clear", "type:CHATEAU", "clear",
             "click:button[data-sort=\"date\"]", "select:game=Doom II", "select:mode=SP",
             "select:game=", "select:mode=", "click:button[data-sort=\"date\"]",
             "click:button[data-sort=\"date\"]", "hash:q=ten%20base&sort=author"});
  ASSERT_EQ(seen.size(), 15);
  const auto titles = [&seen](std::size_t step) { return strings(seen[step]["titles"]); };
  using V = std::vector<std::string>;
  EXPECT_EQ(titles(0), written) << "every add-on in written order";
  EXPECT_EQ(seen[0]["count"], "5 add-ons");
  // Title, author, file name and description, case ignored.
  EXPECT_EQ(titles(1), (V{"Castle Keep", "Base Ten", "Swamp", "Moat"}));
  EXPECT_EQ(seen[1]["count"], "4 of 5 add-ons");
  EXPECT_EQ(seen[1]["hash"], "#q=castle");
  EXPECT_EQ(titles(2), (V{"Base Ten", "Castle Keep", "Moat", "Swamp"}));
  EXPECT_EQ(seen[2]["hash"], "#q=castle&sort=title");
  EXPECT_EQ(seen[2]["sortPressed"], nlohmann::json::array({"title"}));
  EXPECT_EQ(titles(3), (V{"Swamp", "Moat", "Castle Keep", "Base Ten"})) << "again: reversed";
  EXPECT_EQ(seen[3]["hash"], "#q=castle&sort=-title");
  EXPECT_EQ(titles(4).size(), 5) << "all shown again";
  // Accents ignored.
  EXPECT_EQ(titles(5), (V{"Ch\xC3\xA2teau Noir"}));
  // By date, oldest first, those without one last; 12/24/99 is 1999.
  EXPECT_EQ(titles(7), (V{"Ch\xC3\xA2teau Noir", "Base Ten", "Castle Keep", "Moat", "Swamp"}));
  EXPECT_EQ(titles(8), (V{"Base Ten", "Castle Keep"})) << "Doom 2 and DOOM2 alike";
  EXPECT_EQ(seen[8]["hash"], "#game=Doom%20II&sort=date");
  EXPECT_EQ(titles(9), (V{"Base Ten"})) << "game and play mode together";
  EXPECT_EQ(titles(11).size(), 5);
  // Reversed, those without a date stay last.
  EXPECT_EQ(titles(12), (V{"Moat", "Castle Keep", "Base Ten", "Ch\xC3\xA2teau Noir", "Swamp"}));
  EXPECT_EQ(titles(13), written) << "a third click: written order";
  // A fragment sent as a link: every word must match; sorted by author.
  EXPECT_EQ(titles(14), (V{"Base Ten"}));
}

TEST(PageInTheBrowser, WithoutScriptEveryAddOnInWrittenOrder) {
  DRIVER_OR_SKIP();
  TempDir dir;
  writeShelf(dir);
  const auto run = runProcess({testing::wadrollBinary(), dir.at("shelf"), "-o", dir.at("p.htm")});
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const std::vector<nlohmann::json> seen =
      drive("1400-noscript", fileUrl(dir.at("p.htm")), {"report"});
  ASSERT_EQ(seen.size(), 1);
  EXPECT_FALSE(seen[0]["scripted"]);
  EXPECT_EQ(strings(seen[0]["titles"]),
            (std::vector<std::string>{"Castle Keep", "Ch\xC3\xA2teau Noir", "Base Ten", "Swamp",
                                      "Moat"}));
  EXPECT_EQ(seen[0]["descriptions"][3], "Not a CASTLE in sight");
  EXPECT_EQ(seen[0]["paths"][4], dir.at("shelf/5.txt"));
  // The search needs the script, so it stays hidden.
  EXPECT_TRUE(seen[0]["searchHidden"]);
}

TEST(PageInTheBrowser, CorpusFitsAPhoneAndADesktop) {
  DRIVER_OR_SKIP();
  const auto corpus = testing::realCorpusDirectory();
  if (!corpus) {
    GTEST_SKIP() << "the real corpus is not there (../shared/corpus/real)";
  }
  TempDir dir;
  const std::string url = fileUrl(corpusPage(dir, *corpus));
  for (const int width : {360, 1920}) {
    SCOPED_TRACE(width);
    // The list as written and sorted by date, whose first entries hold the widest art.
    const std::vector<nlohmann::json> seen =
        drive(std::to_string(width), url, {"report", "hash:sort=-date", "type:map"});
    ASSERT_EQ(seen.size(), 3);
    for (const nlohmann::json& step : seen) {
      EXPECT_EQ(step["viewport"], width);
      EXPECT_EQ(step["scrollWidth"], width) << "no sideways scroll";
      EXPECT_EQ(step["wider"], nlohmann::json::array());
      EXPECT_FALSE(step["titles"].empty());
    }
    for (const auto& link : seen[0]["links"]) {
      const auto path = testing::filePathOf(link.get<std::string>());
      ASSERT_TRUE(path.has_value()) << link;
      EXPECT_TRUE(std::filesystem::is_regular_file(*path)) << *path;
    }
  }
}

}  // namespace
}  // namespace wadroll
