// Decodes arbitrary bytes from each character set and checks what must hold for every text: the
// result is valid UTF-8 appended after what the string held; a single-byte set gives one
// character for every byte; valid UTF-8 comes back unchanged, and is what the choice takes it
// for when it holds a character beyond ASCII.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reading/charset/text_decoding.h"

namespace {

std::string decoded(std::string_view text, wadroll::TextEncoding encoding) {
  std::string out = "kept";
  wadroll::appendAsUtf8(out, text, encoding);
  if (!std::string_view(out).starts_with("kept") || !wadroll::isValidUtf8(out)) {
    std::abort();
  }
  return out.substr(4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using wadroll::TextEncoding;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const TextEncoding encoding : wadroll::kSingleByteSets) {
    if (wadroll::characterCount(decoded(text, encoding)) != size) {
      std::abort();
    }
  }
  const std::string asUtf8 = decoded(text, TextEncoding::Utf8);
  const bool valid = wadroll::isValidUtf8(text);
  if (valid != (asUtf8 == text)) {
    std::abort();
  }
  const bool beyondAscii = wadroll::characterCount(text) != size;
  if (valid && beyondAscii && wadroll::chooseEncoding(text) != TextEncoding::Utf8) {
    std::abort();
  }
  if (!valid && wadroll::chooseEncoding(text) == TextEncoding::Utf8) {
    std::abort();
  }
  return 0;
}
