// PlainTextListing: the listing as a text file. A heading of two lines, then for every entry its
// title and file name, its path, its episode and flags, the description lines that are not empty
// and a separator line. Every value is written exactly as read; there is no closing line. The
// UTF-8 form draws the separator in UTF-8 and shows the path decoded (text_decoding.h); the
// entries come to it decoded (decoding_listing.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "reading/charset/text_decoding.h"
#include "classic/listing/listing_writer.h"

namespace wadroll {

class PlainTextListing final : public ListingWriter {
 public:
  PlainTextListing() = default;
  // In the UTF-8 form each path shows as `pathTextOf` reads it, where it does.
  explicit PlainTextListing(OutputCharset charset, PathTextOf pathTextOf = {})
      : charset_(charset), pathTextOf_(std::move(pathTextOf)) {}

  void writeHeading(TextWriter& output) override;
  void writeEntry(TextWriter& output, const WadEntry& entry, std::string_view entryPath) override;
  void writeClosing(TextWriter&) override {}

 private:
  OutputCharset charset_ = OutputCharset::Historic;
  PathTextOf pathTextOf_;
  std::string line_;  // reused for the path line decoded to UTF-8
};

}  // namespace wadroll
