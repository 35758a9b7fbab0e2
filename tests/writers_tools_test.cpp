// The modern form's outputs read back by the tools people read them with: Python's json and csv
// modules, jq, and a browser. Each is skipped, saying why, where the tool is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "modern/writers/csv_records.h"
#include "modern/writers/field_names.h"
#include "modern/writers/record_writer.h"
#include "modern/writers/shown_text.h"
#include "reading/addon/read_addon.h"
#include "support/addon_records.h"
#include "support/build_paths.h"
#include "support/chromium.h"
#include "support/process.h"
#include "support/real_corpus.h"
#include "support/temp_dir.h"
#include "support/written_records.h"

namespace wadroll {
namespace {

using testing::runProcess;
using testing::TempDir;
using testing::valuesOf;
using testing::visible;
using testing::written;

// The program's path as the shell finds it on PATH, or empty.
std::string toolPath(const std::string& tool) {
  const auto found = runProcess({"/bin/sh", "-c", "command -v \"$0\"", tool});
  std::string path = found.exitStatus == 0 ? found.output : "";
  while (!path.empty() && path.back() == '\n') {
    path.pop_back();
  }
  return path;
}

// Declares `variable` as the tool's path, or skips the test without it.
#define FIND_OR_SKIP_SAYING(variable, tool, package)        \
  const std::string variable = toolPath(tool);              \
  if (variable.empty()) {                                   \
    GTEST_SKIP() << tool " is not installed (" package ")"; \
  }
#define FIND_OR_SKIP(variable, tool) FIND_OR_SKIP_SAYING(variable, tool, "the Debian package " tool)

std::vector<std::string> keys() {
  std::vector<std::string> keys;
  for (const FieldName& name : fieldNames()) {
    keys.emplace_back(name.key);
  }
  keys.insert(keys.end(), {"released", "iwad", "filename", "size", "path", "charset",
                           "maps_claimed", "levels"});
  keys.insert(keys.end(), {"archive", "archive_size", "archive_member", "archive_wads",
                           "archive_pk3s", "archive_patches", "wad", "wad_maps"});
  return keys;
}

// The column of `key` in the CSV.
std::size_t columnOf(std::string_view key) {
  const std::vector<std::string> names = keys();
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), key) - names.begin());
}

// The CSV file's rows as Python's csv module reads it, strictly (a quote out of place is an
// error rather than a guess), as JSON on standard output; without the header when asked.
testing::ProcessResult readByPythonCsv(const std::string& python, const std::string& path,
                                       bool withoutHeader = false) {
  return runProcess(
      {python, "-c",
       std::string("import csv, json, sys\n"
                   "with open(sys.argv[1], newline='', encoding='utf-8', "
                   "errors='strict') as f:\n"
                   "    rows = list(csv.reader(f, strict=True))\n") +
           (withoutHeader ? "    print(json.dumps(rows[1:]))\n" : "    print(json.dumps(rows))\n"),
       path});
}

TEST(WritersThroughTools, PythonJsonToolReadsBothJsonShapes) {
  FIND_OR_SKIP(python, "python3");
  const std::vector<AddOn> addOns = testing::hostileAddOns();
  TempDir dir;
  dir.write("list.json", written(OutputFormat::Json, addOns));
  dir.write("list.jsonl", written(OutputFormat::JsonLines, addOns));
  const auto array = runProcess({python, "-m", "json.tool", dir.at("list.json")});
  ASSERT_EQ(array.exitStatus, 0) << array.errors;
  const auto lines =
      runProcess({python, "-m", "json.tool", "--json-lines", "--compact", dir.at("list.jsonl")});
  ASSERT_EQ(lines.exitStatus, 0) << lines.errors;
  // What Python read, written out again, is what was written.
  const nlohmann::json ours = nlohmann::json::parse(dir.read("list.json"));
  EXPECT_EQ(nlohmann::json::parse(array.output), ours);
  nlohmann::json fromLines = nlohmann::json::array();
  std::size_t start = 0;
  for (std::size_t end = lines.output.find('\n'); end != std::string::npos;
       start = end + 1, end = lines.output.find('\n', start)) {
    fromLines.push_back(nlohmann::json::parse(lines.output.substr(start, end - start)));
  }
  EXPECT_EQ(fromLines, ours);
  ASSERT_EQ(ours.size(), addOns.size());
  EXPECT_EQ(ours[3]["title"],
            "\xE2\x80\xAE"
            "evil\xE2\x81\xA6 isolate");
}

