/*
 * Checks that extractEntry gives the right record or the right failure for a description file.
 * Each outcome is turned into a text, so that records and failures can be compared alike. Two
 * tables of cases fix the rules for keys and for the description block, and both the one-pass code
 * and a model that makes ten searches are held to them. The model then serves as the reference for
 * generated and real files, read in pieces of various sizes and with reads that fail at chosen
 * places. Other tests cover opening, the channel and the reuse of a record.
 */
#include "classic/listing/extract_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "support/description_files.h"
#include "support/entry_text.h"
#include "support/real_corpus.h"
#include "support/real_file_system.h"
#include "support/temp_dir.h"
#include "support/ten_search_model.h"
#include "platform/testing/memory_file_system.h"

namespace wadroll {
namespace {

using testing::continued;
using testing::crlfLines;
using testing::describe;
using testing::kCastleKeep;
using testing::kCastleKeepEntry;
using testing::labelled;

using testing::visible;

// What an extraction gives: the record, or the number and place of the failure it raised.
std::string outcomeOf(FileSystem& files, WadEntry (*extract)(FileTable&, std::string_view),
                      std::string_view path = "WAD.TXT") {
  // The table is new for each extraction, so a channel left open by an earlier one cannot affect
  // this one.
  FileTable table(files);
  try {
    return describe(extract(table, path));
  } catch (const RunError& failure) {
    // The place is part of the text, so two failures with the same number but raised by different
    // operations do not count as equal.
    return "RunError " + std::to_string(static_cast<int>(failure.number())) + " at " +
           std::to_string(failure.location());
  }
}

// Has the signature outcomeOf takes, which lets the one pass and the model be run through the same
// code.
WadEntry onePass(FileTable& files, std::string_view path) {
  return extractEntry(files, path);
}

// The failure of a read, in the form outcomeOf gives it: number 62 becomes "RunError 62 at 770",
// since 0x0302 is 770.
std::string failureOf(int number) {
  return "RunError " + std::to_string(number) + " at " + std::to_string(0x0302);
}

// One description file and what must come of it; both extractions are tested against the same
// cases.
struct Case {
  const char* what;
  std::string file;
  // The expected record, or the failure's number.
  std::variant<WadEntry, int> expected;
};

// Puts either kind of expectation into the form outcomeOf returns, so a record expected where a
// failure came, or the reverse, shows as a plain difference of texts.
std::string expectedOutcome(const Case& c) {
  if (const auto* entry = std::get_if<WadEntry>(&c.expected)) {
    return describe(*entry);
  }
  return failureOf(std::get<int>(c.expected));
}

const std::string k30Bytes = "continued text of thirty bytes";  // a value long enough to continue

std::vector<std::string> manyContinuations(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    lines.push_back(continued("line " + std::to_string(i)));
  }
  return lines;
}

std::vector<Case> keyMatchingCases() {
  // The value starts in column 27, so a line of 26 bytes still has an empty one. A key line with
  // an empty value settles its key all the same: the bare line "Episode" replaces the default
  // episode with an empty text. In the case of two titles, "Single player" is first answered no,
  // and the later yes is not looked at. The case with 40000 bytes after the template passes only
  // if the extraction stops once every key is settled, before it reaches that line.
  return {
      {"a file to the template", kCastleKeep, kCastleKeepEntry},
      {"every key, then long lines that are never read",
       kCastleKeep + std::string(40000, 'x') + "\r\n", kCastleKeepEntry},
      {"no key at all gives the defaults", crlfLines({"Just some text", "", "and more"}),
       WadEntry{}},
      {"only the first five bytes count, in any case of A-Z",
       crlfLines({labelled("TITLES", "Upper"), labelled("fILENAME:", "mixed"),
                  labelled("EpIsOdE", "E2")}),
       WadEntry{.title = "Upper", .fileName = "mixed", .episode = "E2"}},
      {"a key line may stand anywhere; the first of two wins",
       crlfLines({labelled("Description", "text"), "", labelled("Title", "first"),
                  labelled("title", "second"), labelled("Single player", "No"),
                  labelled("Single player", "Yes")}),
       WadEntry{.title = "first", .description = {"text", ""}}},
      {"a leading blank, a short line, a missing blank in the key: no match",
       crlfLines({" " + labelled("Single player", "Yes"), "Sing", labelled("News", "Yes"),
                  labelled("New_sounds", "Yes"), "titl"}),
       WadEntry{}},
      {"bytes above 127 and folded look-alikes never match",
       crlfLines({"\xC4\xC4\xC4\xC4\xC4\xC4 box line", labelled("\xC9pisode", "E9"),
                  labelled("T\xCDtle", "no"), "\xFF\xFE\xFD\xFC\xFB"}),
       WadEntry{}},
      {"the value runs from column 27 to the end, blanks kept",
       crlfLines({labelled("Title", " padded  "), labelled("Filename", "X.WAD\t")}),
       WadEntry{.title = " padded  ", .fileName = "X.WAD\t"}},
      {"a key line of 26 bytes has the empty value, which replaces the episode's default",
       crlfLines({labelled("Episode", ""), labelled("Title", "")}), WadEntry{.episode = ""}},
      {"a key line of 27 bytes has a value of one byte",
       crlfLines({labelled("Episode", "1"), labelled("Single", "y")}),
       WadEntry{.episode = "1", .playModes = "S "}},
      {"lines shorter than 26 bytes have the empty value",
       crlfLines({"Title: Short", "Episode", "Single player: Yes"}), WadEntry{.episode = ""}},
      {"yes answers in any case; flags in table order whatever the file's order",
       crlfLines({labelled("Deathmatch", "YES"), labelled("New music", "yes"),
                  labelled("Cooperative", "no"), labelled("Single player", "Yes"),
                  labelled("New graphics", "Y"), labelled("New sounds", "Yep")}),
       WadEntry{.playModes = "S D ", .newContent = "NS NG NM "}},
      {"a yes answer counts in column 27 only",
       crlfLines({"Single player           :Yes", "Cooperative             :  Yes",
                  labelled("Deathmatch", " Yes"), labelled("New sounds", "")}),
       WadEntry{}},
  };
}

std::vector<Case> descriptionBlockCases() {
  std::vector<std::string> nineteen = manyContinuations(19);
  // The key line fills slot 0 and the 19 continuations fill slots 1 to 19, which makes the block
  // full.
  nineteen.insert(nineteen.begin(), labelled("Description", "first"));
  std::vector<std::string> twentyFive = manyContinuations(25);
  twentyFive.insert(twentyFive.begin(), labelled("Description", "first"));
  // Every other key is settled before the block, so the pass stops at slot 20 and never
  // reads the line that is too long.
  for (const char* label : {"Title", "Filename", "Episode", "Single player", "Cooperative",
                            "Deathmatch", "New sounds", "New graphics", "New music"}) {
    // Each label goes in front of the description line, so its key is settled before the block
    // begins. The value "Y" is both a text for the title, file name and episode and a yes answer
    // for the six flags.
    twentyFive.insert(twentyFive.begin(), labelled(label, "Y"));
  }
  // Stands as a tripwire: an extraction that read on to this line would fail instead of giving the
  // record.
  twentyFive.push_back(std::string(40000, 'x'));

  WadEntry full{.description = {"first"}};
  for (std::size_t slot = 1; slot < DescriptionSlots; ++slot) {
    // Slot 0 holds the key line's own value, so the numbered lines begin at slot 1.
    full.description[slot] = "line " + std::to_string(slot);
  }
  WadEntry fullWithKeys = full;
  fullWithKeys.title = fullWithKeys.fileName = fullWithKeys.episode = "Y";
  fullWithKeys.playModes = "S C D ";
  fullWithKeys.newContent = "NS NG NM ";
  // Inside a block the end of the file is not tested before the next read. With 3 continuations
  // the code goes on to read slot 4, meets the end and raises 62; with 18 it fails in the same way
  // at slot 19. With 19 the block is full, so the end is tested and the extraction finishes
  // normally. A description key line that is itself the last line starts no block, because atEnd
  // is asked right after it. A line of 26 blanks is too short to have a value, so it ends the
  // block and is kept whole.
  return {
      {"a short line ends the block and is kept uncut",
       crlfLines(
           {labelled("Description", "one"), continued("two"), continued("three"), "twelve bytes"}),
       WadEntry{.description = {"one", "two", "three", "twelve bytes"}}},
      {"a line of 26 blanks ends the block as it stands",
       crlfLines({labelled("Description", "one"), std::string(26, ' '), continued("not read")}),
       WadEntry{.description = {"one", std::string(26, ' ')}}},
      {"an empty own value, then continuations",
       crlfLines({labelled("Description", ""), continued("two"), ""}),
       WadEntry{.description = {"", "two", ""}}},
      {"a continuation line may also be another key's line",
       crlfLines({labelled("Description", "one"), labelled("Title", "Both"),
                  labelled("Episode", "E3"), "end"}),
       WadEntry{.title = "Both", .episode = "E3", .description = {"one", "Both", "E3", "end"}}},
      {"a key line that is the file's last line, with a line end",
       crlfLines({labelled("Title", "T"), labelled("Description", "only")}),
       WadEntry{.title = "T", .description = {"only"}}},
      {"a key line that is the file's last line, without a line end",
       labelled("Description", "only"), WadEntry{.description = {"only"}}},
      {"19 continuations fill the 20 slots and end the block at the file's end",
       crlfLines(nineteen), full},
      {"the block ends after slot 20; what follows is not read", crlfLines(twentyFive),
       fullWithKeys},
      {"3 continuations and then the end of the file",
       crlfLines({labelled("Description", "one"), continued(k30Bytes), continued(k30Bytes),
                  continued(k30Bytes)}),
       62},
      {"18 continuations and then the end of the file", crlfLines([] {
         // With the key line these fill slots 0 to 18, leaving just one slot for the read that
         // fails.
         std::vector<std::string> lines = manyContinuations(18);
         lines.insert(lines.begin(), labelled("Description", "first"));
         return lines;
       }()),
       62},
      {"an empty file", "", 62},
      {"a file that begins with its end mark", "\x1A" + kCastleKeep, 62},
      {"Ctrl-Z inside a block ends the data before the block ends",
       crlfLines({labelled("Description", "one"), continued(k30Bytes)}) + "\x1A" + kCastleKeep, 62},
      {"Ctrl-Z right after a key line makes it the last line",
       crlfLines({labelled("Title", "T"), labelled("Description", "one")}) + "\x1A" + kCastleKeep,
       WadEntry{.title = "T", .description = {"one"}}},
  };
}

TEST(ExtractEntry, MatchesKeysByTheirFirstFiveBytes) {
  for (const Case& c : keyMatchingCases()) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    // outcomeOf opens "WAD.TXT" unless told otherwise, so the file has to carry this name.
    files.add("WAD.TXT", c.file);
    EXPECT_EQ(outcomeOf(files, onePass), expectedOutcome(c)) << visible(c.file);
  }
}

