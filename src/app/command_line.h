// The command line: the text after the program's name, cut into words at single blanks, and
// the mode of the run chosen from the output file's name and the switch words.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace wadroll {

enum class OutputMode { Ascii, Html, Heckle };

inline constexpr int kMostWords = 20;

struct CommandLine {
  // Word slots 1 to 20 (slot 0 unused), upper-cased; empty when absent. Decisions use these.
  std::array<std::string, kMostWords + 1> words;
  // The same words as typed, letter case kept: the disk's names are case-sensitive.
  std::array<std::string, kMostWords + 1> typedWords;
  // Words the cutting produced, empty ones included; 0 for an empty command text.
  int wordCount = 0;
  OutputMode mode = OutputMode::Ascii;
  // /TIDY: read the description files as people fill in the template today. It leaves the mode
  // alone, and the banner screen reads no file.
  bool tidy = false;
  // /UTF8: every text decoded from its own character set and the listing written in UTF-8.
  bool utf8 = false;
  // /LINT: write a report of what the classic reading of each description file gets wrong
  // instead of a listing. /C98 still runs the banner screen.
  bool lint = false;
};

// The command lines that ask about the tool instead of running it: exactly "--help", "-h" or
// "/?", and exactly "--version". Any other command line, these with a blank more included, is
// read as a run's.
enum class InfoRequest { None, Help, Version };
InfoRequest infoRequest(std::string_view commandText);

// Rebuilds the command text from the program's arguments, joined with one blank each.
std::string commandText(int argc, const char* const* argv);

// Normalises the command text (leading blanks dropped, cut at the first CR or zero byte), cuts it
// into words and chooses the mode; the output file's name counts as `files` will open it.
CommandLine parseCommandLine(std::string_view text, FileSystem* files = nullptr);

}  // namespace wadroll
