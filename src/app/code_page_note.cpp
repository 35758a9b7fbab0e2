/*
 * Words each of two readings of a file as a phrase, from the encoding of the entry that the
 * reading produced, and joins them into one note that mentions the loose reading only when its
 * phrase differs.
 */
#include "app/code_page_note.h"

#include <algorithm>

#include "classic/formats/decoding_listing.h"

namespace wadroll {
namespace {

bool holdsBytesAbove127(const WadEntry& entry) {
  const auto high = [](const std::string& text) {
    // The cast matters where char is signed: byte E9 would be -23 there and would not count as
    // above 127.
    return std::any_of(text.begin(), text.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) > 127; });
  };
  return high(entry.title) || high(entry.fileName) || high(entry.episode) ||
         std::any_of(entry.description.begin(), entry.description.end(), high);
}

std::string readAs(const WadEntry& entry) {
  // Without such bytes the phrase does not depend on the encoding, so entryEncoding is not asked.
  if (!holdsBytesAbove127(entry)) {
    return "lists none of them";
  }
  switch (entryEncoding(entry)) {
    case TextEncoding::Utf8:
      return "reads them as UTF-8";
    case TextEncoding::CodePage437:
      return "reads them as code page 437";
    case TextEncoding::CodePage850:
      return "reads them as code page 850";
    case TextEncoding::CodePage865:
      return "reads them as code page 865";
    case TextEncoding::Windows1252:
      break;
  }
  return "reads them as Windows-1252";
}

}  // namespace

std::string codePageNote(std::string_view, const FileReadings& readings) {
  const std::string classic = readAs(readings.classic);
  const std::string loose = readAs(readings.loose);
  std::string note = "/UTF8 " + classic;
  if (loose != classic) {
    note.append(", with /TIDY it ").append(loose);
  }
  return note;
}

}  // namespace wadroll
