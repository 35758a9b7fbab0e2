#include "support/real_corpus.h"

#include <algorithm>
#include <array>
#include <regex>
#include <sstream>
#include <utility>

#include "support/build_paths.h"

namespace wadroll::testing {
namespace {

// What each non-ASCII file holds that settles it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kJudged = {{
    {"htic4doom.txt", "utf-8"},
    {"mcmobs-readme.txt", "utf-8"},
    {"pd-breach.txt", "utf-8"},
    {"pd-eviternity.txt", "utf-8"},  // begins with a byte order mark
    {"pd-paradise.txt", "utf-8"},
    {"pd-skulldash.txt", "utf-8"},
    {"pd-sotnr.txt", "utf-8"},
    {"woof-ambient_showcase.txt", "utf-8"},
    {"pd-tantrum.txt", "437"},    // Bj\x94rling, \x99stersund
    {"tgr-gothictx.txt", "437"},  // box-drawing art, Ker\x84nen; one Bj\xf6rling in 1252
    {"tgr-mortres.txt", "437"},   // \xc5\xc4\xc4\xc4 headings
    // forgotten\x81c: half of a Shift JIS ellipsis. Neither set reads it right; 437 at least
    // shows a letter where Windows-1252 has none.
    {"pd-jpcp.txt", "437"},
    {"pd-3hafinal.txt", "1252"},   // Unit\xe9, D\xe9sastre, Apr\xe8s
    {"pd-alfonzon.txt", "1252"},   // \x93Jimmy\x94, Fran\xe7ois
    {"pd-bstain.txt", "1252"},     // Tvrzn\xedk
    {"pd-curse2.txt", "1252"},     // K\xe4ll
    {"pd-d2twid.txt", "1252"},     // history \x96 not
    {"pd-echelon.txt", "1252"},    // Ker\xe4nen, Fran\xe7ois
    {"pd-erkatane.txt", "1252"},   // Erkatt\xe4\xf1\xf1e
    {"pd-tntr.txt", "1252"},       // M\xf6ller; Catala\x81E is broken either way
    {"tgr-crudream.txt", "1252"},  // Bj\xf6rling, Ker\xe4nen, Fran\xe7ois
}};

// The value after the first line that `label` matches from its first column, blanks trimmed.
std::string ownValue(const std::vector<std::string>& fileLines, const std::regex& label) {
  for (const std::string& line : fileLines) {
    std::smatch match;
    if (std::regex_search(line, match, label)) {
      const std::string value = match.suffix();
      const auto first = value.find_first_not_of(' ');
      return first == std::string::npos
                 ? ""
                 : value.substr(first, value.find_last_not_of(' ') - first + 1);
    }
  }
  return "";
}

}  // namespace

std::optional<std::filesystem::path> realCorpusDirectory() {
  const std::filesystem::path corpus =
      std::filesystem::path(sourceDirectory()) / ".." / "shared" / "corpus" / "real";
  if (!std::filesystem::is_directory(corpus)) {
    return std::nullopt;
  }
  return std::filesystem::canonical(corpus);
}

std::vector<std::string> realCorpusFiles(const std::filesystem::path& directory) {
  std::vector<std::string> paths;
  for (const auto& file : std::filesystem::directory_iterator(directory)) {
    if (file.path().extension() == ".txt") {
      paths.push_back(file.path().string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string_view judgedCharset(std::string_view fileName) {
  for (const auto& [name, charset] : kJudged) {
    if (name == fileName) {
      return charset;
    }
  }
  return "ascii";
}

TextEncoding judgedEncoding(std::string_view fileName) {
  const std::string_view judged = judgedCharset(fileName);
  return judged == "437"    ? TextEncoding::CodePage437
         : judged == "1252" ? TextEncoding::Windows1252
                            : TextEncoding::Utf8;
}

std::vector<std::string> expandedLines(const std::string& bytes) {
  std::vector<std::string> result;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    std::string expanded;
    for (const char c : line) {
      if (c == '\t') {
        expanded.append(8 - expanded.size() % 8, ' ');
      } else if (c != '\r') {
        expanded += c;
      }
    }
    result.push_back(expanded);
  }
  return result;
}

OwnFields ownFields(const std::vector<std::string>& fileLines) {
  static const std::regex title("^\\*?title *:", std::regex::icase);
  static const std::regex fileName("^\\*?file ?name *:", std::regex::icase);
  return {ownValue(fileLines, title), ownValue(fileLines, fileName)};
}

std::vector<std::string> linesCutInAWord(const std::vector<std::string>& listed,
                                         const std::vector<std::string>& fileLines) {
  std::vector<std::string> cut;
  for (const std::string& text : listed) {
    const bool atAWord = std::any_of(fileLines.begin(), fileLines.end(), [&](const auto& line) {
      for (auto at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) {
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == ':') {
          return true;
        }
      }
      return false;
    });
    if (!atAWord) {
      cut.push_back(text);
    }
  }
  return cut;
}

}  // namespace wadroll::testing
