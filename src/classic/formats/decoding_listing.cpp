/*
 * Decodes an entry in two steps: its text fields are first gathered as evidence for one encoding,
 * then each is converted with it. The listing writer passes the decoded copy on to the writer it
 * wraps.
 */
#include "classic/formats/decoding_listing.h"

namespace wadroll {

TextEncoding entryEncoding(const WadEntry& entry) {
  // Every field may have been taken from a fixed column, and so begin inside a character.
  EncodingEvidence evidence;
  addEvidence(evidence, entry.title, true);
  addEvidence(evidence, entry.fileName, true);
  addEvidence(evidence, entry.episode, true);
  for (const std::string& slot : entry.description) {
    addEvidence(evidence, slot, true);
  }
  return chosenEncoding(evidence);
}

// `decoded` must be another object than `entry`, since each target is cleared before its source is
// read. Every field is overwritten, so a reused `decoded` keeps nothing of the entry before.
void decodeEntry(const WadEntry& entry, WadEntry& decoded) {
  const TextEncoding encoding = entryEncoding(entry);
  const auto decode = [encoding](const std::string& from, std::string& to) {
    to.clear();
    appendAsUtf8(to, from, encoding);
  };
  decode(entry.title, decoded.title);
  decode(entry.fileName, decoded.fileName);
  decode(entry.episode, decoded.episode);
  decoded.playModes.assign(entry.playModes);
  decoded.newContent.assign(entry.newContent);
  for (std::size_t slot = 0; slot < DescriptionSlots; ++slot) {
    decode(entry.description[slot], decoded.description[slot]);
  }
}

void DecodingListing::writeEntry(TextWriter& output, const WadEntry& entry,
                                 std::string_view entryPath) {
  decodeEntry(entry, decoded_);
  writer_.writeEntry(output, decoded_, entryPath);
}

}  // namespace wadroll
