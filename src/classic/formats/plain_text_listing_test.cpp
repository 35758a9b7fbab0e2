/*
 * Checks the plain-text listing byte for byte. A writer and a list of entries go through
 * testing::listingBytes, and what comes out is compared with a text put together from the shared
 * heading and a separator. The historic form is tested for its block layout and for the longest
 * line it can write, the UTF-8 form for its separator and its decoded paths.
 */
#include "classic/formats/plain_text_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/description_files.h"
#include "support/listing_bytes.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::kCastleKeepEntry;

using testing::visible;

const std::string kSeparator(25, '\xC4');

using Entry = testing::ListedEntry;

// A new writer for each call, so no state passes from one listing to the next.
std::string plainTextListing(const std::vector<Entry>& entries) {
  PlainTextListing listing;
  return testing::listingBytes(listing, entries);
}

// Fills the slots from the first on and leaves the others as WadEntry sets them. Nothing here
// checks the count, so `slots` must not be longer than the description.
WadEntry withSlots(std::vector<std::string> slots) {
  WadEntry entry;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    entry.description[i] = slots[i];
  }
  return entry;
}

const std::string kHeading = "WadRoll wad data listings:\r\n\r\n";

TEST(PlainTextListing, WritesTheBlocks) {
  WadEntry all = withSlots(std::vector<std::string>(20, "d"));
  // With the default episode "-", a blank and no flags, these are three lines; 20 description
  // lines and the separator bring the block to 24.
  std::string allBlock = " ()\r\nP\r\n- \r\n";
  for (int i = 0; i < 20; ++i) {
    allBlock += "d\r\n";
  }
  const struct {
    const char* what;
    std::vector<Entry> entries;
    std::string expected;
  } cases[] = {
      {"two add-ons, one without episode and description",
       {{kCastleKeepEntry, "C:\\WADS\\KEEP.TXT"},
        {{.title = "Old Mines", .fileName = "MINES.WAD", .playModes = "S C D "},
         "C:\\WADS\\MINES.TXT"}},
       kHeading +
           "Castle Keep (KEEP.WAD)\r\nC:\\WADS\\KEEP.TXT\r\nE1M1 S C NS \r\n"
           "A small castle level with\r\na hidden crypt.\r\n" +
           kSeparator + "\r\nOld Mines (MINES.WAD)\r\nC:\\WADS\\MINES.TXT\r\n- S C D \r\n" +
           kSeparator + "\r\n"},
      {"no entries: the heading alone", {}, kHeading},
      {"an entry of defaults has four lines",
       {{WadEntry{}, "X.TXT"}},
       kHeading + " ()\r\nX.TXT\r\n- \r\n" + kSeparator + "\r\n"},
      {"empty slots leave no gap, wherever they stand",
       {{withSlots({"", "two", "", "four"}), "P"}},
       kHeading + " ()\r\nP\r\n- \r\ntwo\r\nfour\r\n" + kSeparator + "\r\n"},
      {"a slot of blanks is written",
       {{withSlots({"   "}), "P"}},
       kHeading + " ()\r\nP\r\n- \r\n   \r\n" + kSeparator + "\r\n"},
      {"all 20 slots give a block of 24 lines",
       {{all, "P"}},
       kHeading + allBlock + kSeparator + "\r\n"},
      {"values are written unchanged: blanks, markup, bytes above 127",
       {{{.title = "Keep  ",
          .fileName = "<B>&amp;",
          .episode = "",
          .description = {"\x94\x99 <i>"}},
         " path with blanks "}},
       kHeading + "Keep   (<B>&amp;)\r\n path with blanks \r\n \r\n\x94\x99 <i>\r\n" + kSeparator +
           "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(visible(plainTextListing(c.entries)), visible(c.expected));
  }
}

TEST(PlainTextListing, TheUtf8FormDrawsItsSeparatorInUtf8AndDecodesThePath) {
  const std::string separator =
      "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
      "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500";
  // The title's byte 0x94 must come back unchanged, while 0x99 in a path shows as U+00D6. A path
  // that is already UTF-8 stays as it is, and a lone 0xE9 becomes U+00E9.
  PlainTextListing listing(OutputCharset::Utf8);
  // Each path chooses on its own; the entry's text is the decorator's to decode.
  const std::string bytes =
      testing::listingBytes(listing, {{{.title = "T\x94"}, "C:\\WADS\\BJ\x99RN.TXT"},
                                      {{}, "/wads/caf\xC3\xA9.txt"},
                                      {{}, "/wads/Unit\xE9.txt"}});
  EXPECT_EQ(visible(bytes),
            visible(kHeading + "T\x94 ()\r\nC:\\WADS\\BJ\u00D6RN.TXT\r\n- \r\n" + separator +
                    "\r\n ()\r\n/wads/caf\u00E9.txt\r\n- \r\n" + separator +
                    "\r\n ()\r\n/wads/Unit\u00E9.txt\r\n- \r\n" + separator + "\r\n"));
}

TEST(PlainTextListing, ALineOverTheLimitCannotBeWritten) {
  const std::string longest(32767 - 3, 't');  // with " ()" exactly at the limit
  // After the title come 5 bytes for " ()" and its line end, 3 for the path line, 4 for "- " and
  // its line end, and 27 for the separator line.
  EXPECT_EQ(plainTextListing({{{.title = longest}, "P"}}).size(),
            kHeading.size() + longest.size() + 5 + 3 + 4 + 27);
  try {
    plainTextListing({{{.title = longest + "t"}, "P"}});
    ADD_FAILURE() << "a line of 32768 bytes was written";
  } catch (const RunError& failure) {
    EXPECT_EQ(failure.number(), ErrorNumber::IllegalFunctionCall);
  }
}

}  // namespace
}  // namespace wadroll
