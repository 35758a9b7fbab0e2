// Helpers that write description files to the template for tests, and the failure line the
// program shows, as the tests expect them byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classic/listing/wad_entry.h"

namespace wadroll::testing {

// A template line: the label padded to column 24, a colon and a blank, so that the value
// starts in column 27.
inline std::string labelled(std::string_view label, std::string_view value) {
  std::string line(label);
  line.resize(24, ' ');
  return line.append(": ").append(value);
}

// A continuation line: 26 blanks and the text from column 27.
inline std::string continued(std::string_view text) {
  return std::string(26, ' ').append(text);
}

// The lines, each ended by CR LF.
inline std::string crlfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes.append(line).append("\r\n");
  }
  return bytes;
}

// The lines of the Castle Keep example: 1 Title, 2 Filename, 3 Description, 4 its second
// line, 5 empty, 6 Episode, 7 Single player, 8 Cooperative, 9 Deathmatch, 10 to 12 the new
// content.
inline const std::vector<std::string> kCastleKeepLines = {
    labelled("Title", "Castle Keep"),
    labelled("Filename", "KEEP.WAD"),
    labelled("Description", "A small castle level with"),
    continued("a hidden crypt."),
    "",
    labelled("Episode", "E1M1"),
    labelled("Single player", "Yes"),
    labelled("Cooperative", "Yes"),
    labelled("Deathmatch", "No"),
    labelled("New sounds", "Yes"),
    labelled("New graphics", "No"),
    labelled("New music", "No"),
};

// The description file of the Castle Keep example.
inline const std::string kCastleKeep = crlfLines(kCastleKeepLines);

// What the Castle Keep example describes.
inline const WadEntry kCastleKeepEntry{
    .title = "Castle Keep",
    .fileName = "KEEP.WAD",
    .episode = "E1M1",
    .playModes = "S C ",
    .newContent = "NS ",
    .description = {"A small castle level with", "a hidden crypt."}};

// The Castle Keep example with its line `line` (from 1) replaced by `replacement`, CR LF after each
// line.
inline std::string keepWith(std::size_t line, const std::vector<std::string>& replacement) {
  std::vector<std::string> lines = kCastleKeepLines;
  lines.erase(lines.begin() + static_cast<long>(line) - 1);
  lines.insert(lines.begin() + static_cast<long>(line) - 1, replacement.begin(), replacement.end());
  return crlfLines(lines);
}

// Description files in the three character sets that real ones come in, for the tests of
// /UTF8. Code page 437: box drawing, and letters inside words.
inline const std::string kFjallstugan437 = crlfLines({
    "\xC9\xCD\xCD\xCD\xCD\xBB",
    labelled("Title", "Fj\x84llstugan"),
    labelled("Filename", "FJALL.WAD"),
    labelled("Author",
             "J\x94rgen \x8F"
             "kesson"),
    labelled("Episode", "E3M2"),
    labelled("Description", "\xC4\xC4 En stuga p\x86 fj\x84llet"),
    "",
    labelled("Single player", "Y"),
    labelled("New sounds", "Y"),
});

// Windows-1252: accented letters, curly quotes and a dash.
inline const std::string kUnite1252 = crlfLines({
    labelled("Title", "Unit\xE9 de Traitement"),
    labelled("Filename", "UNITE.WAD"),
    labelled("Description", "Textures: James \x93Jimmy\x94 Paddock \x96 merci"),
    "",
});

// UTF-8, box drawing included.
inline const std::string kCafeUtf8 = crlfLines({
    labelled("Title", "Caf\xC3\xA9 \xE2\x80\x93 Bj\xC3\xB6rling"),
    labelled("Filename", "CAFE.WAD"),
    labelled("Description", "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 Ice"),
    "",
});

// The line between two entries of a plain-text listing: 25 bytes of value 196, the code page 437
// line, and with /UTF8 25 times U+2500.
inline const std::string kHistoricSeparator(25, '\xC4');
inline const std::string kUtf8Separator =
    "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
    "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500";

// The line a failure end shows, with its line ends: "\r\nFile not found in module WADROLL  at
// address 0000:0101\r\n" for message "File not found" and location "0101".
inline std::string failureLine(std::string_view message, std::string_view location) {
  return "\r\n" + std::string(message) +
         " in module WADROLL  at address 0000:" + std::string(location) + "\r\n";
}

}  // namespace wadroll::testing
