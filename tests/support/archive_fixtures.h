// Archives made in memory for tests: zips written byte by byte, so that a test can set what
// tools differ in (the UTF-8 flag, stored or deflated data, an encrypted member, a cut end),
// and 7z and tar.gz written through libarchive.
#pragma once

#include <string>
#include <vector>

namespace wadroll::testing {

struct ZipMember {
  std::string name;
  std::string data;
  bool deflated = false;
  bool utf8Flag = false;  // general purpose bit 11: the name is UTF-8
  bool encrypted = false;  // bit 0, with a traditional encryption header before the data
};

std::string zipOf(const std::vector<ZipMember>& members);

struct PlainMember {
  std::string name;
  std::string data;
};

std::string sevenZipOf(const std::vector<PlainMember>& members);
std::string tarGzOf(const std::vector<PlainMember>& members);

}  // namespace wadroll::testing
