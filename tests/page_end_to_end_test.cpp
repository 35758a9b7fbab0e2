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
      drive("1400", fileUrl(dir.at("site/list.htm")), {"open:all"});
  ASSERT_EQ(seen.size(), 1);
  const nlohmann::json& page = seen[0];
  EXPECT_EQ(page["opened"], std::size(cases)) << "a click opens each row's card";
  // On a phone the long words are cut short in the rows and wrap in the cards rather than
  // widen the page.
  const std::vector<nlohmann::json> phone =
      drive("360", fileUrl(dir.at("site/list.htm")), {"report", "open:all"});
  ASSERT_EQ(phone.size(), 2);
  for (const nlohmann::json& step : phone) {
    EXPECT_EQ(step["scrollWidth"], 360);
    EXPECT_EQ(step["wider"], nlohmann::json::array());
  }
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
            {"report", "type:castle", "select:sort=title", "select:sort=-title", "clear",
             "type:CHATEAU", "clear", "select:sort=date", "select:game=Doom II",
             "select:mode=SP", "select:game=", "select:mode=", "select:sort=-date",
             "select:sort=", "hash:q=ten%20base&sort=author"});
  ASSERT_EQ(seen.size(), 15);
  const auto titles = [&seen](std::size_t step) { return strings(seen[step]["titles"]); };
  using V = std::vector<std::string>;
  EXPECT_EQ(titles(0), written) << "every add-on in written order";
  EXPECT_EQ(seen[0]["count"], "1\xE2\x80\x93" "5 of 5 add-ons");
  EXPECT_EQ(seen[0]["sort"], "Order found");
  // Title, author, file name and description, case ignored.
  EXPECT_EQ(titles(1), (V{"Castle Keep", "Base Ten", "Swamp", "Moat"}));
  EXPECT_EQ(seen[1]["count"], "1\xE2\x80\x93" "4 of 4 matching, of 5 add-ons");
  EXPECT_EQ(seen[1]["hash"], "#q=castle");
  EXPECT_EQ(titles(2), (V{"Base Ten", "Castle Keep", "Moat", "Swamp"}));
  EXPECT_EQ(seen[2]["hash"], "#q=castle&sort=title");
  EXPECT_EQ(seen[2]["sort"], "Title A\xE2\x80\x93Z");
  EXPECT_EQ(titles(3), (V{"Swamp", "Moat", "Castle Keep", "Base Ten"}));
  EXPECT_EQ(seen[3]["hash"], "#q=castle&sort=-title");
  EXPECT_EQ(seen[3]["sort"], "Title Z\xE2\x80\x93" "A");
  EXPECT_EQ(titles(4).size(), 5) << "all shown again";
  // Accents ignored.
  EXPECT_EQ(titles(5), (V{"Ch\xC3\xA2teau Noir"}));
  // Oldest first, those without a date last; 12/24/99 is 1999.
  EXPECT_EQ(titles(7), (V{"Ch\xC3\xA2teau Noir", "Base Ten", "Castle Keep", "Moat", "Swamp"}));
  EXPECT_EQ(seen[7]["sort"], "Oldest first");
  EXPECT_EQ(titles(8), (V{"Base Ten", "Castle Keep"})) << "Doom 2 and DOOM2 alike";
  EXPECT_EQ(seen[8]["hash"], "#game=Doom%20II&sort=date");
  EXPECT_EQ(titles(9), (V{"Base Ten"})) << "game and play mode together";
  EXPECT_EQ(titles(11).size(), 5);
  // Newest first, those without a date still last.
  EXPECT_EQ(titles(12), (V{"Moat", "Castle Keep", "Base Ten", "Ch\xC3\xA2teau Noir", "Swamp"}));
  EXPECT_EQ(seen[12]["sort"], "Newest first");
  EXPECT_EQ(titles(13), written) << "the order found";
  // A fragment sent as a link: every word must match, in any order; sorted by author.
  EXPECT_EQ(titles(14), (V{"Base Ten"}));
  EXPECT_EQ(seen[14]["sort"], "Author A\xE2\x80\x93Z");
}

