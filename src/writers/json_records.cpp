#include "writers/json_records.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "writers/field_names.h"
#include "writers/shown_text.h"

namespace wadroll {
namespace {

std::string validUtf8(std::string_view text) {
  std::string out;
  appendValidUtf8(out, text);
  return out;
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
  return object.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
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