// Every key with one of its first five bytes changed to any other byte that leaves the line
// whole (a letter's other case is the same key), unless that makes another key: texts next to
// the keys, some of them sharing a key's place in any table of the keys, none of them a key.
TEST(ExtractEntry, NoTextNextToAKeyIsAKey) {
  static constexpr std::string_view kLabels[] = {
      "description",  "single player", "cooperative", "deathmatch", "new sounds",
      "new graphics", "new music",     "title",       "filename",   "episode"};
  std::vector<std::string> lines;
  for (const std::string_view label : kLabels) {
    for (std::size_t at = 0; at < 5; ++at) {
      // Zero is left out of the bytes tried; the generated files bring zero bytes in.
      for (int byte = 1; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        // A line end or end mark would break the line or end the data, and the lines after it
        // would go untested. Flipping bit 0x20 turns a letter into its other case, which is still
        // the same key.
        if (c == '\n' || c == '\r' || c == '\x1a' || c == label[at] || (c ^ 0x20) == label[at]) {
          continue;
        }
        std::string changed(label);
        // The fold lets capitals count too: "new sounds" with its fifth byte changed to 'G' begins
        // with the key "new g" and must be left out.
        changed[at] = c;
        // "new s", "new g" and "new m" are three keys.
        const char fifth = static_cast<char>(changed[4] | 0x20);
        if (!(changed.starts_with("new ") && (fifth == 's' || fifth == 'g' || fifth == 'm'))) {
          // The answer "Yes" makes a wrong match visible, as a flag, as a text in a field or as a
          // description.
          lines.push_back(labelled(changed, "Yes"));
        }
      }
    }
  }
  MemoryFileSystem files;
  // All of the roughly 12,500 changed lines go into a single file, since one wrong match among
  // them is enough to make the record differ from the defaults.
  files.add("WAD.TXT", crlfLines(lines));
  EXPECT_EQ(outcomeOf(files, onePass), describe(WadEntry{}));
}

