#include "modern/writers/json_records.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "modern/writers/field_names.h"
#include "modern/writers/shown_text.h"

namespace wadroll {
namespace {

std::string validUtf8(std::string_view text) {
  std::string out;
  appendValidUtf8(out, text);
  return out;
}

// The line separators that JSON lets a string hold raw but that many readers of lines end a
// line at (Python's str.splitlines, JavaScript before ES2019): U+0085, U+2028 and U+2029, as
// \u escapes, as Go's encoder writes them. Outside its strings JSON is ASCII, so the bytes may
// be replaced wherever they stand; in valid UTF-8 C2 and E2 only ever lead a character.
void escapeLineSeparators(std::string& json) {
  // A first pass that only looks, which the compiler does many bytes at a time: most text has
  // no C2 or E2 byte at all. (C2 and E2 differ in one bit.)
  bool any = false;
  for (const char c : json) {
    any |= (static_cast<unsigned char>(c) & 0xDF) == 0xC2;
  }
  if (!any) {
    return;
  }
  const std::string_view text = json;
  std::string escaped;
  std::size_t run = 0;  // where the text still to be copied as it is starts
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xDF) != 0xC2) {
      continue;
    }
    const std::string_view rest = text.substr(i);
    std::string_view escape;
    std::size_t length = 0;
    if (rest.starts_with("\xC2\x85")) {
      escape = "\\u0085";
      length = 2;
    } else if (rest.starts_with("\xE2\x80\xA8")) {
      escape = "\\u2028";
      length = 3;
    } else if (rest.starts_with("\xE2\x80\xA9")) {
      escape = "\\u2029";
      length = 3;
    } else {
      continue;
    }
    escaped.append(text.substr(run, i - run));
    escaped += escape;
    i += length - 1;
    run = i + 1;
  }
  if (run == 0) {
    return;  // only other characters that C2 and E2 lead: U+2019, say
  }
  escaped.append(text.substr(run));
  json = std::move(escaped);
}

nlohmann::ordered_json textOrNull(std::string_view text) {
  return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(validUtf8(text));
}

}  // namespace

std::string jsonObjectOf(const AddOn& addOn, int indent) {
  // Ordered, so that the keys come in the record's order rather than sorted.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const FieldName& name : fieldNames()) {
    const std::string& value = addOn.field(name.field);
    if (value.empty()) {
      object[name.key] = nullptr;
    } else {
      object[name.key] = validUtf8(value);
    }
  }
  object[kReleasedKey] = textOrNull(releasedOf(addOn));
  object[kIwadKey] = textOrNull(addOn.iwad);
  const OwnFile own = ownFileOf(addOn);
  object[kFileNameKey] = validUtf8(own.name);
  object[kSizeKey] = own.size;
  object[kPathKey] = validUtf8(addOn.path);
  object[kCharsetKey] = charsetName(addOn.charset);
  object[kMapsClaimedKey] = addOn.mapsClaimed;
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const Level& level : addOn.levels) {
    levels.push_back({{kLevelMapKey, textOrNull(level.map)},
                      {kLevelTitleKey, textOrNull(level.title)},
                      {kLevelAuthorKey, textOrNull(level.author)}});
  }
  object[kLevelsKey] = std::move(levels);
  const ArchiveFacts& archive = addOn.archive;
  if (archive.path.empty()) {
    object[kArchiveKey] = nullptr;
  } else {
    nlohmann::ordered_json facts = nlohmann::ordered_json::object();
    facts[kPathKey] = validUtf8(archive.path);
    facts[kSizeKey] = archive.size;
    if (archive.member.empty()) {
      facts[kMemberKey] = nullptr;
    } else {
      facts[kMemberKey] = validUtf8(archive.member);
    }
    for (const MemberList& list : memberListsOf(archive)) {
      nlohmann::ordered_json names = nlohmann::ordered_json::array();
      for (const std::string& name : list.names) {
        names.push_back(validUtf8(name));
      }
      facts[list.key] = std::move(names);
    }
    object[kArchiveKey] = std::move(facts);
  }
  if (addOn.wad.empty()) {
    object[kWadKey] = nullptr;
  } else {
    object[kWadKey] = validUtf8(addOn.wad);
  }
  // Map names are ASCII by their rule.
  object[kWadMapsKey] = addOn.wadMaps;
  // The text was made valid above; the replacing handler only keeps a slip from ever throwing.
  std::string json =
      object.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  escapeLineSeparators(json);
  return json;
}

void JsonRecordWriter::begin() {
  if (shape_ == JsonShape::Array) {
    sink_.put("[");
  }
}

std::string JsonRecordWriter::render(const AddOn& addOn) const {
  if (shape_ == JsonShape::Lines) {
    std::string line = jsonObjectOf(addOn);
    line += '\n';
    return line;
  }
  // Each object indented one level inside the array. JSON strings hold no raw line feed, so
  // every line feed of the dump is a line of its layout.
  std::string object;
  for (const char c : jsonObjectOf(addOn, 2)) {
    object += c;
    if (c == '\n') {
      object += "  ";
    }
  }
  return object;
}

void JsonRecordWriter::writeRendered(std::string_view rendered) {
  if (shape_ == JsonShape::Lines) {
    sink_.put(rendered);
    return;
  }
  piece_ = first_ ? "\n  " : ",\n  ";
  first_ = false;
  piece_.append(rendered);
  sink_.put(piece_);
}

void JsonRecordWriter::end() {
  if (shape_ == JsonShape::Array) {
    sink_.put(first_ ? "]\n" : "\n]\n");
  }
}

}  // namespace wadroll
