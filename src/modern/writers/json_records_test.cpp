/*
 * Checks the JSON record writer in both shapes, partly as exact text and partly by parsing the
 * text back. jsonOf runs a writer over a list of records into a memory sink, and expectObjectOf
 * compares one parsed object with the record it came from. The exact comparisons fix layout, key
 * order and line ends, which a parser does not report; the parsed ones fix the values. The hostile
 * records at the end go through both helpers in both shapes.
 */
#include "modern/writers/json_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "reading/addon/claims.h"
#include "support/addon_records.h"
#include "support/temp_dir.h"
#include "support/written_records.h"
#include "support/memory_byte_sink.h"
#include "modern/writers/field_names.h"
#include "modern/writers/shown_text.h"

namespace wadroll {
namespace {

using enum loose::Field;
using testing::makeAddOn;
using testing::validUtf8;

// The writer holds the sink by reference, so the sink is declared first and outlives it.
std::string jsonOf(JsonShape shape, const std::vector<AddOn>& addOns) {
  MemoryByteSink sink;
  JsonRecordWriter writer(sink, shape);
  writer.begin();
  for (const AddOn& addOn : addOns) {
    writer.write(addOn);
  }
  // The bytes are read after end(), since no single write can know that it was the last and close
  // an array.
  writer.end();
  return sink.bytes();
}

// The object must say what the record says, every byte that is no UTF-8 replaced, and a null
// for every empty field; its keys in the record's order.
void expectObjectOf(const nlohmann::json& object, const AddOn& addOn) {
  // A failed ASSERT leaves this helper but not the test that called it, so a caller's loop goes on
  // to its next record.
  ASSERT_TRUE(object.is_object());
  std::vector<std::string> keys;
  for (const FieldName& name : fieldNames()) {
    keys.emplace_back(name.key);
    // The trace puts the key's name into the message of a failure in this round.
    SCOPED_TRACE(keys.back());
    const std::string& value = addOn.field(name.field);
    // This must hold before the key is looked up: operator[] on a const object has no defined
    // result for a missing key.
    ASSERT_TRUE(object.contains(name.key));
    if (value.empty()) {
      EXPECT_TRUE(object[name.key].is_null());
    } else {
      // The expected value takes the same replacement of bad bytes as the output; the raw value
      // would differ for a field that is not UTF-8.
      EXPECT_EQ(object[name.key], validUtf8(value));
    }
  }
  EXPECT_EQ(object["path"], validUtf8(addOn.path));
  EXPECT_EQ(object["charset"], charsetName(addOn.charset));
  EXPECT_EQ(object["filename"], validUtf8(ownFileOf(addOn).name));
  EXPECT_EQ(object["size"], ownFileOf(addOn).size);
  EXPECT_EQ(object["maps_claimed"], addOn.mapsClaimed);
  EXPECT_EQ(object["levels"].size(), addOn.levels.size());
  if (addOn.archive.path.empty()) {
    EXPECT_TRUE(object["archive"].is_null());
  } else {
    EXPECT_EQ(object["archive"]["path"], validUtf8(addOn.archive.path));
  }
  // Both sides are truth values: null exactly when the record names no WAD.
  EXPECT_EQ(object["wad"].is_null(), addOn.wad.empty());
  EXPECT_EQ(object["wad_maps"], addOn.wadMaps);
  // The eleven are released, iwad, filename, size, path, charset, maps_claimed, levels, archive,
  // wad and wad_maps. A key added to the writer outside the template's fields needs this number
  // raised.
  EXPECT_EQ(object.size(), keys.size() + 11);
}

// Compared as text because nlohmann::json keeps the keys of a parsed object sorted, so the written
// order is lost in parsing.
TEST(JsonRecords, ArrayShape) {
  EXPECT_EQ(jsonOf(JsonShape::Array, {}), "[]\n");
  const std::string one =
      jsonOf(JsonShape::Array, {makeAddOn("keep.txt", {{Title, "Castle Keep"}}, 42)});
  // The opening of the array and of its first object, and the close of both.
  EXPECT_TRUE(one.starts_with("[\n  {\n    \"title\": \"Castle Keep\",\n    \"files\": null,\n"))
      << one;
  // An absent single value is null, while a list without entries stays an empty list, so a script
  // can loop over it without a check.
  EXPECT_TRUE(
      one.ends_with(",\n    \"wheretoget\": null,\n    \"released\": null,\n    \"iwad\": null,\n"
                    "    \"filename\": \"keep.txt\",\n    \"size\": 42,\n"
                    "    \"path\": \"keep.txt\",\n    \"charset\": \"utf-8\",\n"
                    "    \"maps_claimed\": [],\n    \"levels\": [],\n"
                    "    \"archive\": null,\n    \"wad\": null,\n"
                    "    \"wad_maps\": []\n  }\n]\n"))
      << one;
  const std::string two =
      jsonOf(JsonShape::Array, {makeAddOn("a.txt", {}), makeAddOn("b.txt", {})});
  // The comma stands right after the closing brace, with the next object on a line of its own.
  EXPECT_NE(two.find("\n  },\n  {\n    \"title\": null,"), std::string::npos) << two;
}

TEST(JsonRecords, WhatAnArchiveShowsIsOneObjectAndAWadsMapsAList) {
  AddOn addOn = makeAddOn("keep.zip", {{Title, "Castle Keep"}}, 30);
  // The values stand in the order path, size, member, wads, pk3s, patches, as the expected object
  // below shows. The second WAD's name holds a real line feed, which the output must carry as an
  // escape.
  addOn.archive = {"keep.zip", 5000, "", {"keep.wad", "line\nfeed.wad"}, {}, {"fix.deh"}};
  const nlohmann::json object = nlohmann::json::parse(jsonOf(JsonShape::Lines, {addOn}));
  EXPECT_EQ(object["archive"], nlohmann::json::parse(R"({"path": "keep.zip", "size": 5000,
      "member": null, "wads": ["keep.wad", "line\nfeed.wad"], "pk3s": [],
      "patches": ["fix.deh"]})"));
  EXPECT_TRUE(object["wad"].is_null());
  EXPECT_EQ(object["wad_maps"], nlohmann::json::array());

  // This variable hides the namespace of the same name from here on; Title still resolves through
  // the using enum above.
  AddOn loose = makeAddOn("keep.txt", {{Title, "Castle Keep"}}, 30);
  loose.wad = "keep.wad";
  loose.wadMaps = {"E1M1", "E1M2"};
  const nlohmann::json looseObject = nlohmann::json::parse(jsonOf(JsonShape::Lines, {loose}));
  EXPECT_EQ(looseObject["wad"], "keep.wad");
  EXPECT_EQ(looseObject["wad_maps"], nlohmann::json::parse(R"(["E1M1", "E1M2"])"));
}

TEST(JsonRecords, LinesShape) {
  // No records means no lines at all, where the array shape still writes its brackets.
  EXPECT_EQ(jsonOf(JsonShape::Lines, {}), "");
  // The title holds a line feed. Were it written raw, the first line would end inside the object
  // and the count of line ends below would be wrong.
  const std::string lines =
      jsonOf(JsonShape::Lines, {makeAddOn("a.txt", {{Title, "A\nB"}}), makeAddOn("b.txt", {})});
  const std::size_t firstEnd = lines.find('\n');
  ASSERT_NE(firstEnd, std::string::npos);
  EXPECT_EQ(lines.find('\n', firstEnd + 1), lines.size() - 1) << "two lines, the last ended";
  // This shape is compact, with no blank after a colon or a comma.
  EXPECT_TRUE(lines.starts_with("{\"title\":\"A\\nB\",\"files\":null,")) << lines;
}

TEST(JsonRecords, WhatTheTextClaimsAndTheAddOnsOwnFile) {
  // The date's text stays as written under release_date, while released gives it as 2004-03-05,
  // with "Mars" read as the third month and the letters o as zeros.
  AddOn addOn = makeAddOn("doom2/keep.txt", {{ReleaseDate, "05 Mars 2oo4"}}, 30);
  addOn.iwad = "doom2";
  addOn.mapsClaimed = {"MAP01", "MAP02"};
  addOn.levels = {{"MAP01", "Entry", "Ann"}, {"MAP02", "", ""}};
  addOn.wad = "doom2/keep.wad";
  // The description file has 30 bytes, the WAD 9000 and the archive below 5000, so the size alone
  // tells which file was chosen.
  addOn.wadSize = 9000;
  const nlohmann::json object = nlohmann::json::parse(jsonOf(JsonShape::Lines, {addOn}));
  EXPECT_EQ(object["release_date"], "05 Mars 2oo4");
  EXPECT_EQ(object["released"], "2004-03-05");
  EXPECT_EQ(object["iwad"], "doom2");
  EXPECT_EQ(object["maps_claimed"], nlohmann::json::parse(R"(["MAP01", "MAP02"])"));
  EXPECT_EQ(object["levels"], nlohmann::json::parse(R"([
      {"map": "MAP01", "title": "Entry", "author": "Ann"},
      {"map": "MAP02", "title": null, "author": null}])"));
  // The add-on's own file is its WAD here; an archive before it, the description file after.
  EXPECT_EQ(object["filename"], "keep.wad");
  EXPECT_EQ(object["size"], 9000);
  // The WAD stays set, so this shows that the archive is preferred when both are there: 5000, not
  // 9000.
  addOn.archive = {"doom2/keep.zip", 5000, "", {}, {}, {}};
  const nlohmann::json archived = nlohmann::json::parse(jsonOf(JsonShape::Lines, {addOn}));
  EXPECT_EQ(archived["filename"], "keep.zip");
  EXPECT_EQ(archived["size"], 5000);
}

// U+0085, U+2028 and U+2029 are line ends to many readers of lines (Python's splitlines): they
// are written as escapes, so each object stays one line, and read back as themselves.
TEST(JsonRecords, LineSeparatorsAreEscaped) {
  // The literal is cut after each escape because b, c and d are hex digits and would otherwise be
  // read as part of the \x number before them.
  const std::string separators = "a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9" "d";
  // The author's quote is U+2019, whose first two bytes, E2 80, are also those of U+2028 and
  // U+2029. An escape chosen by those two bytes alone would catch it too, and the check for
  // "quote" below would fail.
  AddOn addOn = makeAddOn("nel\xC2\x85.txt", {{Title, separators}, {Author, "\xE2\x80\x99quote"}});
  addOn.archive = {"ls\xE2\x80\xA8.zip", 1, "", {"ps\xE2\x80\xA9.wad"}, {}, {}};
  for (const JsonShape shape : {JsonShape::Array, JsonShape::Lines}) {
    const std::string json = jsonOf(shape, {addOn, addOn});
    for (const std::string_view raw : {"\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
      EXPECT_EQ(json.find(raw), std::string::npos) << json;
    }
    EXPECT_NE(json.find(R"("title":)" + std::string(shape == JsonShape::Array ? " " : "") +
                        R"("a\u0085b\u2028c\u2029d")"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\xE2\x80\x99quote"), std::string::npos) << "other characters stay";
    // The record was written twice, so the lines shape is two documents and the parser must be
    // given just the first.
    const nlohmann::json object = shape == JsonShape::Lines
                                      ? nlohmann::json::parse(json.substr(0, json.find('\n')))
                                      : nlohmann::json::parse(json)[0];
    EXPECT_EQ(object["title"], separators);
    EXPECT_EQ(object["path"], addOn.path);
    EXPECT_EQ(object["archive"]["path"], addOn.archive.path);
    EXPECT_EQ(object["archive"]["wads"][0], addOn.archive.wads[0]);
  }
}

TEST(JsonRecords, HostileRecordsReadBackAsTheyAre) {
  const std::vector<AddOn> addOns = testing::hostileAddOns();
  for (const JsonShape shape : {JsonShape::Array, JsonShape::Lines}) {
    const std::string json = jsonOf(shape, addOns);
    EXPECT_TRUE(isValidUtf8(json));
    // No raw line end or control byte: every such character is an escape of the string.
    for (const char c : json) {
      // Plain char may be signed, and then the bytes from 0x80 up would compare as negative
      // numbers without the cast.
      EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n');
    }
    nlohmann::json parsed;
    if (shape == JsonShape::Array) {
      parsed = nlohmann::json::parse(json);
    } else {
      parsed = nlohmann::json::array();
      std::size_t start = 0;
      // Each turn parses what lies before one line feed. A last record without its line feed would
      // not be parsed, and the size check below would tell.
      for (std::size_t end = json.find('\n'); end != std::string::npos;
           start = end + 1, end = json.find('\n', start)) {
        parsed.push_back(nlohmann::json::parse(json.substr(start, end - start)));
      }
    }
    // An ASSERT, because the loop after it indexes the parsed array by the records' count.
    ASSERT_EQ(parsed.size(), addOns.size());
    for (std::size_t i = 0; i < addOns.size(); ++i) {
      SCOPED_TRACE(testing::visible(addOns[i].path));
      expectObjectOf(parsed[i], addOns[i]);
    }
  }
}

}  // namespace
}  // namespace wadroll
