/*
 * Draws a collection of description files from one seeded random generator and writes them under a
 * directory, with two lists of their paths. Generator builds the lines of one file in memory;
 * writeGeneratedCollection picks the line end, joins the lines and decides on a trailing Ctrl-Z.
 * The draws come from a single sequence, so their order is part of the result: a draw added,
 * removed or moved changes what follows it, in the same file and in later ones.
 */
#include "support/generated_descriptions.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <string_view>

namespace wadroll::testing {
namespace {

constexpr std::string_view kWords[] = {
    "castle", "crypt",  "demons", "hidden", "marble",  "lava",    "techbase", "outpost",
    "secret", "switch", "ammo",   "armory", "nukage",  "sewer",   "tower",    "courtyard",
    "cave",   "bridge", "stairs", "temple", "reactor", "hangar",  "fortress", "swamp",
    "imps",   "barons", "cacos",  "key",    "door",    "lift",    "teleport", "arena",
    "small",  "large",  "dark",   "ruined", "frozen",  "ancient", "a",        "the",
    "of",     "with",   "and",    "in",     "under",   "beyond",  "through",  "many"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  // Both ends are included. The C++ standard fixes the engine's sequence but not the
  // distribution's mapping, so the same seed can give other values with another standard library.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // pick gives 1 to 100, so 0 percent is never true and 100 percent is true at each call.
  bool chance(int percent) { return pick(1, 100) <= percent; }

  // A count of 0 gives an empty string and draws nothing. Words are drawn independently, so one
  // can come up twice.
  std::string words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      if (i > 0) {
        text += ' ';
      }
      text += kWords[static_cast<std::size_t>(pick(0, std::size(kWords) - 1))];
    }
    return text;
  }

  std::string yesNo(int yesPercent) { return chance(yesPercent) ? "Yes" : "No"; }