TEST(WritersThroughTools, JqGivesEveryValueByteForByte) {
  FIND_OR_SKIP(jq, "jq");
  const std::vector<AddOn> addOns = testing::hostileAddOns();
  std::string expected;
  for (const AddOn& addOn : addOns) {
    for (const std::string& value : valuesOf(addOn)) {
      expected += value;
      expected += '\0';
    }
    // "maps_claimed": [] and "levels": [], "archive": null and "wad": null, these records being
    // loose files without a WAD, and "wad_maps": [].
    expected += std::string("[]\0[]\0\0\0[]\0", 11);
  }
  TempDir dir;
  dir.write("list.json", written(OutputFormat::Json, addOns));
  dir.write("list.jsonl", written(OutputFormat::JsonLines, addOns));
  // Each object's values in its own order, nulls as empty text, each ended by a NUL byte, which
  // no value can hold (the record's NUL shows as an escape in JSON, and jq gives it back raw).
  const std::string program = R"(.[] | (. // "" | tostring), "\u0000")";
  const auto fromArray = runProcess({jq, "-j", ".[] | " + program, dir.at("list.json")});
  ASSERT_EQ(fromArray.exitStatus, 0) << fromArray.errors;
  const auto fromLines = runProcess({jq, "-j", program, dir.at("list.jsonl")});
  ASSERT_EQ(fromLines.exitStatus, 0) << fromLines.errors;
  // The record's own NUL came back as it is, so the values are compared split at the NULs that
  // end them; the hostile title with a NUL inside is the third record's.
  EXPECT_EQ(visible(fromArray.output), visible(expected));
  EXPECT_EQ(visible(fromLines.output), visible(expected));

  // A field the file does not fill is null, which jq's test() refuses; `// ""` reads it as empty.
  const auto titles =
      runProcess({jq, "-r", ".[] | select(.game // \"\" | test(\"doom2\"; \"i\")) | .title",
                  dir.at("list.json")});
  EXPECT_EQ(titles.exitStatus, 0) << titles.errors;
  EXPECT_EQ(visible(titles.output), visible("carriage\rreturn\n"));
}

TEST(WritersThroughTools, PythonCsvReadsOneRowPerAddOn) {
  FIND_OR_SKIP(python, "python3");
  const std::vector<AddOn> addOns = testing::hostileAddOns();
  TempDir dir;
  dir.write("list.csv", written(OutputFormat::Csv, addOns));
  const auto read = readByPythonCsv(python, dir.at("list.csv"));
  ASSERT_EQ(read.exitStatus, 0) << read.errors;
  const nlohmann::json rows = nlohmann::json::parse(read.output);
  ASSERT_EQ(rows.size(), addOns.size() + 1);
  EXPECT_EQ(rows[0], keys());
  for (std::size_t i = 0; i < addOns.size(); ++i) {
    SCOPED_TRACE(visible(addOns[i].path));
    std::vector<std::string> values = valuesOf(addOns[i]);
    values.resize(values.size() + 10);  // no maps claimed, no levels, no archive, no WAD
    if (addOns[i].path == "maps/ctl.txt") {
      // The controls that RFC 4180 does not allow, shown as the text output shows them; the
      // tab kept.
      values[columnOf("title")] = "nul\\u{0}esc\\u{1B}[31mred\\u{7}";
      values[columnOf("email")] = "del\\u{7F} c1\\u{9B}2J tab\tend";
    }
    EXPECT_EQ(rows[i + 1], values);
  }
}