TEST(ExtractEntry, ReadsTheDescriptionBlock) {
  for (const Case& c : descriptionBlockCases()) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.add("WAD.TXT", c.file);
    // The message shows only the first 400 bytes, because one of the files ends in a line of
    // 40000.
    EXPECT_EQ(outcomeOf(files, onePass), expectedOutcome(c)) << visible(c.file.substr(0, 400));
  }
}

// Holds the model to the hand-written expectations, so that agreeing with it in the later tests
// means more than two extractions sharing a mistake.
TEST(ExtractEntry, TheModelGivesTheSameForEveryCase) {
  std::vector<Case> cases = keyMatchingCases();
  for (Case& c : descriptionBlockCases()) {
    cases.push_back(std::move(c));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.add("WAD.TXT", c.file);
    EXPECT_EQ(outcomeOf(files, testing::extractEntryByTenSearches), expectedOutcome(c));
  }
}

// Two extractions must give exactly two openings, one for each, however many keys are looked for.
// The second can use the channel only because extractEntry closes it before opening the file.
TEST(ExtractEntry, OpensTheFileOnceOnChannelTwo) {
  MemoryFileSystem files;
  files.add("KEEP.TXT", kCastleKeep);
  FileTable table(files);
  extractEntry(table, "KEEP.TXT");
  extractEntry(table, "KEEP.TXT");
  EXPECT_EQ(files.openings("KEEP.TXT"), 2);
  // The last file stays open on its channel until the next extraction or the end of the run.
  EXPECT_THROW(table.openForReading("KEEP.TXT", kDescriptionChannel), RunError);
}

