/*
 * Checks a whole listing run against files held in memory: which steps are written and in what
 * order, which number a failure raises, and what is left in the output file afterwards.
 * MarkerListing turns the steps into marker lines, so the expected texts show the order directly.
 * runWith hands back the output and the error number together. The last two tests drive runListing
 * on a table of their own, because they still need that table once the run has ended.
 */
#include "listing/listing_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "textio/memory_file_system.h"
#include "textio/stop_signals.h"

namespace wadroll {
namespace {

using testing::visible;

// Writes one marker line for every call, so that a test sees the order of the steps and
// which entries reached the output.
class MarkerListing final : public ListingWriter {
 public:
  void writeHeading(TextWriter& output) override { output.writeLine("heading"); }
  // The title shows that the description file was read, and the path shows that the list line was
  // passed on as it stands.
  void writeEntry(TextWriter& output, const WadEntry& entry, std::string_view path) override {
    output.writeLine("entry " + entry.title + " from " + std::string(path));
  }
  void writeClosing(TextWriter& output) override { output.writeLine("closing"); }
};

// The value starts at offset 26: "Title" has 5 characters and the resize adds 21 blanks. There is
// no colon, so the titles the tests expect rest on the position alone.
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
    // A run that throws may leave files open, so they are closed here before the output is read
    // back below.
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

// The output shows where a run stopped. The heading is written before the list is first read, so
// an empty list still leaves the heading and raises 62. A failure at an entry leaves out that
// entry, the later ones and the closing: with MISSING.TXT second, A.TXT is listed, 53 is raised
// and B.TXT is not reached.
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
    // Each case gets a new file system, so an output file left by the case before cannot pass for
    // this one's.
    MemoryFileSystem files = withDescriptions();
    files.add("LIST.LST", c.list);
    const Outcome outcome = runWith(files);
    EXPECT_EQ(outcome.error, c.error);
    ASSERT_TRUE(outcome.output.has_value());
    EXPECT_EQ(visible(*outcome.output), visible(c.output));
  }
}

// The list has to be opened before the output; the other way round, a mistyped list name would
// already have emptied the old listing. The opening count of 0 proves the order.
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
    // Far longer than the new listing, so writing over the start without cutting the file would
    // leave a tail of o's.
    files.add("OUT.TXT", std::string(10000, 'o'));
    EXPECT_EQ(runWith(files).output, "heading\r\nentry Alpha from A.TXT\r\nclosing\r\n");
  }
  // The list itself as the output: refused, and the list is not changed.
  {
    MemoryFileSystem files = withDescriptions();
    files.add("LIST.LST", "A.TXT\r\n");
    // The list is already open for reading when the same name is asked for as the output, which
    // raises 55.
    const Outcome outcome = runWith(files, "LIST.LST", "LIST.LST");
    EXPECT_EQ(outcome.error, 55);
    EXPECT_EQ(outcome.output, "A.TXT\r\n");
  }
  // A full disk: what went out before the failure stays.
  {
    MemoryFileSystem files = withDescriptions();
    std::string list;
    // 200 entries of 24 bytes and a heading of 9 come to 4809 bytes, well over the 1024 allowed.
    // The heading and 42 entries take 1017 bytes, so the file ends 7 bytes into the next entry.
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
  // Runs after the opening counts are checked, because it opens A.TXT again on each channel.
  for (int channel : {kListChannel, 2, kOutputChannel}) {
    EXPECT_NO_THROW(table.openForReading("A.TXT", channel).close()) << "channel " << channel;
  }
}

TEST(ListingRun, StopsBeforeTheNextEntryWhenAskedTo) {
  // Has to come before the raise: under the default action SIGTERM would end the test program.
  installStopHandlers();
  MemoryFileSystem files = withDescriptions();
  files.add("LIST.LST", "A.TXT\r\nB.TXT\r\n");
  FileTable table(files);
  MarkerListing listing;
  ::raise(SIGTERM);
  // The request is noticed after the heading and before the first description file is opened,
  // hence the heading alone and no opening of A.TXT.
  EXPECT_THROW(runListing(table, "LIST.LST", "OUT.TXT", listing), StopRequested);
  // The pending signal belongs to the whole process, so without this it could stop a listing in a
  // later test.
  clearPendingStopSignal();
  table.closeAll();
  EXPECT_EQ(files.contents("OUT.TXT"), "heading\r\n");
  EXPECT_EQ(files.openings("A.TXT"), 0);
}

}  // namespace
}  // namespace wadroll