// What a spreadsheet would run comes out as text: a cell that would be a formula begins with
// ', and no control but tab, CR and LF is left in the file.
TEST(WritersThroughTools, PythonCsvReadsFormulasAsText) {
  FIND_OR_SKIP(python, "python3");
  using enum loose::Field;
  const std::vector<AddOn> addOns = {
      testing::makeAddOn("a.txt", {{Title, "=HYPERLINK(\"http://x.example/\";\"Download map\")"},
                                   {Author, "=1+1"},
                                   {Email, "@SUM(A1)"},
                                   {Credits, "+1"},
                                   {Game, "-2"},
                                   {Map, "\t=1"},
                                   {Bugs, "\r=1"}}),
      testing::makeAddOn("=b.txt", {{Title, "\x1B]8;;http://x/\x07link\x1B]8;;\x07"},
                                    {Author, "\x08\x0B\x0C\x1C\x1D\x1E\xC2\x9B"}}),
  };
  TempDir dir;
  const std::string csv = written(OutputFormat::Csv, addOns);
  for (const char c : csv) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 || c == '\t' || c == '\r' || c == '\n') << static_cast<int>(byte);
  }
  EXPECT_EQ(csv.find("\xC2\x9B"), std::string::npos);
  dir.write("list.csv", csv);
  const auto read = readByPythonCsv(python, dir.at("list.csv"), true);
  ASSERT_EQ(read.exitStatus, 0) << read.errors;
  const nlohmann::json rows = nlohmann::json::parse(read.output);
  ASSERT_EQ(rows.size(), 2);
  const auto cell = [&rows](std::size_t row, loose::Field field) {
    return rows[row][loose::indexOf(field)].get<std::string>();
  };
  EXPECT_EQ(cell(0, Title), "'=HYPERLINK(\"http://x.example/\";\"Download map\")");
  EXPECT_EQ(cell(0, Author), "'=1+1");
  EXPECT_EQ(cell(0, Email), "'@SUM(A1)");
  EXPECT_EQ(cell(0, Credits), "'+1");
  EXPECT_EQ(cell(0, Game), "'-2");
  EXPECT_EQ(cell(0, Map), "'\t=1");
  EXPECT_EQ(cell(0, Bugs), "'\r=1");
  EXPECT_EQ(rows[1][columnOf("path")], "'=b.txt");
  EXPECT_EQ(cell(1, Title), "\\u{1B}]8;;http://x/\\u{7}link\\u{1B}]8;;\\u{7}");
  EXPECT_EQ(cell(1, Author), "\\u{8}\\u{B}\\u{C}\\u{1C}\\u{1D}\\u{1E}\\u{9B}");
}

// U+0085, U+2028 and U+2029 end a line for Python's str.splitlines: the JSON lines hold them
// escaped, so each record is still one line, and each line reads back as the record.
TEST(WritersThroughTools, PythonSplitsJsonLinesOneRecordALine) {
  FIND_OR_SKIP(python, "python3");
  using enum loose::Field;
  std::vector<AddOn> addOns;
  for (const std::string_view separator : {"\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
    const std::string text = "one" + std::string(separator) + "two";
    AddOn addOn = testing::makeAddOn("maps/" + text + ".txt", {{Title, text}, {Description, text}});
    addOn.archive = {"maps/" + text + ".zip", 1, text, {text}, {}, {}};
    addOns.push_back(addOn);
  }
  TempDir dir;
  dir.write("list.jsonl", written(OutputFormat::JsonLines, addOns));
  const auto read = runProcess({python, "-c",
                                "import json, sys\n"
                                "lines = open(sys.argv[1], encoding='utf-8').read().splitlines()\n"
                                "print(json.dumps([json.loads(line) for line in lines]))\n",
                                dir.at("list.jsonl")});
  ASSERT_EQ(read.exitStatus, 0) << read.errors;
  const nlohmann::json records = nlohmann::json::parse(read.output);
  ASSERT_EQ(records.size(), addOns.size());
  for (std::size_t i = 0; i < addOns.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i]["title"], addOns[i].field(Title));
    EXPECT_EQ(records[i]["description"], addOns[i].field(Description));
    EXPECT_EQ(records[i]["path"], addOns[i].path);
    EXPECT_EQ(records[i]["archive"]["path"], addOns[i].archive.path);
    EXPECT_EQ(records[i]["archive"]["member"], addOns[i].archive.member);
    EXPECT_EQ(records[i]["archive"]["wads"][0], addOns[i].archive.wads[0]);
  }
}

TEST(WritersThroughTools, CharsetNamesArePythonCodecs) {
  FIND_OR_SKIP(python, "python3");
  std::vector<std::string> argv = {python, "-c",
                                   "import codecs, sys\n"
                                   "for name in sys.argv[1:]: codecs.lookup(name)\n"};
  for (const TextEncoding encoding :
       {TextEncoding::Utf8, TextEncoding::CodePage437, TextEncoding::Windows1252}) {
    argv.emplace_back(charsetName(encoding));
  }
  const auto looked = runProcess(argv);
  EXPECT_EQ(looked.exitStatus, 0) << looked.errors;
}

