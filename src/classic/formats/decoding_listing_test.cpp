#include "classic/formats/decoding_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/formats/html_listing.h"
#include "classic/formats/plain_text_listing.h"
#include "classic/listing/listing_run.h"
#include "support/failures.h"
#include "support/listing_bytes.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::visible;

const std::string kSeparator =
    "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
    "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500";

// The plain-text listing in UTF-8 of entries decoded on the way.
std::string decodedListing(const std::vector<testing::ListedEntry>& entries) {
  PlainTextListing plainText(OutputCharset::Utf8);
  DecodingListing decoding(plainText);
  return testing::listingBytes(decoding, entries);
}

TEST(DecodingListing, DecodesEachEntryInTheSetItsFieldsPointTo) {
  const struct {
    const char* what;
    WadEntry entry;
    std::string block;  // the entry's lines up to the separator
  } cases[] = {
      {"code page 437, chosen by the box art of the description for the title too",
       {.title = "Caf\x82 Doom",
        .fileName = "CAFE.WAD",
        .episode = "E1M\xFD",
        .playModes = "S ",
        .newContent = "NM ",
        .description = {"\xCD\xCD\xCD\xCD", "", "Bj\x94rling"}},
       "Caf\u00E9 Doom (CAFE.WAD)\r\nP\r\nE1M\u00B2 S NM \r\n\u2550\u2550\u2550\u2550\r\n"
       "Bj\u00F6rling\r\n"},
      {"Windows-1252",
       {.title = "Erkatt\xE4\xF1\xF1\x65", .description = {"\x93Jimmy\x94 \x96 Unit\xE9"}},
       "Erkatt\u00E4\u00F1\u00F1e ()\r\nP\r\n- \r\n\u201CJimmy\u201D \u2013 Unit\u00E9\r\n"},
      {"UTF-8, a title cut inside an en dash",
       {.title = "\x80\x93 Temple", .fileName = "TEMPLE.WAD", .description = {"Fran\xC3\xA7ois"}},
       "\uFFFD\uFFFD Temple (TEMPLE.WAD)\r\nP\r\n- \r\nFran\u00E7ois\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(visible(decodedListing({{c.entry, "P"}})),
              visible("WadRoll wad data listings:\r\n\r\n" + c.block + kSeparator + "\r\n"));
  }
}

TEST(DecodingListing, EveryEntryChoosesOnItsOwn) {
  // The same byte 0x94 reads as ö after a 437 entry and as ” after a 1252 one.
  const std::string listing = decodedListing({
      {{.title = "Bj\x94rling", .description = {"\xC4\xC4\xC4"}}, "A"},
      {{.title = "\x93Quoted\x94"}, "B"},
  });
  EXPECT_EQ(visible(listing),
            visible("WadRoll wad data listings:\r\n\r\nBj\u00F6rling ()\r\nA\r\n- \r\n"
                    "\u2500\u2500\u2500\r\n" +
                    kSeparator + "\r\n\u201CQuoted\u201D ()\r\nB\r\n- \r\n" + kSeparator + "\r\n"));
}

// Decoded to UTF-8 a line takes up to three bytes for each one read. The limit counts
// characters, so a line of box drawing is written in both UTF-8 forms exactly when it would be
// written as read.
TEST(DecodingListing, TheLimitOfALineCountsItsCharacters) {
  const auto failureOfListing = [](ListingWriter& writer, std::size_t boxes) {
    DecodingListing decoding(writer);
    return testing::failureAt(testing::failureOf([&] {
      testing::listingBytes(decoding, {{{.description = {std::string(boxes, '\xCD')}}, "P"}});
    }));
  };
  const std::string tooLong = testing::failureAt(ErrorNumber::IllegalFunctionCall,
                                                 FailingOperation::WriteLine, kOutputChannel);
  for (const std::size_t boxes : {std::size_t{32767}, std::size_t{32768}}) {
    SCOPED_TRACE(boxes);
    PlainTextListing plainText(OutputCharset::Utf8);
    HtmlListing html([](std::string_view path) { return std::string(path); });
    const std::string expected = boxes <= 32767 ? "none" : tooLong;
    EXPECT_EQ(failureOfListing(plainText, boxes), expected);
    EXPECT_EQ(failureOfListing(html, boxes), expected);
  }
}

}  // namespace
}  // namespace wadroll
