/*
 * Runs a listing writer against a file in memory, from heading to closing, and returns the bytes.
 * The table is closed before the file is read back.
 */
#include "support/listing_bytes.h"

#include "platform/testing/memory_file_system.h"
#include "text/file_table.h"
#include "text/text_writer.h"

namespace wadroll::testing {

std::string listingBytes(ListingWriter& listing, const std::vector<ListedEntry>& entries) {
  MemoryFileSystem files;
  FileTable table(files);
  TextWriter& output = table.openForWriting("OUT", 3);
  listing.writeHeading(output);
  for (const ListedEntry& e : entries) {
    listing.writeEntry(output, e.entry, e.path);
  }
  listing.writeClosing(output);
  table.closeAll();
  // Without contents for OUT the result is empty.
  return files.contents("OUT").value_or("");
}

}  // namespace wadroll::testing
