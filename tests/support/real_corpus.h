// The real description files that add-on authors wrote, from the corpus kept next to the project
// (../shared/corpus/real from the source tree), the character set each one was written in, as
// judged by reading its bytes above 127, and what each file itself gives as its title and file
// name, read by plain patterns that share nothing with the program's label tables.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/charset/text_decoding.h"

namespace wadroll::testing {

// The corpus folder, or nothing when it is absent (a test then skips).
std::optional<std::filesystem::path> realCorpusDirectory();

// The full paths of its description files (*.txt), sorted.
std::vector<std::string> realCorpusFiles(const std::filesystem::path& directory);

// "utf-8", "437" or "1252" for a file that holds bytes above 127, "ascii" for one that holds
// none, by the file's name.
std::string_view judgedCharset(std::string_view fileName);

// The judged set as the program names it; UTF-8 for an ASCII file, which reads the same in all.
TextEncoding judgedEncoding(std::string_view fileName);

// The lines of a file, line ends dropped and tabs expanded to stops of 8.
std::vector<std::string> expandedLines(const std::string& bytes);

// What a file's own lines give: for title and file name, the text after the colon of the first
// line that starts with `Title` or `Filename` (`File name`, an optional `*` before either),
// blanks trimmed; empty without such a line.
struct OwnFields {
  std::string title;
  std::string fileName;
};
OwnFields ownFields(const std::vector<std::string>& fileLines);

// Each listed description line that does not start at a word of its file: the text must stand
// in one of the file's lines at its start or after a blank or a colon.
std::vector<std::string> linesCutInAWord(const std::vector<std::string>& listed,
                                         const std::vector<std::string>& fileLines);

}  // namespace wadroll::testing
