// The names the modern outputs give the record's fields: a short lowercase key for JSON and the
// CSV header, the one the public add-on archives' interface uses wherever it has one, and a
// label a person reads in the plain text and on the page. One table, so every format names a
// field alike.
#pragma once

#include <span>
#include <string>
#include <vector>
#include <string_view>

#include "reading/addon/addon.h"
#include "reading/addon/claims.h"
#include "reading/charset/text_decoding.h"
#include "reading/loose/template_lines.h"

namespace wadroll {

struct FieldName {
  loose::Field field;
  std::string_view key;
  std::string_view label;
};

// Every field of the record, in the template's order.
std::span<const FieldName> fieldNames();

const FieldName& nameOf(loose::Field field);

// The record's own keys beside its fields, with the labels of those plain text shows: what the
// text says beyond its fields' words (reading/addon/claims.h), the add-on's own file and its size, the
// description file's path and character set.
inline constexpr std::string_view kReleasedKey = "released";  // the release date in ISO 8601
inline constexpr std::string_view kIwadKey = "iwad";
inline constexpr std::string_view kMapsClaimedKey = "maps_claimed";
inline constexpr std::string_view kLevelsKey = "levels";
inline constexpr std::string_view kFileNameKey = "filename";
inline constexpr std::string_view kSizeKey = "size";
inline constexpr std::string_view kPathKey = "path";
inline constexpr std::string_view kCharsetKey = "charset";
inline constexpr std::string_view kReleasedLabel = "Released";
inline constexpr std::string_view kIwadLabel = "IWAD";
inline constexpr std::string_view kMapsClaimedLabel = "Maps claimed";
inline constexpr std::string_view kLevelsLabel = "Levels";
inline constexpr std::string_view kFileNameLabel = "File";
inline constexpr std::string_view kSizeLabel = "Size";
// A level's keys in JSON.
inline constexpr std::string_view kLevelMapKey = "map";
inline constexpr std::string_view kLevelTitleKey = "title";
inline constexpr std::string_view kLevelAuthorKey = "author";

// The release date as ISO 8601 ("2016-10-16", "2004-03", "1996"), or empty when the field gives
// no date.
std::string releasedOf(const AddOn& addOn);

// A level as one line of text: "MAP07: The Keep, by Ann", its parts as the file gives them.
std::string levelLine(const Level& level);

// The levels one a line, as plain text and CSV show them.
std::string levelLines(const std::vector<Level>& levels);

// What an archive shows (AddOn::archive): JSON's "archive" object holds it under the keys after
// it; CSV has a column each, named "archive" and "archive_" and the key.
inline constexpr std::string_view kArchiveKey = "archive";
inline constexpr std::string_view kMemberKey = "member";
inline constexpr std::string_view kWadsKey = "wads";
inline constexpr std::string_view kPk3sKey = "pk3s";
inline constexpr std::string_view kPatchesKey = "patches";

// The WAD beside a loose description file (AddOn::wad), and the maps the add-on's WADs hold
// (AddOn::wadMaps): a key each in JSON and a column each in CSV.
inline constexpr std::string_view kWadKey = "wad";
inline constexpr std::string_view kWadMapsKey = "wad_maps";
inline constexpr std::string_view kWadLabel = "WAD";
inline constexpr std::string_view kWadMapsLabel = "Maps in its WADs";

// The archive's member names by kind, with the key and the label each is written under.
struct MemberList {
  std::string_view key;
  std::string_view label;
  const std::vector<std::string>& names;
};
std::vector<MemberList> memberListsOf(const ArchiveFacts& archive);

// The IANA name of a character set, in lower case ("utf-8", "ibm437", "windows-1252"), as
// Python's codecs and iconv take it.
std::string_view charsetName(TextEncoding encoding);

}  // namespace wadroll
