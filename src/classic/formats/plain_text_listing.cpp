#include "classic/formats/plain_text_listing.h"

#include <initializer_list>

namespace wadroll {
namespace {

// 25 bytes of 196, a light horizontal line in code page 437.
constexpr std::string_view kSeparator =
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4";
static_assert(kSeparator.size() == 25);

// The same line in UTF-8: 25 times U+2500, the light horizontal line.
constexpr std::string_view kUtf8Separator =
    "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"
    "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"
    "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"
    "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"
    "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80";
static_assert(kUtf8Separator.size() == 25 * 3);

}  // namespace

void PlainTextListing::writeHeading(TextWriter& output) {
  output.writeLine("WadRoll wad data listings:");
  output.writeLine("");
}

void PlainTextListing::writeEntry(TextWriter& output, const WadEntry& entry,
                                  std::string_view entryPath) {
  const bool utf8 = charset_ == OutputCharset::Utf8;
  // In UTF-8 the longest-line limit counts characters, so that decoding makes no line fail
  // that would be written as read.
  const auto write = [&](std::string_view line) {
    output.writeLine(line, utf8 ? characterCount(line) : line.size());
  };
  // The title line and the flag line go to the writer in parts, not joined here first. A
  // character count of joined texts is the sum of theirs: it counts the bytes that begin one.
  const auto writeJoined = [&](std::initializer_list<std::string_view> parts) {
    std::size_t length = 0;
    for (const std::string_view part : parts) {
      length += utf8 ? characterCount(part) : part.size();
    }
    output.writeJoinedLine(parts, length);
  };
  writeJoined({entry.title, " (", entry.fileName, ")"});
  if (utf8) {
    line_.clear();
    appendPathAsUtf8(line_, entryPath, pathTextOf_);
    write(line_);
  } else {
    write(entryPath);
  }
  // Each flag carries its own trailing blank, so the line always ends in one.
  writeJoined({entry.episode, " ", entry.playModes, entry.newContent});
  for (const std::string& slot : entry.description) {
    if (!slot.empty()) {
      write(slot);
    }
  }
  output.writeLine(utf8 ? kUtf8Separator : kSeparator);
}

}  // namespace wadroll
