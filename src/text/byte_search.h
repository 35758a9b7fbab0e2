// Searches of text for the first byte of a small set, a group of bytes at a time: the reader's
// search for the byte that a plain run of line text stops at (a CR or LF line end, a zero byte or
// the Ctrl-Z end mark), and a search for any of three given bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wadroll {

// How many bytes past the end of a search a buffer must hold, readable but of any value: the
// searches look at whole groups of bytes.
inline constexpr std::size_t kSpecialSearchPadding = 64;

// CR, LF, zero and Ctrl-Z: every one is below 27, so one bit of this mask stands for each.
inline constexpr std::uint32_t kSpecialByteBits = 1u << 0 | 1u << 10 | 1u << 13 | 1u << 26;

constexpr bool isSpecialByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 27 && (kSpecialByteBits >> byte & 1u) != 0;
}

// The first special byte in [from, to), or `to`; eight bytes at a time in plain C++. Every byte
// below 27 of a word is flagged, exactly: the sum that tests a byte's low seven bits cannot carry
// into the next byte. A flagged control byte that is not special (a tab, say) is passed over.
inline const char* findSpecialByWords(const char* from, const char* to) {
  constexpr std::uint64_t kEveryByte = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = kEveryByte * 0x80;
  constexpr std::uint64_t kLowBits = kEveryByte * 0x7f;
  while (from < to) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, sizeof word);
    // The high bit of a byte is set here when the byte is 27 or more.
    const std::uint64_t atLeast27 = ((word & kLowBits) + kEveryByte * (0x80 - 27)) | word;
    std::uint64_t below27 = ~atLeast27 & kHighBits;
    while (below27 != 0) {
      // The flag of the byte that comes first in memory, and that flag cleared.
      constexpr bool kLittleEndian = std::endian::native == std::endian::little;
      const int bit = kLittleEndian ? std::countr_zero(below27) : std::countl_zero(below27);
      below27 ^= kLittleEndian ? std::uint64_t{1} << bit : std::uint64_t{1} << (63 - bit);
      const char* candidate = from + bit / 8;
      if (candidate >= to) {
        return to;
      }
      if (isSpecialByte(*candidate)) {
        return candidate;
      }
    }
    from += sizeof word;
  }
  return to;
}

// Flags of the bytes below 27 among the 64 from `at`, the first byte's lowest: the candidates for
// a special byte, a tab for one. Eight bytes at a time in plain C++, as findSpecialByWords tests
// them; the multiplication gathers the high bit of byte i to bit 56 + i, and no two of its
// partial products meet in one bit, so nothing carries.
inline std::uint64_t lowByteFlagsByWords(const char* at) {
  constexpr std::uint64_t kEveryByte = 0x0101010101010101;
  constexpr std::uint64_t kLowBits = kEveryByte * 0x7f;
  std::uint64_t flags = 0;
  for (int word = 0; word < 8; ++word) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, at + 8 * word, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big) {
      bytes = __builtin_bswap64(bytes);  // the first byte in memory lowest, as below
    }
    const std::uint64_t atLeast27 = ((bytes & kLowBits) + kEveryByte * (0x80 - 27)) | bytes;
    const std::uint64_t below27 = ~atLeast27 & kEveryByte * 0x80;
    flags |= ((below27 >> 7) * 0x0102040810204080) >> 56 << (8 * word);
  }
  return flags;
}

#if defined(__SSE2__)
// The same sixteen bytes at a time: a byte is below 27 when the larger of it and 26 is 26. (The
// test against the smaller of the two would need the loaded bytes twice, and so a copy or a
// second load of them.)
inline std::uint64_t lowByteFlagsBySixteens(const char* at) {
  const __m128i highestLow = _mm_set1_epi8(26);
  const auto below27 = [&](const char* from) -> std::uint64_t {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i low = _mm_cmpeq_epi8(_mm_max_epu8(bytes, highestLow), highestLow);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(low));
  };
  return below27(at) | below27(at + 16) << 16 | below27(at + 32) << 32 | below27(at + 48) << 48;
}
#endif

