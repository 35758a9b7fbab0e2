#include "app/run.h"

#include "app/command_line.h"
#include "app/usage.h"
#include "banner/banner_screen.h"
#include "formats/html_listing.h"
#include "formats/plain_text_listing.h"
#include "listing/extract_entry.h"
#include "listing/lint_run.h"
#include "listing/listing_run.h"
#include "listing/tidy_entry.h"
#include "textio/console.h"
#include "textio/file_table.h"
#include "textio/run_ends.h"

namespace wadroll {
namespace {

// The most one extraction takes from a description file that is a pipe or a character device
// (not a terminal). Such a file may give data for ever, /dev/urandom for one: its lines end,
// but no key ever settles. Real description files hold a few kilobytes.
constexpr std::size_t kMostDescriptionDeviceData = std::size_t{1} << 20;

void writeListing(FileTable& files, const CommandLine& line) {
  const EntryReader readEntry =
      line.tidy ? EntryReader{extractTidyEntry} : EntryReader{extractEntry};
  if (line.mode == OutputMode::Html) {
    HtmlListing listing;
    runListing(files, line.typedWords[1], line.typedWords[2], listing, readEntry);
  } else {
    PlainTextListing listing;
    runListing(files, line.typedWords[1], line.typedWords[2], listing, readEntry);
  }
}

}  // namespace

int run(std::string_view commandText, const Platform& platform) {
  Console console(platform.output, platform.keyboard);
  FileTable files(platform.files, [&console](std::string_view line) { console.printLine(line); });
  const RunSurroundings surroundings{
      files, console, platform.output, platform.keyboard, platform.clock, platform.errors};
  bool clean = true;
  try {
    const InfoRequest info = infoRequest(commandText);
    const CommandLine line = parseCommandLine(commandText);
    if (info == InfoRequest::Help) {
      writeHelp(console);
    } else if (info == InfoRequest::Version) {
      writeVersion(console);
    } else if (line.wordCount == 0) {
      writeUsage(console);
    } else if (line.mode == OutputMode::Heckle) {
      runBannerScreen(console, platform.clock);
    } else {
      files.limitDeviceData(kDescriptionChannel, kMostDescriptionDeviceData);
      if (line.lint) {
        // The note on bytes above 127 is the place for the code page a file would be read in.
        clean =
            runLint(files, platform.files, line.typedWords[1], line.typedWords[2], highBytesNote);
      } else {
        writeListing(files, line);
      }
    }
    // A report that holds a problem ends with 1, as a compiler's errors do.
    const int status = endRun(surroundings);
    return status == 0 && !clean ? 1 : status;
  } catch (const RunError& failure) {
    return failureEnd(surroundings, failure);
  } catch (const StopRequested& stop) {
    return stopEnd(surroundings, stop.signal);
  }
}

}  // namespace wadroll
