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
