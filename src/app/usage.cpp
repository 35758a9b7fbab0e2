/*
 * Composes the tool's usage, help and version screens and prints them on the console line by line.
 * The help screen is first built as one string, from fixed text, the classic usage lines, and
 * paragraphs whose lists come from the archive and output format tables and are folded to the help
 * width. That string is then cut at its LF ends for printing. No state is kept between calls.
 */
#include "app/usage.h"

#include "reading/archives/archive_file.h"
#include "modern/writers/output_format.h"

namespace wadroll {

void writeUsage(Console& console) {
  for (std::string_view line : kUsageLines) {
    console.printLine(line);
  }
}

void writeUsageWithModernPointer(Console& console) {
  writeUsage(console);
  for (std::string_view line : kModernPointer) {
    console.printLine(line);
  }
}

std::string wrapped(std::string_view lead, std::string_view words) {
  std::string text(lead);
  const std::string indent(lead.size(), ' ');
  // Where the current line begins in `text`, so that text.size() - lineStart is its width. Bytes
  // count as columns, which holds for ASCII text.
  std::size_t lineStart = 0;
  bool firstWord = true;
  while (!words.empty()) {
    const std::size_t blank = words.find(' ');
    const std::string_view word = words.substr(0, blank);
    // The last word has no blank after it. Without this case npos + 1 would wrap to 0, and the
    // same words would come round for ever.
    words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
    // Blanks in a row, or at either end, give empty words; skipping them leaves one blank between
    // words.
    if (word.empty()) {
      continue;
    }
    // The 1 is the blank before the word: after 70 columns a word of 8 makes 79 and fits, one of 9
    // makes 80 and starts a new line. The first word stays beside the lead whatever its length.
    if (!firstWord && text.size() - lineStart + 1 + word.size() > kHelpWidth) {
      text.append("\n");
      lineStart = text.size();
      text.append(indent);
    } else if (!firstWord) {
      text.append(" ");
    }
    text.append(word);
    firstWord = false;
  }
  return text.append("\n");
}

namespace {

// "(.zip, .pk3, ...)": the archive endings listed in short.
std::string archiveEndings() {
  std::string listed;
  for (const ArchiveEnding& row : kArchiveEndings) {
    if (row.inShort) {
      listed.append(listed.empty() ? "(" : ", ").append(row.ending);
    }
  }
  return listed.append(")");
}

// ".txt plain text, .htm or .html a page, .json, ...": each format by its endings.
std::string outputEndings() {
  std::string listed;
  for (const OutputFormatRow& row : kOutputFormats) {
    listed.append(listed.empty() ? "" : ", ");
    // Starts anew for each format, so ` or ` joins the endings of one format while the comma parts
    // the formats.
    bool first = true;
    for (const std::string_view ending : row.endings) {
      if (!ending.empty()) {
        listed.append(first ? "" : " or ").append(ending);
        first = false;
      }
    }
    if (!row.gloss.empty()) {
      listed.append(" ").append(row.gloss);
    }
  }
  return listed;
}

}  // namespace

std::string helpText() {
  // Written out rather than formatted by CLI11, so that every line fits a screen of 80 columns.
  // The paragraphs that list a table's rows are wrapped, as a row more moves their words.
  std::string text =
      "wadroll lists Doom add-ons from their description files:\n"
      "  wadroll [OPTIONS] PATH... [-o OUTPUT]\n"
      "\n";
  text.append(wrapped("",
                      "PATH is a folder, walked with its subfolders; a description file; an "
                      "archive " +
                          archiveEndings() +
                          " read where it is; or @LIST, a file naming one path a line, "
                          "relative to its own folder."));
  text.append("\n");
  text.append(wrapped(
      "  -o, --output FILE  ",
      "write the catalogue to FILE, replacing it once the new one is whole: " + outputEndings() +
          "; without it, or with -o -, plain text on standard output"));
  text.append(wrapped("  --format NAME      ", "force the format: " + std::string(formatNames())));
  // Broken by hand, not by wrapped(), so new text here must keep within kHelpWidth itself and
  // start after 21 columns, the width of the two leads above.
  text.append(
      "  --sort KEY         sort by path, title, author or date; by default as found\n"
      "  -v, --verbose      name the files passed over; list an archive that holds no\n"
      "                     description from its name and its files\n"
      "  --maps-in-archives read the maps of the WADs inside archives too, as those\n"
      "                     of a loose WAD always are; this inflates each WAD whole\n"
      "  -h, --help         show this screen (also /?)\n"
      "  --version          show the version of wadroll\n"
      "\n"
      "The classic form, that of the MS-DOS tool, byte for byte:\n");
  for (std::string_view line : kUsageLines) {
    text.append(line).append("\n");
  }
  text.append(
      "/tidy  Read the template as people write it today\n"
      "/utf8  Write UTF-8, each file decoded from its own character set\n"
      "/lint  Report, line by line, what the classic reading gets wrong\n");
  return text;
}

void writeHelp(Console& console) {
  const std::string help = helpText();
  std::size_t start = 0;
  while (start < help.size()) {
    // helpText() ends in LF, so each round finds one; a last line without it would send `start`
    // back to 0 and repeat the screen without end.
    const std::size_t end = help.find('\n', start);
    console.printLine(std::string_view(help).substr(start, end - start));
    start = end + 1;
  }
}

void writeVersion(Console& console) {
  console.printLine(std::string("wadroll ").append(WADROLL_VERSION));
}

}  // namespace wadroll
