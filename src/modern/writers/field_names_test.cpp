/*
 * Guards the names that readers of the outputs depend on: the keys and labels of the fields and of
 * the record's other entries must not collide, certain keys must keep their exact spelling, and
 * each encoding listed must give its charset name.
 */
#include "modern/writers/field_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace wadroll {
namespace {

using enum loose::Field;

TEST(FieldNames, EveryFieldHasOneKeyAndLabelOfItsOwn) {
  // The keys that stand beside the fields' own. The archive's inner keys are absent, as JSON nests
  // them under "archive" and CSV puts "archive_" before them.
  std::set<std::string_view> keys = {kPathKey,     kCharsetKey, kSizeKey,   kFileNameKey,
                                     kReleasedKey, kIwadKey,    kLevelsKey, kMapsClaimedKey,
                                     kArchiveKey,  kWadKey,     kWadMapsKey};
  std::set<std::string_view> labels = {
      "Path",     "Description file", kFileNameLabel,    kSizeLabel, kReleasedLabel,
      kIwadLabel, kLevelsLabel,       kMapsClaimedLabel, kWadLabel,  kWadMapsLabel};
  // A set drops duplicates, so a smaller count means that two of the names above are equal.
  ASSERT_EQ(keys.size(), 11U);
  ASSERT_EQ(labels.size(), 10U);
  ASSERT_EQ(fieldNames().size(), loose::kFieldCount);
  for (const FieldName& name : fieldNames()) {
    SCOPED_TRACE(std::string(name.key));
    // Compares addresses: nameOf must return the table's own row for the field, not merely an
    // equal one.
    EXPECT_EQ(&nameOf(name.field), &name);
    // Keys go unquoted into jq filters and spreadsheet headers: lower-case letters and "_".
    EXPECT_FALSE(name.key.empty());
    EXPECT_EQ(name.key.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string_view::npos);
    // The insert reports false for a key already in the set, be it another field's or one of those
    // listed above.
    EXPECT_TRUE(keys.insert(name.key).second) << "key used twice";
    EXPECT_TRUE(labels.insert(name.label).second) << "label used twice";
  }
}

TEST(FieldNames, KeysThatTheArchivesInterfaceNamesAreItsOwn) {
  const struct {
    loose::Field field;
    const char* key;
  } cases[] = {
      {Title, "title"},         {Author, "author"},
      {Email, "email"},         {Description, "description"},
      {Credits, "credits"},     {Base, "base"},
      {BuildTime, "buildtime"}, {Editors, "editors"},
      {Bugs, "bugs"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nameOf(c.field).key, c.key);
  }
  // There "filename" is the add-on's own file, "size" its bytes and "date" the day it was
  // added: the template's file name field and its release date go under other keys.
  EXPECT_EQ(kFileNameKey, "filename");
  EXPECT_EQ(kSizeKey, "size");
  EXPECT_EQ(nameOf(FileName).key, "files");
  EXPECT_EQ(nameOf(ReleaseDate).key, "release_date");
  for (const FieldName& name : fieldNames()) {
    EXPECT_NE(name.key, "date");
  }
}

TEST(FieldNames, CharsetNames) {
  EXPECT_EQ(charsetName(TextEncoding::Utf8), "utf-8");
  EXPECT_EQ(charsetName(TextEncoding::CodePage437), "ibm437");
  EXPECT_EQ(charsetName(TextEncoding::Windows1252), "windows-1252");
  EXPECT_EQ(charsetName(TextEncoding::CodePage850), "ibm850");
  EXPECT_EQ(charsetName(TextEncoding::CodePage865), "ibm865");
}

}  // namespace
}  // namespace wadroll
