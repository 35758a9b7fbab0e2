// HtmlListing: the listing as one HTML page holding a table of three columns (Name, Misc, Desc)
// with one row for every entry. Rows alternate between white and a second shade over the whole
// listing. Text from the input is escaped (html_escape.h); everything else is fixed markup. The
// UTF-8 form declares its character set, shows each path decoded (text_decoding.h) and links it
// by a file:// URL that a browser opens, and keeps the direction of each field's text to that
// field (bidi_isolation.h); the entries come to it decoded (decoding_listing.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "reading/charset/text_decoding.h"
#include "classic/listing/listing_writer.h"

namespace wadroll {

// The URL path of the file a list line names, as the file layer finds it (FileSystem::urlPath).
using UrlPathOf = std::function<std::string(std::string_view entryPath)>;

class HtmlListing final : public ListingWriter {
 public:
  HtmlListing() = default;
  // The UTF-8 form, linking each description file by the URL of `urlPathOf(entryPath)`; the
  // path shows as `pathTextOf` reads it, where it does.
  explicit HtmlListing(UrlPathOf urlPathOf, PathTextOf pathTextOf = {})
      : urlPathOf_(std::move(urlPathOf)), pathTextOf_(std::move(pathTextOf)) {}

  void writeHeading(TextWriter& output) override;
  void writeEntry(TextWriter& output, const WadEntry& entry, std::string_view entryPath) override;
  void writeClosing(TextWriter& output) override;

 private:
  UrlPathOf urlPathOf_;    // set in the UTF-8 form only
  PathTextOf pathTextOf_;  // likewise
  int rowShade_ = 1;       // the next row's background: 1 for "#FFFFFF", 2 for "#B8C880"
  std::string line_;       // reused for every line that is put together
  std::string shownPath_;  // the same for the decoded path
  std::string isolated_;   // and for a field's text made fit for an isolate
};

}  // namespace wadroll
