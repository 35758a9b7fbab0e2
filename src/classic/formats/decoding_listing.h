// DecodingListing: a ListingWriter that hands every entry to another one as UTF-8. The text of
// each entry is decoded on its own, with the character set that its fields together point to
// (text_decoding.h); the path beside it is left for the writer, which shows and links it.
#pragma once

#include <string_view>

#include "reading/charset/text_decoding.h"
#include "classic/listing/listing_writer.h"
#include "classic/listing/wad_entry.h"

namespace wadroll {

class DecodingListing final : public ListingWriter {
 public:
  explicit DecodingListing(ListingWriter& writer) : writer_(writer) {}

  void writeHeading(TextWriter& output) override { writer_.writeHeading(output); }
  void writeEntry(TextWriter& output, const WadEntry& entry, std::string_view entryPath) override;
  void writeClosing(TextWriter& output) override { writer_.writeClosing(output); }

 private:
  ListingWriter& writer_;
  WadEntry decoded_;  // reused for every entry
};

// The one character set that the title, file name, episode and description of `entry` point to
// together.
TextEncoding entryEncoding(const WadEntry& entry);

// `entry` with its title, file name, episode and description read in the one character set
// they point to together and written as UTF-8. The flags are the tool's own ASCII.
void decodeEntry(const WadEntry& entry, WadEntry& decoded);

}  // namespace wadroll
