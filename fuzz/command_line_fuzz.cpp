// Cuts arbitrary command texts and checks what must hold for every one: at most 20 words,
// no blank inside a word, no lower-case letter, the words joined again giving the text up to
// the twentieth blank, and the mode that the last switch (or else the name) chooses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using wadroll::OutputMode;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const wadroll::CommandLine line = wadroll::parseCommandLine(text);
  if (line.wordCount < 0 || line.wordCount > wadroll::kMostWords) {
    std::abort();
  }
  std::string joined;
  for (int i = 1; i <= line.wordCount; ++i) {
    const std::string& word = line.words[i];
    if (word.find(' ') != std::string::npos || word.size() != line.typedWords[i].size()) {
      std::abort();
    }
    for (char c : word) {
      if (c >= 'a' && c <= 'z') {
        std::abort();
      }
    }
    joined += (i > 1 ? " " : "") + line.typedWords[i];
  }
  std::string_view rest = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  rest = rest.substr(0, rest.find_first_of(std::string_view("\r\0", 2)));
  if (line.wordCount > 0 && rest.substr(0, joined.size()) != joined) {
    std::abort();
  }
  if (line.wordCount == 0 && !rest.empty()) {
    std::abort();
  }
  OutputMode expected = OutputMode::Ascii;
  const std::string& name = line.words[2];
  if (name.ends_with(".HTM") || name.ends_with("TML")) {
    expected = OutputMode::Html;
  }
  for (int i = 3; i <= line.wordCount; ++i) {
    if (line.words[i] == "/ASC") {
      expected = OutputMode::Ascii;
    } else if (line.words[i] == "/HTM") {
      expected = OutputMode::Html;
    } else if (line.words[i] == "/C98") {
      expected = OutputMode::Heckle;
    }
  }
  if (line.mode != expected) {
    std::abort();
  }
  return 0;
}
