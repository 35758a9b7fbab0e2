// Writes two records made of arbitrary bytes in every format and checks what each output
// promises: plain text and the page are valid UTF-8 with no control byte but LF, no
// bidirectional control in the text and no markup from a field on the page; JSON and JSON
// lines read back to every field's text with the bytes that are no UTF-8 replaced, and hold no
// raw U+0085, U+2028 or U+2029; the CSV holds no control byte but tab, CR and LF, and reads
// back, by a strict reader of RFC 4180 written here, to every field's cell text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "modern/writers/csv_records.h"
#include "modern/writers/field_names.h"
#include "modern/writers/record_writer.h"
#include "modern/writers/shown_text.h"
#include "reading/addon/addon.h"
#include "reading/charset/text_decoding.h"
#include "support/written_records.h"

namespace {

using namespace wadroll;
using testing::valuesOf;
using testing::written;

// Links as a page one folder below the records' would make them.
const WriterOptions kOptions{"../"};

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// A strict reader of RFC 4180: rows ended by CR LF, quotes only around a whole field.
std::vector<std::vector<std::string>> csvRows(std::string_view csv) {
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < csv.size()) {
    std::vector<std::string> row;
    while (true) {
      std::string field;
      if (at < csv.size() && csv[at] == '"') {
        ++at;
        while (true) {
          require(at < csv.size());
          if (csv[at] == '"') {
            if (at + 1 < csv.size() && csv[at + 1] == '"') {
              field += '"';
              at += 2;
              continue;
            }
            ++at;
            break;
          }
          field += csv[at++];
        }
      } else {
        while (at < csv.size() && csv[at] != ',' && csv[at] != '\r') {
          require(csv[at] != '"' && csv[at] != '\n');
          field += csv[at++];
        }
      }
      row.push_back(std::move(field));
      require(at < csv.size());
      if (csv[at] == ',') {
        ++at;
        continue;
      }
      require(csv.substr(at, 2) == "\r\n");
      at += 2;
      break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// No byte that steers a screen: C0 but the `kept` ones, DEL, and as UTF-8 the C1 controls.
void requireNoControls(std::string_view text, std::string_view kept = "\n") {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    require(byte >= 0x20 || kept.find(text[i]) != std::string_view::npos);
    require(byte != 0x7F);
    if (byte == 0xC2 && i + 1 < text.size()) {
      require(static_cast<unsigned char>(text[i + 1]) >= 0xA0);
    }
  }
}

void requireNoBidiControls(std::string_view text) {
  for (std::size_t at = text.find('\xE2'); at != std::string_view::npos;
       at = text.find('\xE2', at + 1)) {
    const std::string_view three = text.substr(at, 3);
    require(!(three >= "\xE2\x80\xAA" && three <= "\xE2\x80\xAE"));
    require(!(three >= "\xE2\x81\xA6" && three <= "\xE2\x81\xA9"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) {
    return 0;
  }
  // The first byte picks the character sets and sizes; the rest is cut at 0xFE into the
  // records' paths and fields, two records of one path and 30 fields each.
  const auto choice = static_cast<unsigned char>(input[0]);
  input.remove_prefix(1);
  std::vector<AddOn> addOns(2);
  for (std::size_t i = 0; i < addOns.size(); ++i) {
    addOns[i].charset = static_cast<TextEncoding>((choice >> (2 * i)) % 3);
    addOns[i].size = choice * (i + 1) * 1000003ull;
  }
  std::size_t part = 0;
  while (!input.empty() && part < 2 * (loose::kFieldCount + 1)) {
    const std::size_t cut = input.find('\xFE');
    const std::string_view text = input.substr(0, cut);
    input.remove_prefix(cut == std::string_view::npos ? input.size() : cut + 1);
    AddOn& addOn = addOns[part / (loose::kFieldCount + 1)];
    const std::size_t index = part % (loose::kFieldCount + 1);
    (index == 0 ? addOn.path : addOn.fields[index - 1]) = text;
    ++part;
  }

  const std::string text = written(OutputFormat::Text, addOns, kOptions);
  require(isValidUtf8(text));
  requireNoControls(text);
  requireNoBidiControls(text);
  // An empty line parts the two blocks and stands nowhere else.
  const std::size_t parting = text.find("\n\n");
  require(parting != std::string::npos && text.find("\n\n", parting + 1) == std::string::npos);

  const std::string page = written(OutputFormat::Html, addOns, kOptions);
  require(isValidUtf8(page));
  requireNoControls(page);
  // Fields cannot open or close a tag: after the page's head every "<" of the records begins
  // one of the tags a record is written with, and a record's data for the script holds none.
  const std::string emptyPage = written(OutputFormat::Html, {}, kOptions);
  constexpr std::string_view kRecords = "<div id=\"records\">\n";
  const std::size_t headEnd = emptyPage.find(kRecords);
  require(headEnd != std::string::npos);
  const std::string_view head = std::string_view(emptyPage).substr(0, headEnd + kRecords.size());
  require(std::string_view(page).starts_with(head));
  const std::size_t recordsEnd = page.find("</div>\n</main>", head.size());
  require(recordsEnd != std::string::npos);
  const std::string_view records =
      std::string_view(page).substr(head.size(), recordsEnd - head.size());
  constexpr std::string_view kData = "<script type=\"application/json\">";
  constexpr std::string_view kTags[] = {
      "<noscript>",     "</noscript>", "<article>",      "</article>",
      "<h2>",           "</h2>",       "<p class=\"",    "</p>",
      "<dl class=\"",   "</dl>",       "<dt>",           "</dt>",
      "<dd>",           "</dd>",       "<bdi>",          "</bdi>",
      "<a href=\"",     "</a>",        "<span class=\"", "</span>",
      "<pre class=\"",  "</pre>",      "<span>",         "<article class=\"",
      "<abbr class=\"", "</abbr>",     "<div class=\"",  "</div>"};
  std::size_t scripts = 0;
  for (std::size_t at = records.find('<'); at != std::string_view::npos;
       at = records.find('<', at + 1)) {
    const std::string_view rest = records.substr(at);
    if (rest.starts_with(kData)) {
      const std::size_t close = rest.find("</script>");
      require(close != std::string_view::npos);
      require(rest.substr(kData.size(), close - kData.size()).find('<') == std::string_view::npos);
      at += close;
      ++scripts;
      continue;
    }
    bool known = false;
    for (const std::string_view tag : kTags) {
      known = known || rest.starts_with(tag);
    }
    require(known);
  }
  require(scripts == addOns.size());

  const std::string json = written(OutputFormat::Json, addOns, kOptions);
  const nlohmann::ordered_json array = nlohmann::ordered_json::parse(json);
  const std::string lines = written(OutputFormat::JsonLines, addOns, kOptions);
  for (const std::string_view separator : {"\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
    require(json.find(separator) == std::string::npos &&
            lines.find(separator) == std::string::npos);
  }
  const std::size_t lineEnd = lines.find('\n');
  require(lineEnd != std::string::npos && lineEnd + 1 < lines.size() && lines.back() == '\n');
  const nlohmann::ordered_json fromLines[] = {
      nlohmann::ordered_json::parse(lines.substr(0, lineEnd)),
      nlohmann::ordered_json::parse(lines.substr(lineEnd + 1))};
  const std::string csv = written(OutputFormat::Csv, addOns, kOptions);
  requireNoControls(csv, "\t\r\n");
  const auto rows = csvRows(csv);
  require(array.size() == addOns.size() && rows.size() == addOns.size() + 1);
  for (std::size_t i = 0; i < addOns.size(); ++i) {
    const std::vector<std::string> values = valuesOf(addOns[i]);
    std::vector<std::string> cells;
    for (const std::string& value : values) {
      cells.push_back(csvCellText(value));
    }
    require(rows[i + 1].size() >= cells.size() &&
            std::equal(cells.begin(), cells.end(), rows[i + 1].begin()));
    require(array[i] == fromLines[i]);
    // What follows the charset is the lists and what an archive shows: nothing, for these.
    for (std::size_t extra = values.size(); extra < rows[i + 1].size(); ++extra) {
      require(rows[i + 1][extra].empty());
    }
    std::size_t column = 0;
    for (const auto& [key, value] : array[i].items()) {
      require(key == rows[0][column]);
      if (key == "maps_claimed") {
        require(value.empty());
        break;
      }
      if (value.is_null()) {
        require(values[column].empty());
      } else if (value.is_string()) {
        require(value.get<std::string>() == values[column]);
      } else {
        require(std::to_string(value.get<std::uint64_t>()) == values[column]);
      }
      ++column;
    }
    require(column == values.size());
  }
  return 0;
}
