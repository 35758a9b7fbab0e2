// Escaping for the HTML listing: text that comes from the description files and the list file
// is written so that a browser shows it as text and a link keeps its whole target.
#pragma once

#include <string>
#include <string_view>

namespace wadroll {

// Appends `text` for element content: & < > become &amp; &lt; &gt;. Every other byte, those
// above 127 included, is appended unchanged.
void appendEscapedText(std::string& out, std::string_view text);
// True when appendEscapedText would append something other than `text` itself: it holds & < or >.
bool needsTextEscaping(std::string_view text);

// Appends `text` for an attribute value written without quotes. Besides & < >, the bytes that
// would end or break such a value become numeric references: " ' = ` and blank, tab, line
// feed, form feed and carriage return.
void appendEscapedAttribute(std::string& out, std::string_view text);
// True when appendEscapedAttribute would append something other than `text` itself. Such a text
// needs no escaping as element content either.
bool needsAttributeEscaping(std::string_view text);

// Appends the file:// URL of `urlPath` (FileSystem::urlPath) for an attribute value in quotes.
// Every byte but the ASCII letters and digits, - . _ ~ / and : is percent-encoded, those above
// 127 too (the URL names the file by the bytes of its name), so the URL holds no markup either.
// The colon stays as it is, as a URL path may hold it, for the drive letter of a Windows path.
void appendFileUrl(std::string& out, std::string_view urlPath);

}  // namespace wadroll