  // One file's lines, without line ends.
  std::vector<std::string> descriptionFile(int number) {
    std::vector<std::string> lines;
    const auto label = [&lines](std::string_view name, const std::string& value) {
      std::string line(name);
      // resize pads a short name and would cut one longer than 24 characters; the longest name
      // used here has 22.
      line.resize(24, ' ');
      lines.push_back(line + ": " + value);
    };
    const std::string rule(75, '=');
    lines.push_back(rule);
    label("Archive Maintainer", "");
    label("Update to", "");
    label("Advanced engine needed", "None");
    label("Primary purpose", "Single play");
    lines.push_back(rule);
    std::string title = words(pick(1, 4));
    // The title has at least one word, and the words in the table begin with a small ASCII letter:
    // c gives 99 - 97 + 65 = 67, a capital C.
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
    label("Title", title);
    // Room for W, ten digits, .WAD and the ending null, exactly 16, so that a non-negative int
    // fits; 42 gives W00042.WAD.
    char name[16];
    std::snprintf(name, sizeof name, "W%05d.WAD", number);
    label("Filename", name);
    // The month is 9 at most, so the fixed 0 before it makes two digits, as in 1994-03.
    label("Release date", std::to_string(pick(1994, 2024)) + "-0" + std::to_string(pick(1, 9)));
    label("Author", "Author " + std::to_string(pick(1, 500)));
    label("Email Address", "author" + std::to_string(pick(1, 500)) + "@example.org");
    label("Other Files By Author", words(pick(0, 3)));
    label("Misc. Author Info", words(pick(0, 6)));
    lines.push_back("");
    // Counts the labelled line too, so the loop below starts at 1: a draw of 5 gives one labelled
    // line and four continuation lines.
    const int descriptionLines = pick(2, 12);
    label("Description", words(pick(4, 9)));
    for (int i = 1; i < descriptionLines; ++i) {
      lines.push_back(std::string(26, ' ') + words(pick(3, 9)));
    }
    lines.push_back("");
    label("Additional Credits to", words(pick(2, 8)));
    lines.push_back(rule);
    lines.push_back("* What is included *");
    lines.push_back("");
    label("New levels", std::to_string(pick(1, 32)));
    label("New sounds", yesNo(30));
    label("New music", yesNo(40));
    label("New graphics", yesNo(50));
    label("Dehacked/BEX Patch", yesNo(20));
    label("Demos", "No");
    label("Other", "No");
    label("Other files required", "None");
    lines.push_back("");
    lines.push_back("");
    lines.push_back("* Play Information *");
    lines.push_back("");
    label("Game", chance(50) ? "DOOM" : "DOOM2");
    if (chance(80)) {
      label("Episode", "E" + std::to_string(pick(1, 4)) + "M" + std::to_string(pick(1, 9)));
    }
    label("Single player", yesNo(95));
    label("Cooperative 2-4 Player", yesNo(60));
    label("Deathmatch 2-4 Player", yesNo(50));
    label("Other game styles", "None");
    label("Difficulty Settings", yesNo(70));
    lines.push_back("");
    lines.push_back("");
    lines.push_back("* Construction *");
    lines.push_back("");
    label("Base", "New from scratch");
    label("Build Time", std::to_string(pick(1, 40)) + " days");
    label("Editor(s) used", words(pick(1, 3)));
    // The words are drawn only when chance fails, so the number of draws differs from file to
    // file.
    label("Known Bugs", chance(70) ? "None" : words(pick(3, 10)));
    label("May Not Run With", "Nothing known");
    label("Tested With", words(pick(1, 4)));
    lines.push_back("");
    lines.push_back("");
    lines.push_back("* Copyright / Permissions *");
    lines.push_back("");
    lines.push_back("Authors MAY use the contents of this file as a base for");
    lines.push_back("modification or reuse.  Permissions have been obtained from original");
    lines.push_back("authors for any of their resources modified or included in this file.");
    lines.push_back("");
    lines.push_back("You MAY distribute this file, provided you include this text file, with");
    lines.push_back("no modifications.  You may distribute this file in any electronic");
    lines.push_back("format (BBS, Diskette, CD, etc) as long as you include this file");
    lines.push_back("intact.");
    lines.push_back("");
    lines.push_back("* Where to get the file that this text file describes *");
    lines.push_back("");
    lines.push_back("The Usual: ftp://archives.example.org/pub/wads/ and mirrors");
    label("Web sites", "");
    label("FTP sites", "");
    return lines;
  }

 private:
  std::mt19937 random_;
};

}  // namespace

std::vector<std::string> writeGeneratedCollection(const std::filesystem::path& directory,
                                                  int count) {
  // With a fixed seed a repeated run draws the same values, and a larger count begins with the
  // files of a smaller one.
  Generator generator(1994);
  std::vector<std::string> paths;
  for (int number = 0; number < count; ++number) {
    char relative[32];
    // Integer division picks the folder: file 12345 goes to d12/w12345.txt, and files 0 to 999 go
    // to d00.
    std::snprintf(relative, sizeof relative, "d%02d/w%05d.txt", number / 1000, number);
    std::filesystem::create_directories((directory / relative).parent_path());
    const std::string_view lineEnd = generator.chance(60) ? "\r\n" : "\n";
    std::string bytes;
    for (const std::string& line : generator.descriptionFile(number)) {
      bytes.append(line).append(lineEnd);
    }
    if (generator.chance(10)) {
      bytes += '\x1A';
    }
    std::ofstream(directory / relative, std::ios::binary) << bytes;
    paths.push_back(relative);
  }
  // Line feeds alone, so that xargs reads the same list.
  std::ofstream once(directory / "list.lst", std::ios::binary);
  std::ofstream tenTimes(directory / "list10.lst", std::ios::binary);
  for (const std::string& path : paths) {
    once << path << '\n';
  }
  // The whole list is repeated, not each path ten times in a row, so two mentions of a file are
  // `count` lines apart.
  for (int round = 0; round < 10; ++round) {
    for (const std::string& path : paths) {
      tenTimes << path << '\n';
    }
  }
  if (!once || !tenTimes) {
    return {};
  }
  return paths;
}

}  // namespace wadroll::testing
