#include "app/usage.h"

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

std::string helpText() {
  // Written out rather than formatted by CLI11, so that every line fits a screen of 80 columns.
  std::string text =
      "wadroll lists Doom add-ons from their description files:\n"
      "  wadroll [OPTIONS] PATH... [-o OUTPUT]\n"
      "\n"
      "PATH is a folder, walked with its subfolders; a description file; an archive\n"
      "(.zip, .pk3, .7z, .pk7, .tar.gz) read where it is; or @LIST, a file naming one\n"
      "path a line, relative to its own folder.\n"
      "\n"
      "  -o, --output FILE  write the catalogue to FILE, replacing it once the new one\n"
      "                     is whole: .txt plain text, .htm or .html a page, .json,\n"
      "                     .jsonl, .csv; without it, or with -o -, plain text on\n"
      "                     standard output\n"
      "  --format NAME      force the format: text, html, json, jsonl, csv\n"
      "  --sort KEY         sort by path, title, author or date; by default as found\n"
      "  -v, --verbose      name the files passed over; list an archive that holds no\n"
      "                     description from its name and its files\n"
      "  --maps-in-archives read the maps of the WADs inside archives too, as those\n"
      "                     of a loose WAD always are; this inflates each WAD whole\n"
      "  -h, --help         show this screen (also /?)\n"
      "  --version          show the version of wadroll\n"
      "\n"
      "The classic form, that of the MS-DOS tool, byte for byte:\n";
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
    const std::size_t end = help.find('\n', start);
    console.printLine(std::string_view(help).substr(start, end - start));
    start = end + 1;
  }
}

void writeVersion(Console& console) {
  console.printLine(std::string("wadroll ").append(WADROLL_VERSION));
}

}  // namespace wadroll
