/*
 * Feeds command lines to parseModernCommand and checks the kind, the request and the text that
 * come back. The folder check is a lambda, so no folder has to exist and the rule that spots a
 * misplaced output name can be steered by the words alone. Lines without special arguments go
 * through wordsOf and parsed; arguments that are empty or hold blanks are given as vectors
 * instead.
 */
#include "app/modern_options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "app/usage.h"

namespace wadroll {
namespace {

using Kind = ModernCommand::Kind;

// Splits at white space and knows no quotes, so it can make neither an empty argument nor one with
// a blank inside.
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    words.push_back(word);
  }
  return words;
}

ModernCommand parsed(const std::string& line) {
  // Just the exact name "doom" is a folder here; "~/doom" is not, and it is not expanded either.
  return parseModernCommand(wordsOf(line), [](const std::string& path) { return path == "doom"; });
}

TEST(ModernOptions, ReadsPathsOutputFormatSortVerboseAndMapsInArchives) {
  const ModernCommand command =
      parsed("~/doom @wads.lst maps/keep.txt -o doom.htm --format JSON --sort Title -v "
             "--maps-in-archives");
  ASSERT_EQ(command.kind, Kind::Run) << command.text;
  const CatalogueRequest& request = command.request;
  EXPECT_EQ(request.paths, (std::vector<std::string>{"~/doom", "@wads.lst", "maps/keep.txt"}));
  EXPECT_EQ(request.output, "doom.htm");
  // The format was typed as JSON: the option's validator folds the value to lower case before it
  // is stored. sortKeyNamed relies on the same folding to find Title among its lower-case keys.
  EXPECT_EQ(request.format, "json");
  EXPECT_EQ(request.sort, SortKey::Title);
  EXPECT_TRUE(request.verbose);
  EXPECT_TRUE(request.mapsInArchives);

  // A value joined on with '=' is kept as "-", where a separate "-" among the paths would be
  // refused. Without --sort the sort name stays empty, which sortKeyNamed turns into Found.
  const ModernCommand plain = parsed("doom --output=- ");
  ASSERT_EQ(plain.kind, Kind::Run) << plain.text;
  EXPECT_EQ(plain.request.output, "-");
  EXPECT_EQ(plain.request.sort, SortKey::Found);
  EXPECT_FALSE(plain.request.verbose);
  EXPECT_FALSE(plain.request.mapsInArchives);
}

TEST(ModernOptions, PathsKeepBlanksAndAnyBytes) {
  // The brackets, the comma and the plus sign must not be taken as syntax, and FF FE is not valid
  // UTF-8; each argument has to arrive as one path, byte for byte.
  const std::vector<std::string> arguments = {"my doom/", "caf\xC3\xA9 [v1.2], +x.txt",
                                              "\xFF\xFE.txt", "-o", "out put.txt"};
  // Every name counts as a folder here, which changes nothing: with -o given, the check for a
  // misplaced output name is skipped.
  const ModernCommand command = parseModernCommand(arguments, [](const std::string&) { return true; });
  ASSERT_EQ(command.kind, Kind::Run) << command.text;
  EXPECT_EQ(command.request.paths,
            (std::vector<std::string>{arguments[0], arguments[1], arguments[2]}));
  EXPECT_EQ(command.request.output, "out put.txt");
}

TEST(ModernOptions, MistakesAreOneLineWithAHint) {
  // The hints about -o come from two rules. OUT.TXT is refused because there are exactly two paths
  // and the first is a folder; list.json is refused even as the fourth path, because its ending is
  // not plain text's. A lone "-" is turned down before either rule is tried.
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"doom --tidy", "wadroll: unknown option '--tidy'; see 'wadroll --help'"},
      {"doom -x -o out.txt", "wadroll: unknown option '-x'; see 'wadroll --help'"},
      {"doom -o", "wadroll: option '-o' needs a value; see 'wadroll --help'"},
      {"doom --sort", "wadroll: option '--sort' needs a value; see 'wadroll --help'"},
      {"-o out.txt",
       "wadroll: no PATH given: name a folder, a description file or an @LIST; see 'wadroll "
       "--help'"},
      {"doom OUT.HTM",
       "wadroll: 'OUT.HTM' looks like the output: write it with -o 'OUT.HTM'; see 'wadroll "
       "--help'"},
      {"doom OUT.TXT",
       "wadroll: 'OUT.TXT' looks like the output: write it with -o 'OUT.TXT'; see 'wadroll "
       "--help'"},
      {"doom .htm",
       "wadroll: '.htm' looks like the output: write it with -o '.htm'; see 'wadroll --help'"},
      {"keep.txt mines.txt doom list.json",
       "wadroll: 'list.json' looks like the output: write it with -o 'list.json'; see 'wadroll "
       "--help'"},
      {"doom -",
       "wadroll: '-' names no path: standard input is not read; list the paths in a file and "
       "give it as @LIST; see 'wadroll --help'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ModernCommand command = parsed(c.line);
    EXPECT_EQ(command.kind, Kind::Error);
    EXPECT_EQ(command.text, c.error);
  }
}