TEST(ExtractEntry, FailsToOpenAsTheFileLayerSays) {
  MemoryFileSystem files;
  files.add("LOCKED.TXT", kCastleKeep);
  // This file exists but refuses to open, unlike "MISSING.TXT", which was never added.
  files.failOpening("LOCKED.TXT", IoFault::Locked);
  const struct {
    std::string_view path;
    ErrorNumber number;
  } cases[] = {
      {"MISSING.TXT", ErrorNumber::FileNotFound},
      {"", ErrorNumber::BadFileNameOrNumber},
      {"WAD?.TXT", ErrorNumber::BadFileName},
      {"LOCKED.TXT", ErrorNumber::PermissionDenied},
  };
  for (const auto& c : cases) {
    FileTable table(files);
    try {
      extractEntry(table, c.path);
      // Reached only when nothing was thrown; without it a path that opened would pass unnoticed.
      ADD_FAILURE() << "no failure for \"" << c.path << "\"";
    } catch (const RunError& failure) {
      EXPECT_EQ(failure.number(), c.number) << c.path;
      // An opening fails at this place whatever the reason, and a read at 0x0302, so the place
      // tells the two apart.
      EXPECT_EQ(failure.location(), 0x0102) << c.path;
    }
  }
}

TEST(ExtractEntry, ReusedRecordStartsAfresh) {
  MemoryFileSystem files;
  files.add("KEEP.TXT", kCastleKeep);
  // The line begins with 'n', as three of the keys do, yet matches none of them. Anything still in
  // the record after this file was left over from the first.
  files.add("NONE.TXT", "nothing here\r\n");
  FileTable table(files);
  WadEntry entry;
  extractEntry(table, "KEEP.TXT", entry);
  extractEntry(table, "NONE.TXT", entry);
  EXPECT_EQ(describe(entry), describe(WadEntry{}));
}

// Generated description files: template lines and their near misses in random order, with
// every kind of line end, long lines, zero bytes and end marks.
class FileGenerator {
 public:
  // One seed gives the same files on each run of the same build. Another standard library may draw
  // different ones, because the results of uniform_int_distribution are not fixed by the C++
  // standard.
  explicit FileGenerator(unsigned seed) : random_(seed) {}

