// ListingAids: what works beside the listing without changing a step of it: the read-ahead of
// the coming description files, and the progress line at a terminal.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/progress_line.h"
#include "platform/read_ahead.h"
#include "text/text_reader.h"
#include "text/text_writer.h"

namespace wadroll {

struct ListingAids {
  ReadAhead* readAhead = nullptr;    // none: nothing is read ahead
  ProgressLine* progress = nullptr;  // none: no progress is shown
};

// The aids during one listing. Made once the list and the output file are open, it starts the
// read-ahead; told of every entry, it brings the aids up to date every few entries; and when it
// goes, however the listing ends, it stops the read-ahead and erases the progress line, before
// the end of the run shows anything. A listing written to a terminal shows no progress line,
// which would be drawn into it.
class AidsAtWork {
 public:
  AidsAtWork(const ListingAids& aids, std::string_view listName, const TextReader& list,
             const TextWriter& output);
  ~AidsAtWork();
  AidsAtWork(const AidsAtWork&) = delete;
  AidsAtWork& operator=(const AidsAtWork&) = delete;

  void entryListed() {
    if (++entries_ % kEntriesPerReport == 0) {
      report();
    }
  }

  // The aids hear of the listing's progress once for so many entries: often enough for a
  // read-ahead window of hundreds of entries, seldom enough to cost nothing per entry.
  static constexpr std::uint64_t kEntriesPerReport = 32;

 private:
  void report();

  ListingAids aids_;
  const TextReader& list_;
  std::uint64_t entries_ = 0;
};

}  // namespace wadroll
