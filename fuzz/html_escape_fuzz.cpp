// Escapes arbitrary bytes both ways and checks what must hold for every text: the escaped text
// holds no raw < or > (and, in the attribute form, no blank, tab, LF, FF, CR, ", ', = or `), it
// is appended after what the string held, every & in it starts one of the references the
// escaping writes, and decoding those references gives back the text byte for byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "classic/formats/html_escape.h"

namespace {

constexpr std::pair<std::string_view, char> kReferences[] = {
    {"&amp;", '&'},  {"&lt;", '<'},   {"&gt;", '>'},   {"&quot;", '"'},
    {"&#39;", '\''}, {"&#61;", '='},  {"&#96;", '`'},  {"&#32;", ' '},
    {"&#9;", '\t'},  {"&#10;", '\n'}, {"&#12;", '\f'}, {"&#13;", '\r'},
};

// The references of element content, then those only an attribute value needs.
constexpr std::size_t kTextReferenceCount = 3;
constexpr std::size_t kAttributeReferenceCount = std::size(kReferences);

// The text that `escaped` stands for; aborts on an & that starts none of the first `known`
// references.
std::string decoded(std::string_view escaped, std::size_t known) {
  std::string text;
  while (!escaped.empty()) {
    if (escaped.front() != '&') {
      text += escaped.front();
      escaped.remove_prefix(1);
      continue;
    }
    bool found = false;
    for (std::size_t i = 0; i < known && !found; ++i) {
      const auto& [reference, byte] = kReferences[i];
      if (escaped.starts_with(reference)) {
        text += byte;
        escaped.remove_prefix(reference.size());
        found = true;
      }
    }
    if (!found) {
      std::abort();
    }
  }
  return text;
}

void check(std::string_view text, std::string_view prefix, std::string_view forbidden,
           std::size_t references, void (*escape)(std::string&, std::string_view)) {
  std::string out(prefix);
  escape(out, text);
  if (!std::string_view(out).starts_with(prefix)) {
    std::abort();
  }
  const std::string_view escaped = std::string_view(out).substr(prefix.size());
  if (escaped.find_first_of(forbidden) != std::string_view::npos) {
    std::abort();
  }
  if (decoded(escaped, references) != text) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first byte, when there is one, says how much of the rest goes before the text, so that
  // the text starts at every alignment and after a string that already holds something.
  const std::size_t prefixSize = size == 0 ? 0 : std::min<std::size_t>(data[0] % 16, size - 1);
  const std::string_view prefix = bytes.substr(std::min<std::size_t>(1, size), prefixSize);
  const std::string_view text = bytes.substr(std::min<std::size_t>(1, size) + prefixSize);
  check(text, prefix, "<>", kTextReferenceCount, wadroll::appendEscapedText);
  check(text, prefix, " \t\n\f\r\"'=`<>", kAttributeReferenceCount,
        wadroll::appendEscapedAttribute);
  return 0;
}
