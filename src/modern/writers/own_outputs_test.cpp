#include "modern/writers/own_outputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/addon_records.h"
#include "support/description_files.h"
#include "support/temp_dir.h"
#include "support/written_records.h"

namespace wadroll {
namespace {

using enum loose::Field;
using testing::makeAddOn;

// Every writer's real output, with records and without, is known for this program's own; the
// classic listings' are checked from the program's own files (tests/kept_files_test.cpp).
TEST(OwnOutputs, EveryModernCatalogueIsKnownByItsFirstBytes) {
  const std::vector<AddOn> records = {
      makeAddOn("maps/keep.txt", {{Title, "Castle Keep"}, {Author, "J. Doe"}}, 300),
      makeAddOn("maps/crypt.txt", {{Title, "Crypt"}}, 20)};
  for (const OutputFormat format : {OutputFormat::Text, OutputFormat::Html, OutputFormat::Json,
                                    OutputFormat::JsonLines, OutputFormat::Csv}) {
    SCOPED_TRACE(std::string(nameOf(format)));
    for (const auto& addOns : {records, std::vector<AddOn>(records.begin(), records.begin() + 1),
                               testing::hostileAddOns()}) {
      EXPECT_TRUE(beginsLikeOwnOutput(testing::written(format, addOns)));
    }
    EXPECT_TRUE(beginsLikeOwnOutput(testing::written(format, records, {"../"})));
    // A catalogue that lists nothing: the text and the JSON lines are then empty, and no one's.
    const std::string empty = testing::written(format, {});
    EXPECT_EQ(beginsLikeOwnOutput(empty), !empty.empty());
    EXPECT_EQ(empty.empty(), format == OutputFormat::Text || format == OutputFormat::JsonLines);
  }
}

TEST(OwnOutputs, OtherFilesAreNotTakenForOurs) {
  const char* const others[] = {
      "",
      "Path: maps/keep.txt\nTitle: Castle Keep\n",  // one blank: a person's file
      "Path:",
      "[1, 2, 3]\n",
      "{\"name\": \"keep\"}\n",
      "title,author\r\nKeep,Doe\r\n",
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<title>My maps</title>\n",
      "<HTML><TITLE>My maps</TITLE>\r\n",
      "WadRoll wad data listings:",  // cut before its line end: no listing is written so
      "PK\x03\x04",
      "PWAD\x01\0\0\0\x0C\0\0\0",
  };
  for (const char* other : others) {
    SCOPED_TRACE(testing::visible(other));
    EXPECT_FALSE(beginsLikeOwnOutput(other));
  }
  EXPECT_FALSE(beginsLikeOwnOutput(testing::kCastleKeep));
}

}  // namespace
}  // namespace wadroll
