// Archives made in memory for tests: zips written byte by byte, so that a test can set what
// tools differ in (the UTF-8 flag, stored or deflated data, an encrypted member, a cut end),
// 7z and tar.gz written through libarchive, a RAR written byte by byte (libarchive reads RAR
// but does not write it); and the WADs they hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wadroll::testing {

struct ZipMember {
  std::string name;
  std::string data;
  bool deflated = false;
  bool utf8Flag = false;   // general purpose bit 11: the name is UTF-8
  bool encrypted = false;  // bit 0, with a traditional encryption header before the data
};

std::string zipOf(const std::vector<ZipMember>& members);

struct PlainMember {
  std::string name;
  std::string data;
  std::string hardLinkTo{};  // a tar's hard link to this earlier member, `data` then unused
};

std::string sevenZipOf(const std::vector<PlainMember>& members);
std::string tarGzOf(const std::vector<PlainMember>& members);
// A RAR of the version 4 format (RAR 2.9 to 4.x), its members stored, their names ASCII.
std::string rarOf(const std::vector<PlainMember>& members);

// A WAD whose lumps have these names, each holding `filler` bytes of its own, its directory at
// the end as the usual tools write it.
std::string wadOf(const std::vector<std::string>& lumps, std::string_view magic = "PWAD",
                  std::size_t filler = 0);

}  // namespace wadroll::testing
