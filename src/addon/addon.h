// AddOn: what the modern form knows of one add-on. Every field of its description file as text
// in UTF-8 (a value of several lines keeps them, parted by LF), where the file was found, and the
// character set it was read in. Writers take it as it is; no writer reads a file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "charset/text_decoding.h"
#include "loose/template_lines.h"

namespace wadroll {

struct AddOn {
  // The description file as it was found: under the folder as given on the command line, or
  // as a list names it, relative to the list's folder. Separators are '/', also on Windows; the
  // bytes are the file system's, so they need not be UTF-8 on POSIX.
  std::string path;
  std::uint64_t size = 0;  // of the description file, in bytes
  TextEncoding charset = TextEncoding::Utf8;
  // Indexed by loose::indexOf(field); empty where the file has no such label or no value.
  std::array<std::string, loose::kFieldCount> fields;
  // How many fields the file has a label line for, empty values included.
  std::size_t labelsFound = 0;

  const std::string& field(loose::Field which) const { return fields[loose::indexOf(which)]; }
  std::string& field(loose::Field which) { return fields[loose::indexOf(which)]; }
};

}  // namespace wadroll
