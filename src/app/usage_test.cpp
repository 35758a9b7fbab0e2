/*
 * Pins down the help text in two ways. The first test feeds small cases to wrapped() and compares
 * the exact lines. The second searches the finished helpText() for passages that name archive
 * endings and output formats.
 */
#include "app/usage.h"

#include <gtest/gtest.h>

#include <string>

namespace wadroll {
namespace {

TEST(Usage, WrapsWordsUnderTheLeadWithinTheWidth) {
  const std::string fills(kHelpWidth - 8, 'x');  // with a 6-column lead and "a ", line 1 is full
  // One column more than a line may hold, so no break can make it fit: it is expected whole on a
  // line of its own.
  const std::string tooLong(kHelpWidth + 1, 'y');
  const struct {
    const char* label;
    std::string lead;
    std::string words;
    std::string lines;
  } cases[] = {
      {"OneLine", "  -x  ", "force the format", "  -x  force the format\n"},
      {"NoLead", "", "a b", "a b\n"},
      {"FillsTheLastColumn", "  -x  ", "a " + fills + " b", "  -x  a " + fills + "\n      b\n"},
      {"OneColumnTooMany", "  -x  ", "ab " + fills + " c", "  -x  ab\n      " + fills + " c\n"},
      {"AWordLongerThanALine", "", "a " + tooLong + " b", "a\n" + tooLong + "\nb\n"},
      {"BlanksBetweenWordsAreOne", "", "a  b ", "a b\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(wrapped(c.lead, c.words), c.lines);
  }
}

// The help lists the archive endings and the output formats from their tables; these are its
// lines that name them, which the tables' rows move.
TEST(Usage, TheHelpListsTheArchiveEndingsAndTheFormats) {
  const std::string help = helpText();
  // Each passage is one unbroken match, line ends and indentation included, so a new ending or
  // format that shifts a line break changes the text expected here. The last passage runs into the
  // --sort option to show that the list of formats ends there.
  for (const char* lines : {
           "PATH is a folder, walked with its subfolders; a description file; an archive\n"
           "(.zip, .pk3, .7z, .pk7, .rar, .tar.gz) read where it is; or @LIST, a file\n"
           "naming one path a line, relative to its own folder.\n\n",
           "  -o, --output FILE  write the catalogue to FILE, replacing it once the new one\n"
           "                     is whole: .txt plain text, .htm or .html a page, .json,\n"
           "                     .jsonl, .csv; without it, or with -o -, plain text on\n"
           "                     standard output\n"
           "  --format NAME      force the format: text, html, json, jsonl, csv\n"
           "  --sort KEY ",
       }) {
    EXPECT_NE(help.find(lines), std::string::npos) << lines << "\nnot in\n" << help;
  }
}

}  // namespace
}  // namespace wadroll
