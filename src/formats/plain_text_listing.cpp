#include "formats/plain_text_listing.h"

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
  line_.assign(entry.title).append(" (").append(entry.fileName).append(")");
  write(line_);
  if (utf8) {
    line_.clear();
    appendAsUtf8(line_, entryPath, chooseEncoding(entryPath));
    write(line_);
  } else {
    write(entryPath);
  }
  // Each flag carries its own trailing blank, so the line always ends in one.
  line_.assign(entry.episode).append(" ").append(entry.playModes).append(entry.newContent);
  write(line_);
  for (const std::string& slot : entry.description) {
    if (!slot.empty()) {
      write(slot);
    }
  }
  output.writeLine(utf8 ? kUtf8Separator : kSeparator);
}

}  // namespace wadroll
