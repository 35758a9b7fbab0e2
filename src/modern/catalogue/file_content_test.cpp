/*
 * Checks how content is told at three levels: from bytes alone, through a collection's files, and
 * from a look that joins name, status and first bytes. The first two levels end in the same
 * bidding as the third, so the earlier tests pin which content wins and the last one also pins the
 * winning bid. Each test builds its bytes in memory, either with the archive, WAD and catalogue
 * helpers or as short literals holding little more than a signature.
 */
#include "modern/catalogue/file_content.h"

#include <gtest/gtest.h>

#include <string>

#include "support/addon_records.h"
#include "support/archive_fixtures.h"
#include "support/description_files.h"
#include "support/temp_dir.h"
#include "support/written_records.h"
#include "platform/testing/memory_collection_files.h"

namespace wadroll {
namespace {

using enum FileContent;

// A tar names its format at byte 257, after the first member's name, mode and sizes.
std::string tarHead() {
  std::string head(512, '\0');
  // Both replacements put in as many bytes as they take out, so the block stays 512 long and the
  // mark stays at 257. The explicit length 6 keeps the NUL that ends the mark.
  head.replace(0, 8, "keep.txt");
  head.replace(257, 6, std::string("ustar\0", 6));
  return head;
}

TEST(FileContent, EachKindIsToldByTheFilesBytes) {
  const std::string keep = testing::kCastleKeep;
  // Title and Author are two labels, enough for the template, so this catalogue is told apart only
  // because an own output bids 90 against the template's 10.
  const std::string catalogue = testing::written(
      OutputFormat::Text, {testing::makeAddOn("keep.txt", {{loose::Field::Title, "Keep"},
                                                           {loose::Field::Author, "Ann"}})});
  // Signatures holding a NUL are built with an explicit length, since a plain literal would end at
  // it. The xz one is split after \xFD because the hex escape would otherwise take in the 7 that
  // follows. The last case has the WAD's word but is shorter than a WAD header, so it gets no bid.
  const struct {
    const char* label;
    std::string bytes;
    FileContent content;
  } cases[] = {
      {"zip", testing::zipOf({{"keep.txt", keep}}), Archive},
      {"empty zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'), Archive},
      {"7z", testing::sevenZipOf({{"keep.txt", keep}}), Archive},
      {"tar.gz", testing::tarGzOf({{"keep.txt", keep}}), Archive},
      {"bzip2", "BZh91AY&SY", Archive},
      {"xz",
       std::string("\xFD"
                   "7zXZ\0",
                   6),
       Archive},
      {"rar", std::string("Rar!\x1A\x07\x01\0", 8), Archive},
      {"tar", tarHead(), Archive},
      {"IWAD", testing::wadOf({"MAP01", "THINGS"}, "IWAD"), Wad},
      {"PWAD", testing::wadOf({}), Wad},
      {"description", keep, Description},
      {"description, two labels", "Title: Keep\nAuthor: Ann\n", Description},
      {"text catalogue, which reads as the template", catalogue, OwnOutput},
      {"classic listing", "WadRoll wad data listings:\r\n\r\nCastle Keep\r\n", OwnOutput},
      {"list file", "KEEP.TXT\r\nMINES.TXT\r\nC:\\DOOM\\E1.TXT\r\n", Other},
      {"readme", "Read me first.\r\nTitle: only one label\r\n", Other},
      {"empty", "", Other},
      {"PWAD word in a text", "PWAD", Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(contentOf(c.bytes), c.content);
    // Asked of the expected content, so this checks the predicate on its own, even where the line
    // above fails.
    EXPECT_EQ(isCollectionContent(c.content), c.content != Other && c.content != OwnOutput);
  }
}

TEST(FileContent, TheTemplateReadIsHandedOn) {
  AddOn addOn;
  EXPECT_EQ(contentOf(testing::kCastleKeep, &addOn), Description);
  EXPECT_EQ(addOn.field(loose::Field::Title), "Castle Keep");
  // The same add-on is passed again on purpose: a text that fails the template still overwrites
  // it, so the title read before must be gone.
  EXPECT_EQ(contentOf("no labels here\n", &addOn), Other);
  EXPECT_EQ(addOn.field(loose::Field::Title), "");
}

TEST(FileContent, AFileIsReadThroughTheCollectionsFiles) {
  MemoryCollectionFiles files;
  files.add("keep.txt", testing::kCastleKeep);
  // Longer than the part that is read, so the zip's end is cut off; the signature at its start is
  // enough.
  files.add("big.zip", testing::zipOf({{"keep.txt", testing::kCastleKeep}}) +
                           std::string(kMostContentBytes, 'x'));
  files.addProblem("fifo.txt", ReadProblem::NotAFile, "");
  EXPECT_EQ(contentOfFile(files, "keep.txt"), Description);
  EXPECT_EQ(contentOfFile(files, "big.zip"), Archive);
  // No content at all, which differs from Other: that would mean the bytes were read and nobody
  // bid.
  EXPECT_EQ(contentOfFile(files, "fifo.txt"), std::nullopt);
  EXPECT_EQ(contentOfFile(files, "missing.txt"), std::nullopt);
}

// What the name, the status and the first bytes each say, and which says most.
TEST(FileContent, TheHighestBidTakesTheFile) {
  using Status = FileLook::Status;
  // A look keeps only views, so these strings are named here to outlive the table that points into
  // them.
  const std::string zip = testing::zipOf({{"keep.txt", testing::kCastleKeep}});
  const std::string wad = testing::wadOf({"MAP01", "THINGS"});
  const std::string listing = "WadRoll wad data listings:\r\n\r\nCastle Keep\r\n";
  // The sizes are not all the heads' true lengths, as no bidder reads them; `whole` is what marks
  // a large file. With it false the template bids 0 and the archive reader 1, so even a perfect
  // description goes to Archive, while a listing's 90 or a WAD's 70 still wins.
  const struct {
    const char* label;
    FileLook look;
    FileContent content;
    int bid;
  } cases[] = {
      {"an archive's name over a text", {"keep.zip", Status::Regular, 9, testing::kCastleKeep},
       Archive, kBidArchiveName},
      {"an archive's name, not looked at", {"keep.pk3", Status::Unknown, 0, {}}, Archive, kBidArchiveName},
      {"a text's name, not looked at", {"keep.txt", Status::Unknown, 0, {}}, Other, 0},
      {"a pipe, whatever its name", {"keep.zip", Status::NotRegular, 0, {}}, Other, 0},
      {"a zip under a text's name", {"keep.txt", Status::Regular, zip.size(), zip}, Archive,
       kBidArchiveSignature},
      {"a listing of this program's", {"keep.txt", Status::Regular, 40, listing}, OwnOutput,
       kBidOwnOutput},
      {"a WAD", {"keep.txt", Status::Regular, wad.size(), wad}, Wad, kBidWadSignature},
      {"a description", {"keep.txt", Status::Regular, 9, testing::kCastleKeep}, Description,
       kBidTemplate},
      {"the first bytes of a large text",
       {"keep.txt", Status::Regular, 5 << 20, testing::kCastleKeep, false}, Archive,
       kBidTooLargeForText},
      {"the first bytes of a large listing", {"keep.txt", Status::Regular, 5 << 20, listing, false},
       OwnOutput, kBidOwnOutput},
      {"the first bytes of a large WAD", {"keep.wad", Status::Regular, 5 << 20, wad, false}, Wad,
       kBidWadSignature},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const ContentBid bid = winningBid(c.look);
    EXPECT_EQ(bid.content, c.content);
    EXPECT_EQ(bid.bid, c.bid);
  }
  // An archive's name bids 100, above the 90 that is the most bytes can bid; a text's name bids 0.
  EXPECT_TRUE(nameOutbidsBytes("maps/KEEP.TAR.GZ"));
  EXPECT_FALSE(nameOutbidsBytes("maps/keep.txt"));
}

}  // namespace
}  // namespace wadroll
