/*
 * Checks the format lookups against tables of names, each row giving the format expected or none.
 * The name lookup, the file name lookup and the plain ending lookup have a table each, and the
 * last two differ in how they take folders and hidden files.
 */
#include "modern/writers/output_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wadroll {
namespace {

using enum OutputFormat;

// A name must match whole but for letter case: "json " fails by its blank, and "txt" and "htm" are
// endings without their dot, not names.
TEST(OutputFormat, ByName) {
  const struct {
    const char* name;
    std::optional<OutputFormat> format;
  } cases[] = {
      {"text", Text},     {"html", Html},          {"json", Json},        {"jsonl", JsonLines},
      {"csv", Csv},       {"JSON", Json},          {"Html", Html},        {"txt", std::nullopt},
      {"", std::nullopt}, {"json ", std::nullopt}, {"htm", std::nullopt}, {"ndjson", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatNamed(c.name), c.format);
  }
  // nameOf and formatNamed must undo each other. A new format has to be added to this list by
  // hand.
  for (const OutputFormat format : {Text, Html, Json, JsonLines, Csv}) {
    EXPECT_EQ(formatNamed(nameOf(format)), format);
    EXPECT_NE(std::string(formatNames()).find(nameOf(format)), std::string::npos);
  }
}

// The last dot of the last part decides: "archive.tar.json" is Json, while "list.txt.bak" is none.
TEST(OutputFormat, ByFileNameEnding) {
  const struct {
    const char* fileName;
    std::optional<OutputFormat> format;
  } cases[] = {
      {"wads.txt", Text},
      {"WADS.TXT", Text},
      {"doom.htm", Html},
      {"doom.HTML", Html},
      {"out/list.json", Json},
      {"list.jsonl", JsonLines},
      {"list.Csv", Csv},
      {"C:\\lists\\doom.htm", Html},
      {"archive.tar.json", Json},
      {"list.txt.bak", std::nullopt},
      {"list", std::nullopt},
      {"list.", std::nullopt},
      {"list.xml", std::nullopt},
      {"list.tsv", std::nullopt},
      {".json", std::nullopt},  // a hidden file without an ending
      {"dir.json/list", std::nullopt},
      {"dir.csv\\list", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    // The trace names the row in a failure, as the message would otherwise show just the two
    // formats.
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(formatForFileName(c.fileName), c.format);
  }
}

// The command line's own reading: what a whole path ends in, a hidden file's name and the
// ending alone included.
TEST(OutputFormat, ByTheEndingAPathEndsIn) {
  // "dir/.csv" is Csv here, where formatForFileName would cut it to ".csv" and find no ending.
  const struct {
    const char* name;
    std::optional<OutputFormat> format;
  } cases[] = {
      {"OUT.HTM", Html},
      {".htm", Html},
      {".JSONL", JsonLines},
      {"dir/.csv", Csv},
      {"dir.json/x", std::nullopt},
      {"keep.txt.zip", std::nullopt},
      {"htm", std::nullopt},
      {".", std::nullopt},
      {"", std::nullopt},
      {"list.tar.txt", Text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatEndingIn(c.name), c.format);
  }
}

}  // namespace
}  // namespace wadroll
