#include "modern/writers/html_text.h"

#include "platform/collection_files.h"
#include "text/ascii.h"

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

// On Windows "//server/share/x" is a network path (\\server\share\x); on POSIX the slashes
// that lead a path are one, as "/x".
constexpr bool kNetworkPaths = kBackslashSeparates;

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
  if (path.starts_with("//")) {
    // As it is, "//x/y" is a link to the host x by the page's own scheme: over HTTP another
    // web server.
    if constexpr (kNetworkPaths) {
      out += "file:";
    } else {
      const std::size_t name = path.find_first_not_of('/');
      path.remove_prefix((name == std::string_view::npos ? path.size() : name) - 1);
    }
  }
  if (!path.starts_with('/')) {
    appendPercentEncoded(out, prefix);
  }
  appendPercentEncoded(out, path);
}

}  // namespace wadroll
