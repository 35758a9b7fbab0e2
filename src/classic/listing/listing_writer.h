// ListingWriter: the lines of one form of the listing. A run calls writeHeading once, writeEntry
// once for every entry in list order, and writeClosing once after the last entry.
#pragma once

#include <string_view>

#include "classic/listing/wad_entry.h"
#include "text/text_writer.h"

namespace wadroll {

class ListingWriter {
 public:
  virtual ~ListingWriter() = default;
  virtual void writeHeading(TextWriter& output) = 0;
  // `entryPath` is the list line that named the entry's description file, as read.
  virtual void writeEntry(TextWriter& output, const WadEntry& entry,
                          std::string_view entryPath) = 0;
  virtual void writeClosing(TextWriter& output) = 0;
};

}  // namespace wadroll
