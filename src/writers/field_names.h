// The names the modern outputs give the record's fields: a short lowercase key for JSON and the
// CSV header, the one the public add-on archives' interface uses wherever it has one, and a
// label a person reads in the plain text and on the page. One table, so every format names a
// field alike.
#pragma once

#include <span>
#include <string_view>

#include "charset/text_decoding.h"
#include "loose/template_lines.h"

namespace wadroll {

struct FieldName {
  loose::Field field;
  std::string_view key;
  std::string_view label;
};

// Every field of the record, in the template's order.
std::span<const FieldName> fieldNames();

const FieldName& nameOf(loose::Field field);

// The record's own keys beside its fields.
inline constexpr std::string_view kPathKey = "path";
inline constexpr std::string_view kCharsetKey = "charset";
inline constexpr std::string_view kSizeKey = "size";

// The IANA name of a character set, in lower case ("utf-8", "ibm437", "windows-1252"), as
// Python's codecs and iconv take it.
std::string_view charsetName(TextEncoding encoding);

}  // namespace wadroll