  std::string file() {
    std::string bytes;
    const int lines = pick(0, 40);
    for (int i = 0; i < lines; ++i) {
      bytes += line();
      bytes += lineEnd();
    }
    if (chance(4)) {
      bytes += line();  // a last line without a line end
    }
    // Without the test for empty bytes the range would be 0 to -1, which the distribution does not
    // allow. The mark goes in front of an existing byte, so it always has something after it.
    if (chance(10) && !bytes.empty()) {
      bytes.insert(static_cast<std::size_t>(pick(0, static_cast<int>(bytes.size()) - 1)), 1,
                   '\x1A');
    }
    return bytes;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // `oneIn` must be at least 1; chance(1) is always true and chance(4) is true for one draw in
  // four.
  bool chance(int oneIn) { return pick(1, oneIn) == 1; }

  std::string randomCase(std::string text) {
    // Only a-z are changed, each with an even chance, so blanks in a label stay and the line still
    // begins with the same key.
    for (char& c : text) {
      if (c >= 'a' && c <= 'z' && chance(2)) {
        c = static_cast<char>(c - 'a' + 'A');
      }
    }
    return text;
  }

  std::string text(int length) {
    static constexpr std::string_view kBytes = "abcXYZ yYnN09:<>&\t\xC4\xE9";
    std::string out;
    for (int i = 0; i < length; ++i) {
      out += kBytes[static_cast<std::size_t>(pick(0, static_cast<int>(kBytes.size()) - 1))];
    }
    return out;
  }

  std::string line() {
    static const char* const kLabels[] = {
        "description", "single player", "cooperative", "deathmatch", "new sounds", "new graphics",
        "new music",   "title",         "filename",    "episode",    "author",     "build time"};
    // Ten equally likely draws: three for template lines, two for continuations and one for each
    // of the other kinds, so that blocks and keys often meet in one file.
    switch (pick(0, 9)) {
      case 0:
      case 1:
      case 2: {  // a template line, its value at column 27 or near it
        std::string label = randomCase(kLabels[pick(0, 11)]);
        // A width of 24 and ": " put the value at column 27; without the ": " it starts at column
        // 25. One time in four the width is 5 to 27, which may also cut the label: "description"
        // at width 5 is "descr", still enough to be the key.
        label.resize(static_cast<std::size_t>(pick(0, 3) == 0 ? pick(5, 27) : 24), ' ');
        const std::string answer = chance(2) ? randomCase("yes") : randomCase("no");
        return label + (chance(3) ? "" : ": ") + (chance(2) ? answer : text(pick(0, 30)));
      }
      case 3:
      case 4:
        return std::string(26, ' ') + text(pick(0, 40));  // a continuation
      case 5:
        return text(pick(0, 28));  // short lines, 26 and 27 bytes among them
      case 6:
        // These lengths lie on both sides of the limit: in a block 25 or 26 blanks end it and are
        // kept whole, while 27 or 28 continue it with a value of one or two blanks.
        return std::string(static_cast<std::size_t>(pick(25, 28)), ' ');
      case 7:
        return chance(50) ? std::string(32767, 'L') : text(pick(200, 3000));  // long lines
      case 8:
        // The leading blank shifts the label by one byte, so the line matches no key although it
        // looks like a template line.
        return " " + randomCase(kLabels[pick(0, 11)]) + std::string(20, ' ') + ": Yes";
      default:
        // The length 6 is given because a string built from the literal alone would stop at the
        // zero byte. The line begins like "title" but has the zero as its third byte, so it must
        // not match.
        return std::string("ti\0tle", 6) + std::string(21, ' ') + "zero byte";
    }
  }

  // Half of the draws give the usual "\r\n". The doubled one adds an empty line, which ends a
  // description block if one is being read.
  std::string lineEnd() {
    switch (pick(0, 5)) {
      case 0:
        return "\n";
      case 1:
        return "\r";
      case 2:
        return "\r\n\r\n";
      default:
        return "\r\n";
    }
  }

  std::mt19937 random_;
};

// The places where a failing read shows which call made it: the first byte of each line.
std::vector<std::size_t> lineStarts(const std::string& file) {
  // The first entry is always there, even for an empty file, so callers may pick from the result
  // without testing it.
  std::vector<std::size_t> starts{0};
  // The loop runs up to the size itself, so a final line end also gives the place just after the
  // last byte, where only the test for the end reads. Both bytes of a "\r\n" count: "a\r\nb" gives
  // 0, 2 and 3.
  for (std::size_t i = 1; i <= file.size(); ++i) {
    if (file[i - 1] == '\n' || file[i - 1] == '\r') {
      starts.push_back(i);
    }
  }
  return starts;
}

// How the file system hands out the bytes. The defaults stand for a plain disk file without
// failures, so a call names only what differs; the names must follow the order of the fields.
struct ReadPattern {
  std::size_t pieceSize = 0;                  // 0: as much as asked for
  std::optional<std::size_t> failingAfter{};  // bytes read before a read fails
  FileKind kind = FileKind::Disk;             // a device is read a byte at a time
};

// One extraction each way under one way of handing out the file's bytes.
void expectSameOutcome(const std::string& file, const ReadPattern& pattern, int& mismatches) {
  MemoryFileSystem files;
  files.add("WAD.TXT", file, pattern.kind);
  files.setReadPieceSize(pattern.pieceSize);
  if (pattern.failingAfter) {
    files.failReading("WAD.TXT", *pattern.failingAfter, IoFault::Failed);
  }
  // Both extractions run on the same file system with the same pieces and the same failure, so a
  // difference can come only from the extractions themselves.
  const std::string model = outcomeOf(files, testing::extractEntryByTenSearches);
  const std::string pass = outcomeOf(files, onePass);
  // The counter goes up only when the outcomes differ. The first five differences are reported in
  // full and later ones are just counted, which keeps the output short if something breaks
  // everywhere.
  if (pass != model && ++mismatches <= 5) {
    ADD_FAILURE() << (pattern.kind == FileKind::Disk ? "disk file" : "device") << ", pieces of "
                  << pattern.pieceSize << ", failing after "
                  << (pattern.failingAfter ? std::to_string(*pattern.failingAfter) : "none")
                  << "\n one pass:     " << pass << "\n ten searches: " << model
                  << "\n file: " << visible(file.substr(0, 2000));
  }
}

// The one pass must give what the ten searches give: the same record, or the same failure
// raised by the same operation on the same channel, whatever size the reads come in and
// wherever one of them fails.
TEST(ExtractEntry, OnePassAgreesWithTenSearches) {
  // Shared by all comparisons of this test, so the limit on reports holds for the hand-written
  // cases and the generated files together.
  int mismatches = 0;
  for (const auto& cases : {keyMatchingCases(), descriptionBlockCases()}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      expectSameOutcome(c.file, {}, mismatches);
      // Pieces of three bytes split the five bytes of a key over at least two reads.
      expectSameOutcome(c.file, {.pieceSize = 3}, mismatches);
      expectSameOutcome(c.file, {.kind = FileKind::Stream}, mismatches);
      for (std::size_t start : lineStarts(c.file)) {
        // The read fails once just before the first byte of a line and once just after it, which
        // separates a failing test for the end from a failing read of the line.
        expectSameOutcome(c.file, {.failingAfter = start}, mismatches);
        expectSameOutcome(c.file, {.failingAfter = start + 1}, mismatches);
      }
    }
  }
  FileGenerator generator(20240601);
  // Kept apart from the generator's own numbers, so a change to the read patterns below leaves the
  // generated files as they are.
  std::mt19937 random(7);
  const auto pick = [&random](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
  };
  for (int round = 0; round < 1000; ++round) {
    SCOPED_TRACE("generated file " + std::to_string(round));
    const std::string file = generator.file();
    const std::vector<std::size_t> starts = lineStarts(file);
    expectSameOutcome(file, {}, mismatches);
    expectSameOutcome(file, {.pieceSize = pick(1, 64)}, mismatches);
    expectSameOutcome(file, {.failingAfter = starts[pick(0, starts.size() - 1)]}, mismatches);
    // The upper bound is the file's size, so the failure can also come after the last byte, when
    // the reader looks for the end.
    expectSameOutcome(file, {.pieceSize = pick(1, 64), .failingAfter = pick(0, file.size())},
                      mismatches);
    expectSameOutcome(file, {.failingAfter = pick(0, file.size()), .kind = FileKind::Stream},
                      mismatches);
  }
  // Differences beyond the five reported show up only in this count.
  EXPECT_EQ(mismatches, 0);
}

// The description files that add-on authors wrote, from the corpus next to the project.
TEST(ExtractEntry, OnePassAgreesWithTenSearchesOnRealFiles) {
  const auto corpus = testing::realCorpusDirectory();
  if (!corpus) {
    // Ends the test here as skipped, so a source tree without the corpus does not fail.
    GTEST_SKIP() << "no corpus of real description files next to the source tree";
  }
  RealFileSystem files;
  int compared = 0;
  for (const std::string& path : testing::realCorpusFiles(*corpus)) {
    const std::string model = outcomeOf(files, testing::extractEntryByTenSearches, path);
    EXPECT_EQ(outcomeOf(files, onePass, path), model) << path;
    // Two equal failures would also count as agreement. This makes sure that a record was compared
    // for each file.
    EXPECT_EQ(model.find("RunError"), std::string::npos) << path;
    ++compared;
  }
  // A corpus directory with no files in it would otherwise pass without a single comparison.
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace wadroll
