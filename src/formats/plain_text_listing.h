// PlainTextListing: the listing as a text file. A heading of two lines, then for every entry its
// title and file name, its path, its episode and flags, the description lines that are not empty
// and a separator line. Every value is written exactly as read; there is no closing line.
#pragma once

#include <string>
#include <string_view>

#include "listing/listing_writer.h"

namespace wadroll {

class PlainTextListing final : public ListingWriter {
 public:
  void writeHeading(TextWriter& output) override;
  void writeEntry(TextWriter& output, const WadEntry& entry, std::string_view entryPath) override;
  void writeClosing(TextWriter&) override {}

 private:
  std::string line_;  // reused for every line that is put together
};

}  // namespace wadroll
