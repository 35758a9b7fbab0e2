// Headless Chromium for end-to-end tests that look at a listing as a browser shows it: the page
// as the browser parsed it, its visible text and the targets of its links.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wadroll::testing {

// The browser's program, or nothing when it is not installed (a test then skips, saying so).
std::optional<std::string> chromiumBinary();

struct BrowsedPage {
  bool loaded = false;  // the browser ran and gave a document
  std::string dom;      // the document as the browser serialises it after parsing
  std::string report;   // exit status and standard error when it did not load
};

// Opens `url` in a fresh profile and gives the parsed document, after the page's scripts ran on
// its load; `flags` go to the browser besides the usual ones. Runs without the sandbox only as
// root, where Chromium refuses to start with it.
BrowsedPage browse(const std::string& binary, const std::string& url,
                   const std::vector<std::string>& flags = {});

// The text a reader sees in `dom`: every tag taken out, character references read, and runs of
// white space made single blanks.
std::string visibleText(std::string_view dom);

// The href values of the document's links, character references read, in document order.
std::vector<std::string> linkTargets(std::string_view dom);

// `url`'s path with every %XX read as its byte, for a file:// URL; nothing for any other URL.
std::optional<std::string> filePathOf(std::string_view url);

}  // namespace wadroll::testing
