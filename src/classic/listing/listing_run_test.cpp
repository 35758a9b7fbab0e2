#include "classic/listing/listing_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "platform/testing/fake_read_ahead.h"
#include "platform/testing/memory_file_system.h"
#include "platform/testing/memory_streams.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

using testing::visible;

// Writes one marker line for every call, so that a test sees the order of the steps and
// which entries reached the output.
class MarkerListing final : public ListingWriter {
 public:
  void writeHeading(TextWriter& output) override { output.writeLine("heading"); }
  void writeEntry(TextWriter& output, const WadEntry& entry, std::string_view path) override {
    output.writeLine("entry " + entry.title + " from " + std::string(path));
  }
  void writeClosing(TextWriter& output) override { output.writeLine("closing"); }
};

std::string titled(std::string_view title) {
  std::string line = "Title";
  line.resize(26, ' ');
  return line.append(title).append("\r\n");
}

struct Outcome {
  std::optional<std::string> output;  // the output file, if it exists
  int error = 0;                      // the number raised, or 0
};

// Runs the listing as the tool does, ending a failure by closing every file.
Outcome runWith(MemoryFileSystem& files, std::string_view list = "LIST.LST",
                std::string_view out = "OUT.TXT") {
  FileTable table(files);
  MarkerListing listing;
  Outcome outcome;
  try {
    runListing(table, list, out, listing);
  } catch (const RunError& failure) {
    outcome.error = static_cast<int>(failure.number());
    table.closeAll();
  }
  outcome.output = files.contents(out);
  return outcome;
}

MemoryFileSystem withDescriptions() {
  MemoryFileSystem files;
  files.add("A.TXT", titled("Alpha"));
  files.add("B.TXT", titled("Beta"));
  files.add("C.TXT", titled("Gamma"));
  return files;
}

