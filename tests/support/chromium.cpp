/*
 * Runs a headless browser on one URL and takes the document it prints apart with plain string
 * scans, not an HTML parser. browse keeps the program's standard output as the document;
 * visibleText and linkTargets scan it and share withReferencesRead. The scans rely on the
 * serialised form, where a link's href comes first in its tag and stands in double quotes.
 */
#include "support/chromium.h"

#include <unistd.h>

#include "support/process.h"
#include "support/temp_dir.h"

namespace wadroll::testing {
namespace {

// The references a serialised document uses in text and attribute values.
std::string withReferencesRead(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> kReferences[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", "\u00A0"}};
  std::string out;
  // One pass from left to right, so that replaced text is not read again: &amp;lt; gives &lt; and
  // not a bare less-than sign. A reference missing from the table is copied as it stands.
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [reference, character] : kReferences) {
      if (text.substr(i).starts_with(reference)) {
        out.append(character);
        i += reference.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      out.push_back(text[i++]);
    }
  }
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

}  // namespace

std::optional<std::string> chromiumBinary() {
  for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (access(candidate, X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

BrowsedPage browse(const std::string& binary, const std::string& url,
                   const std::vector<std::string>& flags) {
  // Lives until the return, and runProcess waits for the browser, so the profile is there for the
  // whole run.
  const TempDir profile;
  std::vector<std::string> argv = {binary,
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--no-first-run",
                                   "--user-data-dir=" + profile.path()};
  if (geteuid() == 0) {
    argv.emplace_back("--no-sandbox");
  }
  argv.insert(argv.end(), flags.begin(), flags.end());
  argv.emplace_back("--dump-dom");
  argv.push_back(url);
  ProcessOptions options;
  options.timeoutSeconds = 120;
  const ProcessResult result = runProcess(argv, options);
  BrowsedPage page;
  page.loaded = result.exitStatus == 0 && result.output.find("<html") != std::string::npos;
  page.dom = result.output;
  if (!page.loaded) {
    page.report = "status " + std::to_string(result.exitStatus) + ", signal " +
                  std::to_string(result.signal) + (result.timedOut ? ", timed out" : "") + "\n" +
                  result.errors;
  }
  return page;
}

std::string visibleText(std::string_view dom) {
  // The head's title is not shown in the page.
  if (const auto head = dom.find("</head>"); head != std::string_view::npos) {
    // The closing head tag itself stays in front; the loop drops it like another tag, which leaves
    // one blank at the start of the text.
    dom.remove_prefix(head);
  }
  std::string text;
  bool inTag = false;
  for (const char c : dom) {
    if (inTag) {
      inTag = c != '>';
      if (!inTag && !text.ends_with(' ')) {
        text.push_back(' ');  // a cell or line break stands between words
      }
    } else if (c == '<') {
      inTag = true;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!text.ends_with(' ')) {
        text.push_back(' ');
      }
    } else {
      text.push_back(c);
    }
  }
  // References are read last, so that a &lt; in the text does not open a tag and a no-break space
  // is not merged with blanks.
  return withReferencesRead(text);
}

std::vector<std::string> linkTargets(std::string_view dom) {
  std::vector<std::string> targets;
  constexpr std::string_view kHref = "<a href=\"";
  for (std::size_t at = dom.find(kHref); at != std::string_view::npos; at = dom.find(kHref, at)) {
    at += kHref.size();
    const std::size_t end = dom.find('"', at);
    // Without a closing quote end is npos: the target is the rest of the document, and the next
    // find, starting at npos, ends the loop.
    targets.push_back(withReferencesRead(dom.substr(at, end - at)));
    at = end;
  }
  return targets;
}

std::optional<std::string> filePathOf(std::string_view url) {
  constexpr std::string_view kScheme = "file://";
  if (!url.starts_with(kScheme)) {
    return std::nullopt;
  }
  url.remove_prefix(kScheme.size());
  std::string path;
  for (std::size_t i = 0; i < url.size(); ++i) {
    // Both digits must be there: %41 gives 4 * 16 + 1 = 65, the letter A, while a % without two
    // hex digits after it is kept as it is.
    if (url[i] == '%' && i + 2 < url.size() && hexValue(url[i + 1]) >= 0 &&
        hexValue(url[i + 2]) >= 0) {
      path.push_back(static_cast<char>(hexValue(url[i + 1]) * 16 + hexValue(url[i + 2])));
      i += 2;
    } else {
      path.push_back(url[i]);
    }
  }
  return path;
}

}  // namespace wadroll::testing
