/*
 * Escapes text for HTML through two 256-entry tables indexed by byte value, where an empty entry
 * means the byte is copied as it is. The attribute table starts as a copy of the text table, so
 * whatever is escaped in content is escaped in an attribute too. Content is searched for its three
 * markup bytes in groups; an attribute is first checked against flags derived from its table, and
 * goes through the escaping loop only when a flag is set. File URLs use neither table and
 * percent-encode instead. Every append function adds to the end of `out` and keeps what it holds.
 */
#include "classic/formats/html_escape.h"

#include <array>

#include "text/byte_search.h"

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
  const char* run = text.data();
  const char* const end = run + text.size();
  for (const char* at = run; at < end; ++at) {
    // The cast keeps a byte above 127 from becoming a negative index where char is signed.
    const std::string_view reference = references[static_cast<unsigned char>(*at)];
    if (!reference.empty()) {
      out.append(run, static_cast<std::size_t>(at - run));
      out.append(reference);
      run = at + 1;
    }
  }
  out.append(run, static_cast<std::size_t>(end - run));
}

}  // namespace

void appendEscapedText(std::string& out, std::string_view text) {
  // Most text holds no markup at all: it is searched a group of bytes at a time.
  const char* run = text.data();
  const char* const end = run + text.size();
  for (;;) {
    // The search gives `end` when no markup is left, so the last run is appended before the return
    // and `end` is never read as a character.
    const char* const markup = findAnyOfThree(run, end, '&', '<', '>');
    out.append(run, static_cast<std::size_t>(markup - run));
    if (markup == end) {
      return;
    }
    out.append(kTextReferences[static_cast<unsigned char>(*markup)]);
    run = markup + 1;
  }
}

bool needsTextEscaping(std::string_view text) {
  const char* const end = text.data() + text.size();
  return findAnyOfThree(text.data(), end, '&', '<', '>') != end;
}

bool needsAttributeEscaping(std::string_view text) {
  // Most paths hold no byte that needs a reference: that is found without a branch per byte.
  static constexpr std::array<bool, 256> kNeedsReference = [] {
    std::array<bool, 256> needs{};
    for (std::size_t byte = 0; byte < needs.size(); ++byte) {
      // Taken from the reference table, the flags follow along when a byte is added to it.
      needs[byte] = !kAttributeReferences[byte].empty();
    }
    return needs;
  }();
  bool any = false;
  for (const char byte : text) {
    any |= kNeedsReference[static_cast<unsigned char>(byte)];
  }
  return any;
}

void appendEscapedAttribute(std::string& out, std::string_view text) {
  if (!needsAttributeEscaping(text)) {
    out.append(text);
    return;
  }
  appendEscaped(out, text, kAttributeReferences);
}

void appendFileUrl(std::string& out, std::string_view urlPath) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  out.append("file://");
  for (const char c : urlPath) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~' ||
        byte == '/' || byte == ':') {
      out.push_back(c);
    } else {
      out.push_back('%');
      // The high half goes first: 0xE9 gives E, then 9, so %E9.
      out.push_back(kHexDigits[byte >> 4]);
      out.push_back(kHexDigits[byte & 0x0F]);
    }
  }
}

}  // namespace wadroll
