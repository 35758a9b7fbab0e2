#include "writers/json_records.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "writers/field_names.h"
#include "writers/shown_text.h"

namespace wadroll {
namespace {

// Sets `value` to `text` as valid UTF-8, or to null for an empty text.
void setText(nlohmann::ordered_json& value, std::string_view text) {
  if (text.empty()) {
    value = nullptr;
    return;
  }
  if (!value.is_string()) {
    value = std::string();
  }
  auto& kept = value.get_ref<std::string&>();
  if (isValidUtf8(text)) {
    kept.assign(text);
  } else {
    kept.clear();
    appendValidUtf8(kept, text);
  }
}

}  // namespace

JsonRecordWriter::JsonRecordWriter(ByteSink& sink, JsonShape shape)
    : sink_(sink), shape_(shape), object_(nlohmann::ordered_json::object()) {
  // Ordered, so that the keys come in the record's order rather than sorted.
  for (const FieldName& name : fieldNames()) {
    object_[name.key] = nullptr;
  }
  object_[kPathKey] = nullptr;
  object_[kCharsetKey] = nullptr;
  object_[kSizeKey] = nullptr;
}

void JsonRecordWriter::begin() {
  if (shape_ == JsonShape::Array) {
    sink_.put("[");
  }
}

std::string JsonRecordWriter::render(const AddOn& addOn) const {
  nlohmann::ordered_json object = object_;
  auto value = object.begin();
  for (const FieldName& name : fieldNames()) {
    setText(*value++, addOn.field(name.field));
  }
  setText(*value++, addOn.path);
  *value++ = charsetName(addOn.charset);
  *value = addOn.size;
  // The text was made valid above; the replacing handler only keeps a slip from ever throwing.
  constexpr auto kReplace = nlohmann::ordered_json::error_handler_t::replace;
  if (shape_ == JsonShape::Lines) {
    std::string line = object.dump(-1, ' ', false, kReplace);
    line += '\n';
    return line;
  }
  // Each object indented one level inside the array. JSON strings hold no raw line feed, so
  // every line feed of the dump is a line of its layout.
  const std::string dumped = object.dump(2, ' ', false, kReplace);
  std::string indented;
  indented.reserve(dumped.size() + dumped.size() / 16);
  std::size_t line = 0;
  for (std::size_t end = dumped.find('\n'); end != std::string::npos;
       line = end + 1, end = dumped.find('\n', line)) {
    indented.append(dumped, line, end + 1 - line);
    indented += "  ";
  }
  indented.append(dumped, line);
  return indented;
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
