// AddOn: what the modern form knows of one add-on. Every field of its description file as text
// in UTF-8 (a value of several lines keeps them, parted by LF), where the file was found, and the
// character set it was read in. Writers take it as it is; no writer reads a file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "reading/charset/text_decoding.h"
#include "reading/loose/template_lines.h"

namespace wadroll {

// What an archive shows of an add-on that no text file says: the archive itself, the member its
// description was read from, and the add-on's files by kind. Member names are text as the
// archive spells them (valid UTF-8), never paths.
struct ArchiveFacts {
  std::string path;  // spelled as AddOn::path is; empty: no archive
  std::uint64_t size = 0;
  // The description's member; empty when it was read from a loose file beside the archive,
  // or the archive holds none.
  std::string member;
  std::vector<std::string> wads;     // .wad members
  std::vector<std::string> pk3s;     // .pk3 and .pk7 members
  std::vector<std::string> patches;  // .deh and .bex members
};

// One map of an add-on as its own section of the description file gives it.
struct Level {
  std::string map;  // the lump, upper case ("MAP07"); empty when the section names none
  std::string title;
  std::string author;

  friend bool operator==(const Level&, const Level&) = default;
};

struct AddOn {
  // The description file as it was found: under the folder as given on the command line, or
  // as a list names it, relative to the list's folder. Separators are '/', also on Windows; the
  // bytes are the file system's, so they need not be UTF-8 on POSIX.
  std::string path;
  // An add-on read from inside an archive has the archive's path here, and its member in
  // `archive.member`.
  std::uint64_t size = 0;  // of the description file, in bytes
  TextEncoding charset = TextEncoding::Utf8;
  // Indexed by loose::indexOf(field); empty where the file has no such label or no value.
  std::array<std::string, loose::kFieldCount> fields;
  // How many fields the file has a label line for, empty values included.
  std::size_t labelsFound = 0;
  ArchiveFacts archive;
  // The WAD beside a loose description file (`foo.wad` beside `foo.txt`), spelled as `path` is;
  // empty when there is none.
  std::string wad;
  std::uint64_t wadSize = 0;
  // The maps the add-on's WADs hold by their directories (reading/archives/wad_maps.h), each once, in
  // the order a person reads them; empty when no WAD was read or none holds a map.
  std::vector<std::string> wadMaps;

  // What the text says beyond its fields' words (reading/addon/claims.h): the IWAD as one name (empty
  // for none), the map lumps it claims, and each map's own title and author where the file has
  // a section for each map.
  std::string iwad;
  std::vector<std::string> mapsClaimed;
  std::vector<Level> levels;

  const std::string& field(loose::Field which) const { return fields[loose::indexOf(which)]; }
  std::string& field(loose::Field which) { return fields[loose::indexOf(which)]; }
};

}  // namespace wadroll