// A value outside its set is named as typed, with the values there are, and nothing else: no
// table of the program's own, no number standing for a key.
TEST(ModernOptions, AValueOutsideItsSetNamesTheSet) {
  const std::string sortKeys = "' is not one of path, title, author, date; see 'wadroll --help'";
  const std::string formats =
      "' is not one of text, html, json, jsonl, csv; see 'wadroll --help'";
  // HTM and txt are endings of file names, not names of formats, and the digits must not pass as
  // the number of an enumerator. The message is built from the value before folding, so HTM is
  // shown in capitals. The empty value needs a vector, since wordsOf would drop it.
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"doom", "--sort", "titel"}, "wadroll: --sort: 'titel" + sortKeys},
      {{"doom", "--sort", "size"}, "wadroll: --sort: 'size" + sortKeys},
      {{"doom", "--sort", "3"}, "wadroll: --sort: '3" + sortKeys},
      {{"doom", "--sort", ""}, "wadroll: --sort: '" + sortKeys},
      {{"doom", "--sort=title,author"}, "wadroll: --sort: 'title,author" + sortKeys},
      {{"doom", "--format", "pdf"}, "wadroll: --format: 'pdf" + formats},
      {{"doom", "--format", "HTM"}, "wadroll: --format: 'HTM" + formats},
      {{"doom", "--format", "txt"}, "wadroll: --format: 'txt" + formats},
      {{"doom", "--format", "2"}, "wadroll: --format: '2" + formats},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const ModernCommand command =
        parseModernCommand(c.arguments, [](const std::string& path) { return path == "doom"; });
    EXPECT_EQ(command.kind, Kind::Error);
    EXPECT_EQ(command.text, c.error);
  }
  // Every key of each set is taken, in any letter case.
  const struct {
    const char* value;
    SortKey key;
  } keys[] = {{"path", SortKey::Path}, {"TITLE", SortKey::Title}, {"Author", SortKey::Author},
              {"date", SortKey::Date}};
  for (const auto& k : keys) {
    const ModernCommand command = parsed(std::string("doom --sort ") + k.value);
    ASSERT_EQ(command.kind, Kind::Run) << command.text;
    EXPECT_EQ(command.request.sort, k.key) << k.value;
  }
  for (const char* format : {"text", "HTML", "json", "JsonL", "csv"}) {
    const ModernCommand command = parsed(std::string("doom --format ") + format);
    ASSERT_EQ(command.kind, Kind::Run) << command.text;
    // The request holds the folded name, so the expected value is folded in the same way: JsonL
    // has to come back as jsonl.
    std::string folded(format);
    for (char& c : folded) {
      // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
      // first.
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(command.request.format, folded);
  }
}

TEST(ModernOptions, ATextFileIsADescriptionFileWhereverElseItStands) {
  // Each line escapes the refusal on its own ground: the last path is a folder, there are three
  // paths and the ending is plain text's, the last path is a folder again, and -o is given
  // although "doom x.txt" alone would have the refused shape.
  for (const char* line : {"keep.txt doom", "doom keep.txt mines.txt", "doom doom", "doom -v x.txt -o -"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(parsed(line).kind, Kind::Run) << parsed(line).text;
  }
}

TEST(ModernOptions, HelpAndVersion) {
  // Help wins over a line that could have run: the PATH before it is parsed but the request comes
  // back empty.
  const ModernCommand help = parsed("doom --help");
  EXPECT_EQ(help.kind, Kind::Help);
  // The same screen as the classic form's --help, which leads with the modern form.
  EXPECT_EQ(help.text, helpText());
  EXPECT_TRUE(help.text.starts_with("wadroll lists Doom add-ons from their description files:\n"
                                    "  wadroll [OPTIONS] PATH... [-o OUTPUT]\n"))
      << help.text;
  EXPECT_NE(help.text.find("--output"), std::string::npos) << help.text;
  // Every line fits a screen of 80 columns without touching its last one, where some consoles
  // wrap at once and show an empty line after it.
  for (std::size_t start = 0, end = help.text.find('\n'); end != std::string::npos;
       start = end + 1, end = help.text.find('\n', start)) {
    // end is the position of the LF, so the difference is the line's length in bytes without it.
    // Text after the last LF would not be measured.
    EXPECT_LE(end - start, 79U) << help.text.substr(start, end - start);
  }
  // PATH is required, yet its absence is no error here: the request for the version is answered
  // first.
  const ModernCommand version = parsed("--version --verbose");
  EXPECT_EQ(version.kind, Kind::Version);
  EXPECT_TRUE(version.text.starts_with("wadroll 1.") && version.text.ends_with("\n")) << version.text;
}

}  // namespace
}  // namespace wadroll
