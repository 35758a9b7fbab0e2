// HtmlListing: the listing as one HTML page holding a table of three columns (Name, Misc, Desc)
// with one row for every entry. Rows alternate between white and a second shade over the whole
// listing. Text from the input is escaped (html_escape.h); everything else is fixed markup.
#pragma once

#include <string>
#include <string_view>

#include "listing/listing_writer.h"

namespace wadroll {

class HtmlListing final : public ListingWriter {
 public:
  void writeHeading(TextWriter& output) override;
  void writeEntry(TextWriter& output, const WadEntry& entry, std::string_view entryPath) override;
  void writeClosing(TextWriter& output) override;

  // The background of the next row: 1 for "#FFFFFF", 2 for "#B8C880".
  int rowShade() const { return rowShade_; }

 private:
  int rowShade_ = 1;
  std::string line_;  // reused for every line that is put together
};

}  // namespace wadroll