TEST(ListingRun, EveryListLineIsOneEntry) {
  const struct {
    const char* what;
    std::string list;
    std::string output;
    int error;
  } cases[] = {
      {"three lines, each with a line end", "A.TXT\r\nB.TXT\r\nC.TXT\r\n",
       "heading\r\nentry Alpha from A.TXT\r\nentry Beta from B.TXT\r\nentry Gamma from C.TXT\r\n"
       "closing\r\n",
       0},
      {"the last line without a line end", "A.TXT\r\nB.TXT",
       "heading\r\nentry Alpha from A.TXT\r\nentry Beta from B.TXT\r\nclosing\r\n", 0},
      {"line feeds alone", "A.TXT\nB.TXT\n",
       "heading\r\nentry Alpha from A.TXT\r\nentry Beta from B.TXT\r\nclosing\r\n", 0},
      {"one path twice gives two entries", "A.TXT\r\nA.TXT\r\n",
       "heading\r\nentry Alpha from A.TXT\r\nentry Alpha from A.TXT\r\nclosing\r\n", 0},
      {"the end mark ends the list",
       "A.TXT\r\n\x1A"
       "B.TXT\r\n",
       "heading\r\nentry Alpha from A.TXT\r\nclosing\r\n", 0},
      {"an empty line after the last path is an entry with an empty name", "A.TXT\r\n\r\n",
       "heading\r\nentry Alpha from A.TXT\r\n", 52},
      {"a path that names no file", "A.TXT\r\nMISSING.TXT\r\nB.TXT\r\n",
       "heading\r\nentry Alpha from A.TXT\r\n", 53},
      {"the path is not trimmed", "A.TXT \r\n", "heading\r\n", 53},
      {"an empty list fails on its first read", "", "heading\r\n", 62},
      {"a list that begins with its end mark",
       "\x1A"
       "A.TXT\r\n",
       "heading\r\n", 62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files = withDescriptions();
    files.add("LIST.LST", c.list);
    const Outcome outcome = runWith(files);
    EXPECT_EQ(outcome.error, c.error);
    ASSERT_TRUE(outcome.output.has_value());
    EXPECT_EQ(visible(*outcome.output), visible(c.output));
  }
}

TEST(ListingRun, LeavesTheOutputAloneWhenTheListCannotBeOpened) {
  for (std::string_view list : {"MISSING.LST", "", "LI*T.LST", "SCRN:"}) {
    SCOPED_TRACE(list);
    MemoryFileSystem files = withDescriptions();
    files.add("OUT.TXT", "old listing\r\n");
    const Outcome outcome = runWith(files, list);
    EXPECT_NE(outcome.error, 0);
    EXPECT_EQ(outcome.output, "old listing\r\n");
    EXPECT_EQ(files.openings("OUT.TXT"), 0);
  }
}

TEST(ListingRun, OutputFileStates) {
  // A longer old listing is replaced whole.
  {
    MemoryFileSystem files = withDescriptions();
    files.add("LIST.LST", "A.TXT\r\n");
    files.add("OUT.TXT", std::string(10000, 'o'));
    EXPECT_EQ(runWith(files).output, "heading\r\nentry Alpha from A.TXT\r\nclosing\r\n");
  }
  // The list itself as the output: refused, and the list is not changed.
  {
    MemoryFileSystem files = withDescriptions();
    files.add("LIST.LST", "A.TXT\r\n");
    const Outcome outcome = runWith(files, "LIST.LST", "LIST.LST");
    EXPECT_EQ(outcome.error, 55);
    EXPECT_EQ(outcome.output, "A.TXT\r\n");
  }
  // A full disk: what went out before the failure stays.
  {
    MemoryFileSystem files = withDescriptions();
    std::string list;
    for (int i = 0; i < 200; ++i) {
      list += "A.TXT\r\n";
    }
    files.add("LIST.LST", list);
    files.setFreeSpace(1024);
    const Outcome outcome = runWith(files);
    EXPECT_EQ(outcome.error, 61);
    ASSERT_TRUE(outcome.output.has_value());
    EXPECT_EQ(outcome.output->size(), 1024u);
    EXPECT_TRUE(outcome.output->starts_with("heading\r\nentry Alpha from A.TXT\r\n"));
  }
}

TEST(ListingRun, ClosesItsChannelsAtTheEnd) {
  MemoryFileSystem files = withDescriptions();
  files.add("LIST.LST", "A.TXT\r\nB.TXT\r\n");
  FileTable table(files);
  MarkerListing listing;
  runListing(table, "LIST.LST", "OUT.TXT", listing);
  // Every line reached the file, and each channel is free again.
  EXPECT_EQ(files.contents("OUT.TXT"),
            "heading\r\nentry Alpha from A.TXT\r\nentry Beta from B.TXT\r\nclosing\r\n");
  // The description files were opened once per entry.
  EXPECT_EQ(files.openings("A.TXT"), 1);
  EXPECT_EQ(files.openings("B.TXT"), 1);
  for (int channel : {kListChannel, 2, kOutputChannel}) {
    EXPECT_NO_THROW(table.openForReading("A.TXT", channel).close()) << "channel " << channel;
  }
}

TEST(ListingRun, StopsBeforeTheNextEntryWhenAskedTo) {
  installStopHandlers();
  MemoryFileSystem files = withDescriptions();
  files.add("LIST.LST", "A.TXT\r\nB.TXT\r\n");
  FileTable table(files);
  MarkerListing listing;
  ::raise(SIGTERM);
  EXPECT_THROW(runListing(table, "LIST.LST", "OUT.TXT", listing), StopRequested);
  clearPendingStopSignal();
  table.closeAll();
  EXPECT_EQ(files.contents("OUT.TXT"), "heading\r\n");
  EXPECT_EQ(files.openings("A.TXT"), 0);
}

// A clock for the progress line on which every look takes a second.
std::chrono::steady_clock::time_point secondPerLook() {
  static std::chrono::steady_clock::time_point now;
  return now += std::chrono::seconds(1);
}

// The read-ahead starts once both files are open, on the list the listing reads, hears how far
// the listing has come, and is stopped at every end, as the progress line is erased, before
// the end of the run could show anything. A listing written to a terminal shows no progress.
TEST(ListingRun, AidsWorkWhileTheEntriesAreListedAndEndWithTheListing) {
  const std::string erase = "\r\x1b[K";
  std::string hundred;
  for (int i = 0; i < 100; ++i) {
    hundred += i == 70 ? "MISSING.TXT\r\n" : "A.TXT\r\n";
  }
  const std::string fixed = std::string(hundred).replace(70 * 7, 13, "A.TXT\r\n");
  const struct {
    const char* what;
    std::string list;
    const char* output;
    bool stopSignal;
    int error;
    std::uint64_t passed;  // what the read-ahead last heard
  } cases[] = {
      {"a whole listing", fixed, "OUT.TXT", false, 0, 96},
      {"a failure on line 71", hundred, "OUT.TXT", false, 53, 64},
      {"a stop signal", hundred, "OUT.TXT", true, 0, 0},
      {"an output file that cannot be opened", hundred, "LIST.LST", false, 55, 0},
      {"a listing written to a terminal", fixed, "TTY", false, 0, 96},
  };
  installStopHandlers();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files = withDescriptions();
    files.add("LIST.LST", c.list);
    files.add("TTY", "", FileKind::Terminal);
    FileTable table(files);
    MarkerListing listing;
    FakeReadAhead readAhead;
    MemoryStandardError errors(/*terminal=*/true);
    ProgressLine progress(errors, secondPerLook);
    int error = 0;
    bool stopped = false;
    if (c.stopSignal) {
      ::raise(SIGTERM);
    }
    try {
      runListing(table, "LIST.LST", c.output, listing, extractEntry, {&readAhead, &progress});
    } catch (const RunError& failure) {
      error = static_cast<int>(failure.number());
    } catch (const StopRequested&) {
      stopped = true;
    }
    clearPendingStopSignal();
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(stopped, c.stopSignal);
    EXPECT_FALSE(readAhead.running);
    EXPECT_EQ(readAhead.passedEntries, c.passed);
    if (c.error == 55) {
      EXPECT_EQ(readAhead.startedOn, "") << "started before the output file was open";
      EXPECT_EQ(errors.bytes(), "");
    } else {
      EXPECT_EQ(readAhead.startedOn, "LIST.LST");
      EXPECT_TRUE(readAhead.startedWith == files.identify("LIST.LST"));
      EXPECT_EQ(readAhead.stops, 1);
      EXPECT_TRUE(errors.bytes().empty() || errors.bytes().ends_with(erase))
          << visible(errors.bytes());
      const bool progressShown = c.passed != 0 && std::string_view(c.output) != "TTY";
      EXPECT_EQ(errors.bytes().empty(), !progressShown) << visible(errors.bytes());
    }
    table.closeAll();
  }
}

}  // namespace
}  // namespace wadroll