inline std::uint64_t lowByteFlags(const char* at) {
#if defined(__SSE2__)
  return lowByteFlagsBySixteens(at);
#else
  return lowByteFlagsByWords(at);
#endif
}

#if defined(__SSE2__)
// The same search sixty-four bytes at a time, so that most lines of a text file end in the first
// group looked at.
inline const char* findSpecialBySixtyFours(const char* from, const char* to) {
  while (from < to) {
    for (std::uint64_t flags = lowByteFlagsBySixteens(from); flags != 0; flags &= flags - 1) {
      const char* candidate = from + std::countr_zero(flags);
      if (candidate >= to) {
        return to;
      }
      if (isSpecialByte(*candidate)) {
        return candidate;
      }
    }
    from += 64;
  }
  return to;
}
#endif

inline const char* findSpecial(const char* from, const char* to) {
#if defined(__SSE2__)
  return findSpecialBySixtyFours(from, to);
#else
  return findSpecialByWords(from, to);
#endif
}

// The first of the bytes a, b and c in [from, to), or `to`; nothing past `to` is read. Eight
// bytes at a time in plain C++: a byte of x is zero exactly when the high bit of
// ~(((x & 7F..) + 7F..) | x) is set in it, since the sum cannot carry into the next byte.
inline const char* findAnyOfThreeByWords(const char* from, const char* to, char a, char b, char c) {
  constexpr std::uint64_t kEveryByte = 0x0101010101010101;
  constexpr std::uint64_t kLowBits = kEveryByte * 0x7f;
  const auto zeroBytes = [&](std::uint64_t x) { return ~(((x & kLowBits) + kLowBits) | x); };
  const std::uint64_t aa = kEveryByte * static_cast<unsigned char>(a);
  const std::uint64_t bb = kEveryByte * static_cast<unsigned char>(b);
  const std::uint64_t cc = kEveryByte * static_cast<unsigned char>(c);
  for (; to - from >= 8; from += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, sizeof word);
    const std::uint64_t found =
        (zeroBytes(word ^ aa) | zeroBytes(word ^ bb) | zeroBytes(word ^ cc)) & kEveryByte * 0x80;
    if (found != 0) {
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(found)
                                                                 : std::countl_zero(found);
      return from + bit / 8;
    }
  }
  for (; from < to; ++from) {
    if (*from == a || *from == b || *from == c) {
      return from;
    }
  }
  return to;
}

#if defined(__SSE2__)
inline const char* findAnyOfThreeBySixteens(const char* from, const char* to, char a, char b,
                                            char c) {
  if (to - from < 16) {
    return findAnyOfThreeByWords(from, to, a, b, c);
  }
  const __m128i aa = _mm_set1_epi8(a);
  const __m128i bb = _mm_set1_epi8(b);
  const __m128i cc = _mm_set1_epi8(c);
  const auto flagsAt = [&](const char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i found =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, aa), _mm_cmpeq_epi8(bytes, bb)),
                     _mm_cmpeq_epi8(bytes, cc));
    return static_cast<unsigned>(_mm_movemask_epi8(found));
  };
  for (; to - from > 16; from += 16) {
    if (const unsigned flags = flagsAt(from); flags != 0) {
      return from + std::countr_zero(flags);
    }
  }
  // The last group ends at `to` and may begin before `from`: the bytes before it were looked at.
  const char* const last = to - 16;
  const unsigned flags = flagsAt(last) & (0xffffu << (from - last));
  return flags != 0 ? last + std::countr_zero(flags) : to;
}
#endif

inline const char* findAnyOfThree(const char* from, const char* to, char a, char b, char c) {
#if defined(__SSE2__)
  return findAnyOfThreeBySixteens(from, to, a, b, c);
#else
  return findAnyOfThreeByWords(from, to, a, b, c);
#endif
}

}  // namespace wadroll
