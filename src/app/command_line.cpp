/*
 * Turns the text after the program's name into words, flags and a mode. commandText joins the
 * arguments into one text; parseCommandLine trims it, cuts it at blanks and takes a mode from word
 * 2, which the words from the third on can then replace. Words are compared in upper case, while
 * the typed spelling is kept beside them.
 */
#include "app/command_line.h"

#include "text/ascii.h"

namespace wadroll {
namespace {

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    c = asciiUpper(c);
  }
  return result;
}

std::string_view normalised(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  text.remove_prefix(first == std::string_view::npos ? text.size() : first);
  // The length is given because the set holds a zero byte, at which a plain literal would end.
  // With neither byte found, end is npos and substr keeps the whole rest.
  const auto end = text.find_first_of(std::string_view("\r\0", 2));
  return text.substr(0, end);
}

// Expects an upper-case name: "out.htm" would match no ending and leave the mode at `current`.
OutputMode modeFromName(std::string_view name, OutputMode current) {
  if (name.ends_with(".TXT")) {
    return OutputMode::Ascii;
  }
  if (name.ends_with(".HTM") || name.ends_with("TML")) {
    return OutputMode::Html;
  }
  return current;
}

}  // namespace

InfoRequest infoRequest(std::string_view commandText) {
  if (commandText == "--help" || commandText == "-h" || commandText == "/?") {
    return InfoRequest::Help;
  }
  return commandText == "--version" ? InfoRequest::Version : InfoRequest::None;
}

std::string commandText(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      text += ' ';
    }
    // Quotes are not put back, so an argument with a blank inside, such as "my list.txt", is cut
    // into two words later.
    text += argv[i];
  }
  return text;
}

CommandLine parseCommandLine(std::string_view text, FileSystem* files) {
  CommandLine line;
  const std::string_view typed = normalised(text);
  if (typed.empty()) {
    return line;
  }
  // Every single blank separates two words, so two blanks in a row make an empty word; after
  // the 20th blank the rest of the text is ignored.
  int word = 1;
  std::size_t start = 0;
  // i goes one past the last byte so that the end of the text closes the last word. "A", two
  // blanks and "B" fill slots 1 to 3 with A, an empty word and B, so B is not taken as the output
  // name.
  for (std::size_t i = 0; i <= typed.size() && word <= kMostWords; ++i) {
    if (i == typed.size() || typed[i] == ' ') {
      line.typedWords[word] = std::string(typed.substr(start, i - start));
      line.words[word] = upperCase(line.typedWords[word]);
      line.wordCount = word;
      ++word;
      start = i + 1;
    }
  }
  line.mode = modeFromName(files != nullptr ? files->openedName(line.words[2]) : line.words[2],
                           OutputMode::Ascii);
  // Of /ASC, /HTM and /C98 the last one typed wins; the other three switches leave the mode as it
  // is and can be combined.
  for (int i = 3; i <= line.wordCount; ++i) {
    if (line.words[i] == "/ASC") {
      line.mode = OutputMode::Ascii;
    } else if (line.words[i] == "/HTM") {
      line.mode = OutputMode::Html;
    } else if (line.words[i] == "/C98") {
      line.mode = OutputMode::Heckle;
    } else if (line.words[i] == "/TIDY") {
      line.tidy = true;
    } else if (line.words[i] == "/UTF8") {
      line.utf8 = true;
    } else if (line.words[i] == "/LINT") {
      line.lint = true;
    }
  }
  return line;
}

}  // namespace wadroll
