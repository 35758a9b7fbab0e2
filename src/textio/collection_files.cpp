#include "textio/collection_files.h"

namespace wadroll {

std::string temporaryPrefix(std::string_view name) {
  // A folder entry holds 255 bytes on POSIX and 255 UTF-16 units on Windows; the dots, the
  // random part and the suffix take 21, and 200 bytes of UTF-8 are never more than 200 units.
  constexpr std::size_t kLongest = 200;
  if (name.size() > kLongest) {
    std::size_t cut = kLongest;
    // Not inside a UTF-8 character, so the name stays readable where a person sees it.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
      --cut;
    }
    name = name.substr(0, cut);
  }
  std::string prefix = ".";
  prefix.append(name);
  prefix += '.';
  return prefix;
}

}  // namespace wadroll
