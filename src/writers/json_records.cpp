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

void JsonRecordWriter::write(const AddOn& addOn) {
  auto value = object_.begin();
  for (const FieldName& name : fieldNames()) {
    setText(*value++, addOn.field(name.field));
  }
  setText(*value++, addOn.path);
  *value++ = charsetName(addOn.charset);
  *value = addOn.size;
  // The text was made valid above; the replacing handler only keeps a slip from ever throwing.
  constexpr auto kReplace = nlohmann::ordered_json::error_handler_t::replace;
  if (shape_ == JsonShape::Lines) {
    piece_ = object_.dump(-1, ' ', false, kReplace);
    piece_ += '\n';
    sink_.put(piece_);
    return;
  }
  // Each object indented one level inside the array. JSON strings hold no raw line feed, so
  // every line feed of the dump is a line of its layout.
  const std::string object = object_.dump(2, ' ', false, kReplace);
  piece_ = first_ ? "\n  " : ",\n  ";
  first_ = false;
  std::size_t line = 0;
  for (std::size_t end = object.find('\n'); end != std::string::npos;
       line = end + 1, end = object.find('\n', line)) {
    piece_.append(object, line, end + 1 - line);
    piece_ += "  ";
  }
  piece_.append(object, line);
  sink_.put(piece_);
}

void JsonRecordWriter::end() {
  if (shape_ == JsonShape::Array) {
    sink_.put(first_ ? "]\n" : "\n]\n");
  }
}

}  // namespace wadroll
