#include "app/command_form.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace wadroll {
namespace {

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    words.push_back(word);
  }
  return words;
}

TEST(CommandForm, TheFormEachCommandLineIsReadIn) {
  const std::set<std::string> folders = {"doom", "/srv/wads", "C:\\DOOM"};
  const auto isFolder = [&](const std::string& path) { return folders.contains(path); };
  // Archives, WADs and description files, as their bytes tell them.
  const std::set<std::string> addOnFiles = {"sunlust.zip", "valiant.zip", "a.txt", "b.txt",
                                            "KEEP.WAD"};
  const auto isCollectionFile = [&](const std::string& path) {
    return addOnFiles.contains(path);
  };
  using enum CommandForm;
  const struct {
    const char* line;
    CommandForm form;
  } cases[] = {
      {"", Classic},
      {"WADS.LST OUT.TXT", Classic},
      {"WADS.LST OUT.HTM /TIDY /UTF8", Classic},
      {"WADS.LST LINT.TXT /LINT", Classic},
      {"WADS.LST OUT.TXT -HTM", Classic},  // a mistyped switch is passed over, as ever
      {"@WADS.LST OUT.TXT", Classic},      // '@' is a legal first letter of a DOS name
      {"WADS.LST doom", Classic},          // a folder that is not the first word
      {"WADS.LST valiant.zip", Classic},   // the output's care is the classic form's own
      {"MISSING.ZIP valiant.zip", Classic},
      {"--help", Classic},
      {"-h", Classic},
      {"/?", Classic},
      {"--version", Classic},
      {"/C98", Classic},
      {"doom", Modern},
      {"doom OUT.HTM", Modern},
      {"/srv/wads -o wads.htm", Modern},
      {"C:\\DOOM", Modern},
      {"sunlust.zip", Modern},
      {"sunlust.zip valiant.zip", Modern},
      {"a.txt b.txt", Modern},
      {"KEEP.WAD OUT.TXT /HTM", Modern},
      {"@WADS.LST -o OUT.TXT", Modern},
      {"@wads.lst --sort title", Modern},
      {"WADS.LST OUT.TXT --tidy", Modern},  // to be refused as an unknown option, not ignored
      {"maps/keep.txt -", Modern},
      {"keep.txt -v", Modern},
      {"--help doom", Modern},
      {"--version --verbose", Modern},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(commandFormOf(wordsOf(c.line), isFolder, isCollectionFile), c.form);
  }
}

}  // namespace
}  // namespace wadroll
