/*
 * Fills one WadEntry by repeated searches, each taking the first line that begins with its key.
 * The searches share only the entry, so the order of different keys in the file does not change
 * the result. The description search reads on past its key line with the same reader; the others
 * need that one line.
 */
#include "support/ten_search_model.h"

#include <array>
#include <optional>
#include <string>

#include "text/text_reader.h"

namespace wadroll::testing {
namespace {

constexpr int kChannel = 2;

// In the order they are searched.
constexpr std::array<std::string_view, 10> kKeys = {"descr", "singl", "coope", "death", "new s",
                                                    "new g", "new m", "title", "filen", "episo"};

std::string lowerCaseOfAToZ(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lowered;
}

// Characters from `column` (counted from 1) to the end; empty past the end of the text.
std::string fromColumn(const std::string& text, std::size_t column) {
  // For column 27, a text of 27 characters gives its last one and a text of 26 gives nothing,
  // without substr throwing.
  return column <= text.size() ? text.substr(column - 1) : std::string();
}

bool isKeyLine(const std::string& line, std::string_view key) {
  return line.size() >= 5 && lowerCaseOfAToZ(line.substr(0, 5)) == key;
}

std::string valueOf(const std::string& line) {
  return fromColumn(line, 27);
}

bool isYesAnswer(const std::string& line) {
  // Column 27 alone decides: a blank there before `Yes` counts as no.
  return lowerCaseOfAToZ(valueOf(line).substr(0, 1)) == "y";
}

}  // namespace

WadEntry extractEntryByTenSearches(FileTable& files, std::string_view entryPath) {
  WadEntry entry;
  for (const std::string_view key : kKeys) {
    files.close(kChannel);
    TextReader& reader = files.openForReading(entryPath, kChannel);
    std::optional<std::string> keyLine;
    for (;;) {
      std::string line(reader.readLine());
      if (isKeyLine(line, key)) {
        keyLine = std::move(line);
        break;
      }
      // Asked only after the line was compared, so a key on the last line is still found.
      if (reader.atEnd()) {
        break;
      }
    }
    if (!keyLine) {
      continue;
    }
    if (key == "descr") {
      entry.description[0] = valueOf(*keyLine);
      if (!reader.atEnd()) {
        for (std::size_t slot = 2; slot <= 20; ++slot) {
          const std::string line(reader.readLine());
          // A line under 27 characters, even an empty one, is kept whole and ends the description;
          // one of 30 gives its columns 27 to 30 and goes on.
          if (line.size() < 27) {
            entry.description[slot - 1] = line;
            break;
          }
          entry.description[slot - 1] = valueOf(line);
        }
      }
    } else if (key == "singl" && isYesAnswer(*keyLine)) {
      // Modes are added in the order of kKeys: `Coope` above `Singl` in the file, both yes, still
      // gives "S C ".
      entry.playModes += "S ";
    } else if (key == "coope" && isYesAnswer(*keyLine)) {
      entry.playModes += "C ";
    } else if (key == "death" && isYesAnswer(*keyLine)) {
      entry.playModes += "D ";
    } else if (key == "new s" && isYesAnswer(*keyLine)) {
      entry.newContent += "NS ";
    } else if (key == "new g" && isYesAnswer(*keyLine)) {
      entry.newContent += "NG ";
    } else if (key == "new m" && isYesAnswer(*keyLine)) {
      entry.newContent += "NM ";
    } else if (key == "title") {
      entry.title = valueOf(*keyLine);
    } else if (key == "filen") {
      entry.fileName = valueOf(*keyLine);
    } else if (key == "episo") {
      entry.episode = valueOf(*keyLine);
    }
  }
  return entry;
}

}  // namespace wadroll::testing
