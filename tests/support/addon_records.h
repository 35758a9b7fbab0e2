// Add-on records for the writers' tests: one made from a few fields, and a table of hostile ones
// whose text tries to break each output (quotes, commas, line ends, control bytes, bidirectional
// controls, bytes that are no UTF-8, markup).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "reading/addon/addon.h"

namespace wadroll::testing {

// Turns label and value pairs into an AddOn record and builds a fixed list of awkward ones from
// it. makeAddOn assigns each pair in order and adds one to labelsFound per pair, so a field given
// twice keeps the later value but counts twice. hostileAddOns gets each of its records from
// makeAddOn.
inline AddOn makeAddOn(std::string path,
                       std::initializer_list<std::pair<loose::Field, std::string>> fields,
                       std::uint64_t size = 0, TextEncoding charset = TextEncoding::Utf8) {
  AddOn addOn;
  addOn.path = std::move(path);
  addOn.size = size;
  addOn.charset = charset;
  for (const auto& [field, value] : fields) {
    addOn.field(field) = value;
    ++addOn.labelsFound;
  }
  return addOn;
}

// Literals are split where a hex escape is followed by a character that is itself a hex digit:
// unsplit, \xAE before "evil" would take in the e as well.
inline std::vector<AddOn> hostileAddOns() {
  using enum loose::Field;
  return {
      makeAddOn(
          "maps/quote\"comma,.txt",
          {{Title, "He said \"hi\", then left"},
           {Author, "O'Brien, \"Doc\""},
           {Description, "line one\nline \"two\", with comma\n\n  indented after an empty line"}},
          1234, TextEncoding::Windows1252),
      makeAddOn("maps/cr\rlf\n.txt",
                {{Title, "carriage\rreturn"}, {Credits, "crlf\r\ninside"}, {Game, "DOOM2"}}, 1),
      makeAddOn("maps/ctl.txt",
                {{Title, std::string("nul\0esc\x1B[31mred\x07", 16)},
                 {Email,
                  "del\x7F c1\xC2\x9B"
                  "2J tab\tend"}},
                2, TextEncoding::CodePage437),
      makeAddOn(
          "maps/\xE2\x80\xAEtxt.exe",
          {{Title,
            "\xE2\x80\xAE"
            "evil\xE2\x81\xA6 isolate"},
           {FileName,
            "\xE2\x80\xAE"
            "daw.exe"},
           {Author, "\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9"}},
          3),
      makeAddOn("maps/caf\xE9 \xFF\xFE.txt",
                {{Title, "Caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80"}, {Map, "bad\xC3 byte"}}, 4),
      makeAddOn("maps/<script>.txt",
                {{Title, "</script><script>alert(1)</script>"},
                 {Description, "<b>&amp;</b> & < > ' \" \\u0000 \\"},
                 {WhereToGet, "http://example.com/?a=1&b=2#top"}},
                5),
      makeAddOn("maps/only path, nothing else.txt", {}, 0),
  };
}

}  // namespace wadroll::testing