TEST(PageInTheBrowser, SearchReadsEveryFieldFoldedAndByPhrase) {
  DRIVER_OR_SKIP();
  TempDir dir;
  dir.write("c/1.txt", descriptionFile({{"Title", "D\xC3\xA6mon Keep"},
                                        {"Map #", "E1M1"},
                                        {"Editor(s) used", "Mapster32"},
                                        {"Description", "A hidden\ncrypt below."}}));
  dir.write("c/2.txt", descriptionFile({{"Title", "Daemon Gate"},
                                        {"Additional Credits to", "Stra\xC3\x9F" "e crew"},
                                        {"Tested with", "GZDoom 4.11"},
                                        {"Description", "The crypt is hidden well."}}));
  dir.write("c/3.txt", descriptionFile({{"Title", "Plain"},
                                        {"Engine(s) needed", "Boom"},
                                        {"Author", "Ole \xC3\x98stergaard"}}));
  const auto run = runProcess({testing::wadrollBinary(), dir.at("c"), "-o", dir.at("p.htm")});
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const struct {
    std::string query;
    std::vector<std::string> titles;
  } cases[] = {
      {"e1m1", {"D\xC3\xA6mon Keep"}},                 // a map
      {"MAPSTER32", {"D\xC3\xA6mon Keep"}},            // an editor
      {"strasse", {"Daemon Gate"}},                    // credits, ß folded
      {"gzdoom", {"Daemon Gate"}},                     // tested with
      {"boom", {"Plain"}},                             // the engine
      {"ostergaard", {"Plain"}},                       // Ø folded
      {"daemon", {"D\xC3\xA6mon Keep", "Daemon Gate"}},  // æ as ae
      {"d\xC3\xA6mon", {"D\xC3\xA6mon Keep", "Daemon Gate"}},
      {"crypt hidden", {"D\xC3\xA6mon Keep", "Daemon Gate"}},  // words in any order
      {"\"hidden crypt\"", {"D\xC3\xA6mon Keep"}},     // a phrase, across a line break
      {"\"crypt is\" keep", {}},
  };
  std::vector<std::string> actions;
  for (const auto& c : cases) {
    actions.push_back("type:" + c.query);
    actions.push_back("clear");
  }
  actions.push_back("type:nothing like it");
  actions.push_back("click:.none button");
  const std::vector<nlohmann::json> seen = drive("1400", fileUrl(dir.at("p.htm")), actions);
  ASSERT_EQ(seen.size(), actions.size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(strings(seen[2 * i]["titles"]), cases[i].titles) << cases[i].query;
  }
  const nlohmann::json& none = seen[seen.size() - 2];
  EXPECT_EQ(none["note"], "No add-on matches \xE2\x80\x9Cnothing like it\xE2\x80\x9D Clear")
      << "said, with a way back";
  EXPECT_EQ(none["count"], "0 of 3 add-ons");
  EXPECT_EQ(seen.back()["titles"].size(), 3) << "Clear shows every add-on again";
  EXPECT_EQ(seen.back()["hash"], "");
}

// `count` add-ons named "Add-on 1" to "Add-on <count>", in a folder named "My WADs".
void writeMany(const TempDir& dir, int count) {
  for (int i = 1; i <= count; ++i) {
    dir.write("My WADs/" + std::to_string(10000 + i) + ".txt",
              descriptionFile({{"Title", "Add-on " + std::to_string(i)},
                               {"Author", "Someone"},
                               {"Release date", "2001-01-01"},
                               {"Game", "Doom 2"},
                               {"Single Player", "Yes"}}));
  }
}

TEST(PageInTheBrowser, WithoutScriptTheFirstPageAndNoDeadControls) {
  DRIVER_OR_SKIP();
  TempDir dir;
  writeMany(dir, 120);
  testing::ProcessOptions options;
  options.workingDirectory = dir.path();
  const auto run = runProcess({testing::wadrollBinary(), "My WADs", "-o", "p.htm"}, options);
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const std::vector<nlohmann::json> seen =
      drive("1400-noscript", fileUrl(dir.at("p.htm")), {"report"});
  ASSERT_EQ(seen.size(), 1);
  EXPECT_FALSE(seen[0]["scripted"]);
  const std::vector<std::string> titles = strings(seen[0]["titles"]);
  ASSERT_EQ(titles.size(), 50) << "the first page";
  EXPECT_EQ(titles.front(), "Add-on 1");
  EXPECT_EQ(titles.back(), "Add-on 50");
  EXPECT_EQ(seen[0]["note"],
            "These are the first 50; the page needs script to show the other 70, and to search "
            "and sort them.");
  // A title opens the description file.
  const auto linked = testing::filePathOf(seen[0]["links"][0].get<std::string>());
  ASSERT_TRUE(linked.has_value());
  EXPECT_TRUE(std::filesystem::is_regular_file(*linked)) << *linked;
  // Search, filters, sorts and pages need the script: none is shown.
  EXPECT_EQ(seen[0]["controls"], nlohmann::json::array());
  EXPECT_EQ(seen[0]["footer"], "120 add-ons");
}

TEST(PageInTheBrowser, ACompactListFillsTheScreen) {
  DRIVER_OR_SKIP();
  TempDir dir;
  writeMany(dir, 60);
  const auto run = runProcess({testing::wadrollBinary(), dir.at("My WADs"), "-o", dir.at("p.htm")});
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const struct {
    std::string screen;
    int rows;  // at least this many add-ons wholly in view
  } screens[] = {{"1400x900", 20}, {"360x740", 6}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.screen);
    const std::vector<nlohmann::json> seen =
        drive(screen.screen, fileUrl(dir.at("p.htm")), {"report", "open:1", "key:Enter", "key:Enter"});
    ASSERT_EQ(seen.size(), 4);
    EXPECT_GE(seen[0]["rowsInView"], screen.rows);
    EXPECT_EQ(seen[0]["opened"], 0) << "rows, not cards";
    EXPECT_EQ(seen[0]["title"], "My WADs") << "named after the collection's folder";
    EXPECT_EQ(seen[0]["heading"], "My WADs");
    EXPECT_EQ(seen[1]["opened"], 1);
    EXPECT_EQ(seen[1]["expanded"][1], "true");
    EXPECT_EQ(seen[1]["descriptions"][1], nullptr);
    EXPECT_EQ(seen[1]["scrollWidth"], seen[1]["viewport"]);
    // Enter on the focused title closes the card and opens it again.
    EXPECT_EQ(seen[2]["opened"], 0);
    EXPECT_EQ(seen[2]["focused"], "Add-on 2");
    EXPECT_EQ(seen[3]["opened"], 1);
  }
}

