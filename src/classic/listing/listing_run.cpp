#include "classic/listing/listing_run.h"

#include <new>

#include "platform/run_error.h"
#include "platform/stop_signals.h"
#include "text/text_reader.h"

namespace wadroll {

void runListing(FileTable& files, std::string_view listFileName, std::string_view outputFileName,
                ListingWriter& listing, EntryReader readEntry, const ListingAids& aids) {
  TextReader& list = files.openForReading(listFileName, kListChannel);
  TextWriter& output = files.openForWriting(outputFileName, kOutputChannel);
  AidsAtWork aidsAtWork(aids, listFileName, list, output);
  listing.writeHeading(output);
  // One record for the whole run: each extraction starts it afresh but keeps its memory.
  WadEntry entry;
  long listLine = 0;
  do {
    throwIfStopRequested();
    // The view holds until the list is read again; the entry uses another channel.
    const std::string_view entryPath = list.readLine();
    // A failure of this entry names its list line.
    files.nameFromListLine(kDescriptionChannel, ++listLine);
    try {
      readEntry(files, entryPath, entry);
    } catch (const std::bad_alloc&) {
      throw RunError(ErrorNumber::OutOfStringSpace, FailingOperation::ReadLine,
                     kDescriptionChannel);
    }
    try {
      listing.writeEntry(output, entry, entryPath);
    } catch (const std::bad_alloc&) {
      throw RunError(ErrorNumber::OutOfStringSpace, FailingOperation::WriteLine, kOutputChannel);
    }
    aidsAtWork.entryListed();
  } while (!list.atEnd());
  listing.writeClosing(output);
  files.close(kListChannel);
  files.close(kDescriptionChannel);
  files.close(kOutputChannel);
}

}  // namespace wadroll
