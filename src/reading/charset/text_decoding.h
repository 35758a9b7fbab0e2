// Text decoding: which character set the text of a description file or a list line was written
// in, and that text as UTF-8. Such text is UTF-8, or one of the single-byte sets its authors
// wrote in under DOS and Windows: the DOS code pages 437 (the American one), 865 (Nordic) and
// 850 (Western European), or Windows-1252.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wadroll {

enum class TextEncoding { Utf8, CodePage437, Windows1252, CodePage850, CodePage865 };

// The single-byte sets a text that is no UTF-8 is read in, in the order that settles a tie:
// Windows-1252, the most common since the 1990s, then the DOS code pages from the most common
// one on. 865 comes before 850 as it differs from 437 in three bytes only.
inline constexpr std::array<TextEncoding, 4> kSingleByteSets = {
    TextEncoding::Windows1252, TextEncoding::CodePage437, TextEncoding::CodePage865,
    TextEncoding::CodePage850};

// The bytes a listing is written in: Historic copies the text as read and adds the tool's own
// bytes in code page 437; Utf8 writes UTF-8 throughout.
enum class OutputCharset { Historic, Utf8 };

// What the texts of one file say about their character set, gathered text by text. Each byte
// above 127 is read in every single-byte set, and scored by what it makes there among its
// neighbours: a letter inside a word is plausible, a box-drawing line or a currency sign there
// is not, box drawing beside box drawing is art (the rules are in text_decoding.cpp).
struct EncodingEvidence {
  bool validUtf8 = true;      // every text so far is UTF-8
  bool beyondAscii = false;   // and one of them holds a whole character above U+007F
  bool cutCharacter = false;  // a value began with the rest of a character
  std::array<int, kSingleByteSets.size()> plausibility{};  // by kSingleByteSets
};

// Adds one text, a line or a value: its two ends count as the ends of words. A value taken from
// a fixed column of its line may begin inside a UTF-8 character; with `mayBeginInsideCharacter`,
// up to three continuation bytes at its start are taken for the rest of such a character.
void addEvidence(EncodingEvidence& evidence, std::string_view text,
                 bool mayBeginInsideCharacter = false);

// UTF-8 when every text was valid UTF-8, pure ASCII too, and not just because of continuation
// bytes at a value's start; otherwise the single-byte set whose reading is the most plausible,
// the first of kSingleByteSets on a tie.
TextEncoding chosenEncoding(const EncodingEvidence& evidence);

// The choice for one text on its own, or for a whole file: its line ends part words as blanks
// do.
TextEncoding chooseEncoding(std::string_view text);

// Appends `text`, read in `encoding`, as UTF-8. Whatever is no character in it, a byte of
// broken UTF-8 or one of the five bytes Windows-1252 leaves undefined, becomes U+FFFD. The DOS
// code pages also show the control bytes as the symbols a DOS screen shows for them (0x0F is a
// sun), all but tab.
void appendAsUtf8(std::string& out, std::string_view text, TextEncoding encoding);

// The text of a list line's path in UTF-8 as the file layer reads names (FileSystem::nameText);
// none where names have no character set of their own.
using PathTextOf = std::function<std::optional<std::string>(std::string_view path)>;

// Appends the text of `path` as UTF-8: as `pathTextOf` gives it where it does, else decoded on
// its own, as chooseEncoding finds it.
void appendPathAsUtf8(std::string& out, std::string_view path, const PathTextOf& pathTextOf);

bool isValidUtf8(std::string_view text);

// The length of the well-formed UTF-8 character at byte `at` of `text`, or 0 where none starts:
// no overlong forms, no surrogates, nothing above U+10FFFF, nothing cut off by the text's end.
std::size_t utf8LengthAt(std::string_view text, std::size_t at);

// The characters of UTF-8 text: its bytes that are not continuation bytes. For text decoded
// from a single-byte set, that is its length as read.
std::size_t characterCount(std::string_view utf8);

}  // namespace wadroll
