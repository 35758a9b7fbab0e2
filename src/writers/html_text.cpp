/*
 * Turns untrusted-looking text and file paths into pieces of an HTML page, each appended to a
 * string the caller owns. Element text is cut at & < > and the pieces go through appendShownText,
 * while link paths are percent-encoded byte by byte.
 */
#include "writers/html_text.h"

#include "textio/ascii.h"

namespace wadroll {
namespace {

bool isKeptInLink(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
         c == '/';
}

// Encodes bytes, not characters: é (C3 A9) becomes %C3%A9. A % already in the name is encoded as
// well, so "a%20b" becomes "a%2520b" and still names the same file.
void appendPercentEncoded(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    if (isKeptInLink(c)) {
      out += c;
    } else {
      // Where char is signed, a byte above 127 is negative and would index outside kHex. As
      // unsigned, 0xE9 gives 14 and 9, so "%E9".
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
}

// The slash is required: "c:notadrive.txt" counts as a relative path, and its colon gets encoded.
bool isDrivePath(std::string_view path) {
  return path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == ':' && path[2] == '/';
}

}  // namespace

void appendHtmlText(std::string& out, std::string_view text, LineFeeds lineFeeds) {
  // & < and > are ASCII, never part of a character nor shown otherwise, so the text between
  // them is shown on its own and each of them is replaced where it stands.
  const char* const end = text.data() + text.size();
  const char* run = text.data();
  for (const char* at = run; at < end; ++at) {
    const char c = *at;
    if (c != '&' && c != '<' && c != '>') {
      continue;
    }
    appendShownText(out, std::string_view(run, static_cast<std::size_t>(at - run)), Bidi::Kept,
                    lineFeeds);
    // Appended straight to the output, after the text before it, so the & of the entity is not
    // escaped again.
    out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
    run = at + 1;
  }
  appendShownText(out, std::string_view(run, static_cast<std::size_t>(end - run)), Bidi::Kept,
                  lineFeeds);
}

void appendLinkTarget(std::string& out, std::string_view path, std::string_view prefix) {
  if (isDrivePath(path)) {
    out += "file:///";
    // The drive letter and colon bypass the encoder, which would turn the colon into %3A.
    out += path.substr(0, 2);
    appendPercentEncoded(out, path.substr(2));
    return;
  }
  if (!path.starts_with('/')) {
    appendPercentEncoded(out, prefix);
  }
  appendPercentEncoded(out, path);
}

}  // namespace wadroll
