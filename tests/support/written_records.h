// Records through the modern writers for the tests and the writers' fuzz target: the bytes a
// format writes for them, and every value of a record as the outputs give it back, in their
// order. Header-only, so that the fuzz target, which links no test support, can use it too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reading/addon/addon.h"
#include "support/memory_byte_sink.h"
#include "modern/writers/field_names.h"
#include "modern/writers/record_writer.h"
#include "modern/writers/shown_text.h"

namespace wadroll::testing {

inline std::string written(OutputFormat format, const std::vector<AddOn>& addOns,
                           const WriterOptions& options = {}) {
  MemoryByteSink sink;
  const auto writer = makeRecordWriter(format, sink, options);
  writer->begin();
  for (const AddOn& addOn : addOns) {
    writer->write(addOn);
  }
  writer->end();
  return sink.bytes();
}

// The text as the outputs write it: every byte that is no UTF-8 replaced.
inline std::string validUtf8(std::string_view text) {
  std::string out;
  appendValidUtf8(out, text);
  return out;
}

// Every value of a record in the outputs' order, as text, up to its lists: each field (empty
// where the file has none), the release date read, the IWAD, the add-on's own file and its size,
// the path and the charset.
inline std::vector<std::string> valuesOf(const AddOn& addOn) {
  std::vector<std::string> values;
  for (const FieldName& name : fieldNames()) {
    values.push_back(validUtf8(addOn.field(name.field)));
  }
  values.push_back(releasedOf(addOn));
  values.push_back(addOn.iwad);
  const OwnFile own = ownFileOf(addOn);
  values.push_back(validUtf8(own.name));
  values.push_back(std::to_string(own.size));
  values.push_back(validUtf8(addOn.path));
  values.emplace_back(charsetName(addOn.charset));
  return values;
}

}  // namespace wadroll::testing