// Going back through the list with Shift+Tab from its end, each control focused shows its
// ring and is scrolled clear of the sticky header.
TEST(PageInTheBrowser, FocusIsShownAndNeverUnderTheHeader) {
  DRIVER_OR_SKIP();
  TempDir dir;
  writeMany(dir, 60);
  const auto run = runProcess({testing::wadrollBinary(), dir.at("My WADs"), "-o", dir.at("p.htm")});
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  std::vector<std::string> actions = {"click:footer"};
  for (int i = 0; i < 30; ++i) {
    actions.push_back("key:Shift+Tab");
  }
  const std::vector<nlohmann::json> seen = drive("1400x900", fileUrl(dir.at("p.htm")), actions);
  ASSERT_EQ(seen.size(), actions.size());
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i]["focusInView"], true) << "Shift+Tab " << i << " on " << seen[i]["focused"];
  }
}

TEST(PageInTheBrowser, PagesFragmentsAndHistory) {
  DRIVER_OR_SKIP();
  TempDir dir;
  writeMany(dir, 120);
  testing::ProcessOptions options;
  options.workingDirectory = dir.path();
  const auto run = runProcess({testing::wadrollBinary(), "My WADs", "-o", "p.htm"}, options);
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const std::vector<nlohmann::json> seen = drive(
      "1400x900", fileUrl(dir.at("p.htm")),
      {"report", "click:button[data-page=next]", "click:button[data-page=last]", "back", "back",
       "forward", "click:.pager:last-of-type button[data-page=first]", "hash:page=2&sort=-title",
       "select:sort=title", "hash:id=My%20WADs%2F10077.txt", "click:.card .links a[href^='#id']",
       "back", "type:add-on 11"});
  ASSERT_EQ(seen.size(), 13);
  const auto first = [&seen](std::size_t step) { return seen[step]["titles"][0]; };
  EXPECT_EQ(seen[0]["count"], "1\xE2\x80\x93" "50 of 120 add-ons");
  EXPECT_EQ(seen[1]["count"], "51\xE2\x80\x93" "100 of 120 add-ons");
  EXPECT_EQ(seen[1]["hash"], "#page=2");
  EXPECT_EQ(first(1), "Add-on 51");
  EXPECT_EQ(seen[2]["count"], "101\xE2\x80\x93" "120 of 120 add-ons");
  EXPECT_EQ(seen[2]["hash"], "#page=3");
  EXPECT_EQ(seen[2]["titles"].size(), 20);
  // Back and Forward step through the pages.
  EXPECT_EQ(seen[3]["hash"], "#page=2");
  EXPECT_EQ(first(3), "Add-on 51");
  EXPECT_EQ(seen[4]["hash"], "");
  EXPECT_EQ(first(4), "Add-on 1");
  EXPECT_EQ(seen[5]["hash"], "#page=2");
  // The pager below the list: the view goes back to the top.
  EXPECT_EQ(first(6), "Add-on 1");
  EXPECT_EQ(seen[6]["scrollY"], 0);
  // A page of a sorted list from a link; sorting again starts at the first page.
  EXPECT_EQ(first(7), "Add-on 53") << "the 51st by title, Z to A";
  EXPECT_EQ(seen[8]["hash"], "#sort=title");
  EXPECT_EQ(first(8), "Add-on 1");
  EXPECT_EQ(seen[8]["scrollY"], 0);
  // A link to one add-on opens its page and its card.
  EXPECT_EQ(seen[9]["count"], "51\xE2\x80\x93" "100 of 120 add-ons");
  EXPECT_EQ(seen[9]["opened"], 1);
  EXPECT_EQ(seen[9]["focused"], "Add-on 77");
  EXPECT_EQ(seen[10]["hash"], "#id=My%20WADs%2F10077.txt");
  EXPECT_EQ(seen[11]["hash"], "#sort=title");
  EXPECT_EQ(seen[11]["opened"], 0);
  EXPECT_EQ(seen[12]["count"], "1\xE2\x80\x93" "11 of 11 matching, of 120 add-ons");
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
    // The list as written with every card of the first page open, and sorted by date.
    const std::vector<nlohmann::json> seen =
        drive(std::to_string(width), url, {"open:all", "hash:sort=-date", "type:map"});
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
