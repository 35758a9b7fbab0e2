#include "writers/html_text.h"

#include "textio/ascii.h"

namespace wadroll {
namespace {

bool isKeptInLink(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
         c == '/';
}

void appendPercentEncoded(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    if (isKeptInLink(c)) {
      out += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
}

bool isDrivePath(std::string_view path) {
  return path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == ':' && path[2] == '/';
}

}  // namespace

void appendHtmlText(std::string& out, std::string_view text, HtmlText kind) {
  if (kind == HtmlText::Name) {
    appendShownText(out, text, {.lineFeeds = LineFeeds::Shown, .markup = Markup::Html});
  } else {
    appendShownText(out, text, {.bidi = Bidi::Kept, .markup = Markup::Html});
  }
}

void appendLinkTarget(std::string& out, std::string_view path, std::string_view prefix) {
  if (isDrivePath(path)) {
    out += "file:///";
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
