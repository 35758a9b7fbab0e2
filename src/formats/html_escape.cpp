#include "formats/html_escape.h"

#include <array>

namespace wadroll {
namespace {

using References = std::array<std::string_view, 256>;

constexpr References kTextReferences = [] {
  References references{};
  references['&'] = "&amp;";
  references['<'] = "&lt;";
  references['>'] = "&gt;";
  return references;
}();

constexpr References kAttributeReferences = [] {
  References references = kTextReferences;
  references['"'] = "&quot;";
  references['\''] = "&#39;";
  references['='] = "&#61;";
  references['`'] = "&#96;";
  references[' '] = "&#32;";
  references['\t'] = "&#9;";
  references['\n'] = "&#10;";
  references['\f'] = "&#12;";
  references['\r'] = "&#13;";
  return references;
}();

// Copies the runs between bytes that need a reference in one piece each.
void appendEscaped(std::string& out, std::string_view text, const References& references) {
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view reference = references[static_cast<unsigned char>(text[i])];
    if (!reference.empty()) {
      out.append(text.data() + runStart, i - runStart);
      out.append(reference);
      runStart = i + 1;
    }
  }
  out.append(text.data() + runStart, text.size() - runStart);
}

}  // namespace

void appendEscapedText(std::string& out, std::string_view text) {
  appendEscaped(out, text, kTextReferences);
}

void appendEscapedAttribute(std::string& out, std::string_view text) {
  appendEscaped(out, text, kAttributeReferences);
}

}  // namespace wadroll