// The program's JSON, JSON lines and CSV of the real corpus, read back by json.tool, jq and
// Python's csv: every value of every add-on is what the reading of its file gives.
TEST(WritersThroughTools, RealCorpusReadsBackAsItWasRead) {
  FIND_OR_SKIP(python, "python3");
  FIND_OR_SKIP(jq, "jq");
  const auto corpus = testing::realCorpusDirectory();
  if (!corpus) {
    GTEST_SKIP() << "the real corpus is not there (../shared/corpus/real)";
  }
  // What the reading gives, by the path the program reports (relative to the corpus's parent).
  std::map<std::string, std::vector<std::string>> expected;
  for (const std::string& file : testing::realCorpusFiles(*corpus)) {
    const std::string bytes = testing::fileBytes(file);
    AddOn addOn = readAddOn(bytes);
    if (!readsAsTemplate(addOn)) {
      continue;
    }
    addOn.path =
        corpus->filename().string() + "/" + std::filesystem::path(file).filename().string();
    addOn.size = bytes.size();
    expected[addOn.path] = valuesOf(addOn);
  }
  ASSERT_GE(expected.size(), 50);
  TempDir dir;
  testing::ProcessOptions inCorpusParent;
  inCorpusParent.workingDirectory = corpus->parent_path().string();
  for (const char* name : {"list.json", "list.jsonl", "list.csv"}) {
    const auto run =
        runProcess({testing::wadrollBinary(), corpus->filename().string(), "-o", dir.at(name)},
                   inCorpusParent);
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
  }
  // The values of each row by its path; after the maps claimed and the levels, whose shapes
  // differ between the formats, come what an archive and a WAD show, empty for these loose
  // files alone in their folder (an empty list reads as "[]").
  const std::size_t recordValues = expected.begin()->second.size();
  const auto byPath = [recordValues](const nlohmann::json& rows) {
    std::map<std::string, std::vector<std::string>> values;
    for (const auto& row : rows) {
      std::vector<std::string> all = row.get<std::vector<std::string>>();
      const std::string path = all.at(recordValues - 2);
      for (std::size_t i = recordValues + 2; i < all.size(); ++i) {
        EXPECT_TRUE(all[i].empty() || all[i] == "[]") << "value " << i << " of " << path;
      }
      all.resize(std::min(all.size(), recordValues));
      values[path] = std::move(all);
    }
    return values;
  };
  // json.tool's reading, written out again, as a table of the values in the keys' order.
  const auto tool = runProcess(
      {python, "-c",
       "import json, subprocess, sys\n"
       "text = subprocess.run([sys.executable, '-m', 'json.tool', sys.argv[1]],"
       " check=True, capture_output=True).stdout\n"
       "rows = [[('' if v is None else str(v)) for v in o.values()] for o in json.loads(text)]\n"
       "print(json.dumps(rows))\n",
       dir.at("list.json")});
  ASSERT_EQ(tool.exitStatus, 0) << tool.errors;
  EXPECT_EQ(byPath(nlohmann::json::parse(tool.output)), expected) << "python3 -m json.tool";
  // jq: each object's values as text, as an array per add-on, for both JSON shapes.
  for (const auto& [file, program] : {std::pair{"list.json", ".[] | [.[] | . // \"\" | tostring]"},
                                      std::pair{"list.jsonl", "[.[] | . // \"\" | tostring]"}}) {
    SCOPED_TRACE(file);
    const auto read = runProcess({jq, "-c", program, dir.at(file)});
    ASSERT_EQ(read.exitStatus, 0) << read.errors;
    nlohmann::json rows = nlohmann::json::array();
    std::size_t start = 0;
    for (std::size_t end = read.output.find('\n'); end != std::string::npos;
         start = end + 1, end = read.output.find('\n', start)) {
      rows.push_back(nlohmann::json::parse(read.output.substr(start, end - start)));
    }
    EXPECT_EQ(byPath(rows), expected) << "jq";
  }
  const auto csvRows =
      runProcess({python, "-c",
                  "import csv, json, sys\n"
                  "with open(sys.argv[1], newline='', encoding='utf-8', errors='strict') as f:\n"
                  "    print(json.dumps(list(csv.reader(f, strict=True))[1:]))\n",
                  dir.at("list.csv")});
  ASSERT_EQ(csvRows.exitStatus, 0) << csvRows.errors;
  // The CSV's cells are the values as a spreadsheet may read them: a would-be formula marked,
  // controls shown.
  std::map<std::string, std::vector<std::string>> expectedCells = expected;
  for (auto& [path, values] : expectedCells) {
    for (std::string& value : values) {
      value = csvCellText(value);
    }
  }
  EXPECT_EQ(byPath(nlohmann::json::parse(csvRows.output)), expectedCells) << "Python's csv";
}

