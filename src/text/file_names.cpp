#include "text/file_names.h"

#include <array>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/ascii.h"

namespace wadroll {
namespace {

constexpr std::pair<std::string_view, ReservedDevice> kReserved[] = {
    {"KYBD", ReservedDevice::Keyboard},       {"SCRN", ReservedDevice::Screen},
    {"CONS", ReservedDevice::StandardOutput}, {"LPT1", ReservedDevice::Printer},
    {"LPT2", ReservedDevice::Printer},        {"LPT3", ReservedDevice::Printer},
    {"COM1", ReservedDevice::SerialPort},     {"COM2", ReservedDevice::SerialPort},
    {"PIPE", ReservedDevice::Pipe},
};

#if defined(__SSE2__)
// Whether any of the 16 bytes of `bytes` is one that a name may not hold anywhere but where a
// drive letter's colon goes; a colon counts, so a drive letter makes this true as well.
bool mayRefuseAny(__m128i bytes) {
  const auto is = [bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  // Compares unsigned: a byte minus `first` that is at most last - first.
  const auto within = [bytes](char first, char last) {
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(first));
    return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(static_cast<char>(last - first))),
                          offset);
  };
  const __m128i refused =
      _mm_or_si128(_mm_or_si128(_mm_or_si128(within('\0', '\x1f'), is('"')),
                                _mm_or_si128(within('*', ','), within(':', '?'))),
                   _mm_or_si128(_mm_or_si128(is('['), is(']')), is('|')));
  return _mm_movemask_epi8(refused) != 0;
}

// False when no byte of `name`, of eight bytes or more, is refused anywhere: 16 bytes are tested
// at once, the last group overlapping the one before it. True says only that a byte needs a look.
bool mayRefuseLongName(std::string_view name) {
  const char* const bytes = name.data();
  const std::size_t size = name.size();
  if (size < 16) {
    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
    const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + size - 8));
    return mayRefuseAny(_mm_unpacklo_epi64(first, last));
  }
  for (std::size_t at = 0;; at += 16) {
    const std::size_t from = at + 16 <= size ? at : size - 16;
    if (mayRefuseAny(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from)))) {
      return true;
    }
    if (from + 16 == size) {
      return false;
    }
  }
}
#endif

}  // namespace

ReservedDevice reservedDevice(std::string_view name) {
  if (name.size() < 5 || name[4] != ':') {
    return ReservedDevice::None;
  }
  const std::array<char, 4> letters = {asciiUpper(name[0]), asciiUpper(name[1]),
                                       asciiUpper(name[2]), asciiUpper(name[3])};
  const std::string_view device(letters.data(), letters.size());
  for (const auto& [word, reserved] : kReserved) {
    if (device == word) {
      return reserved;
    }
  }
  return ReservedDevice::None;
}

bool isAcceptableFileName(std::string_view name) {
#if defined(__SSE2__)
  // Most names are long enough for a test of many bytes at once, and hold nothing refused.
  if (name.size() >= 8 && !mayRefuseLongName(name)) {
    return true;
  }
#endif
  // Every list line is a name to check, so this is a table rather than a search.
  static constexpr std::array<bool, 256> kRefused = [] {
    std::array<bool, 256> refused{};
    for (int byte = 0; byte < 32; ++byte) {
      refused[static_cast<std::size_t>(byte)] = true;
    }
    for (char c : std::string_view("*?\"+,;<=>[]|:")) {
      refused[static_cast<unsigned char>(c)] = true;
    }
    return refused;
  }();
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (kRefused[static_cast<unsigned char>(name[i])] &&
        !(name[i] == ':' && i == 1 && isAsciiLetter(name[0]))) {
      return false;
    }
  }
  return true;
}

}  // namespace wadroll