// The page as Chromium parses it: every hostile text is text where it was put, and every link
// opens the description file it names, however odd its name.
TEST(WritersThroughTools, BrowserShowsHostileTextAsTextAndLinksFindTheFiles) {
  const std::optional<std::string> chromium = testing::chromiumBinary();
  if (!chromium) {
    GTEST_SKIP() << "chromium is not installed (the Debian package chromium)";
  }
  const std::vector<AddOn> addOns = testing::hostileAddOns();
  TempDir dir;
  for (const AddOn& addOn : addOns) {
    dir.write("collection/" + addOn.path, "Title: x\n");
  }
  dir.write("pages/list.htm", written(OutputFormat::Html, addOns, {"../collection/"}));
  const std::string root = std::filesystem::canonical(dir.path()).string();
  const testing::BrowsedPage page =
      testing::browse(*chromium, "file://" + root + "/pages/list.htm");
  ASSERT_TRUE(page.loaded) << page.report;
  // The page's own two scripts (its keys and its code) and no other; the records' data was
  // read and taken out of the document.
  std::size_t scripts = 0;
  for (std::size_t at = page.dom.find("<script"); at != std::string::npos;
       at = page.dom.find("<script", at + 1)) {
    ++scripts;
  }
  EXPECT_EQ(scripts, 2);
  EXPECT_EQ(page.dom.find("<b>"), std::string::npos);
  // The rows as drawn; the cards they open (descriptions, paths, file names) are looked at by
  // tests/page_end_to_end_test.cpp, which opens them.
  const std::string text = testing::visibleText(page.dom);
  for (const char* shown : {"</script><script>alert(1)</script>", "O'Brien, \"Doc\"",
                            "He said \"hi\", then left", "nul\\u{0}esc\\u{1B}[31mred\\u{7}",
                            "carriage\\u{D}return", "maps/only path, nothing else.txt"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\nin: " << text;
  }
  // Each row written for readers without script links its title to the description file (the
  // script's cards link the same targets; tests/page_end_to_end_test.cpp follows them there).
  const std::vector<std::string> links = testing::linkTargets(dir.read("pages/list.htm"));
  ASSERT_EQ(links.size(), addOns.size());
  for (std::size_t i = 0; i < links.size(); ++i) {
    SCOPED_TRACE(links[i]);
    const auto path = testing::filePathOf("file://" + root + "/pages/" + links[i]);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(visible(std::filesystem::path(*path).lexically_normal().string()),
              visible(root + "/collection/" + addOns[i].path));
  }
}

// The page of hostile records is valid HTML to a validator that knows the content models, not
// only the parser's rules.
TEST(WritersThroughTools, PageIsValidHtml) {
  std::string validator = testing::nodeTool("html-validate");
  if (validator.empty()) {
    validator = toolPath("html-validate");
  }
  if (validator.empty()) {
    GTEST_SKIP() << "html-validate is not installed (npm install --prefix build/node "
                    "html-validate, as .ci/run does)";
  }
  TempDir dir;
  dir.write(".htmlvalidate.json", R"({"root": true, "extends": ["html-validate:recommended"]})");
  dir.write("list.htm", written(OutputFormat::Html, testing::hostileAddOns()));
  dir.write("empty.htm", written(OutputFormat::Html, {}));
  testing::ProcessOptions options;
  options.workingDirectory = dir.path();
  const auto checked = runProcess({validator, "list.htm", "empty.htm"}, options);
  EXPECT_EQ(checked.exitStatus, 0) << checked.output << checked.errors;
}

}  // namespace
}  // namespace wadroll
