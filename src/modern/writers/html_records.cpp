#include "modern/writers/html_records.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reading/addon/claims.h"
#include "reading/addon/release_date.h"
#include "modern/writers/archive_facts.h"
#include "modern/writers/field_names.h"
#include "modern/writers/html_text.h"
#include "modern/writers/map_ranges.h"
#include "modern/writers/page_assets.h"
#include "modern/writers/page_record.h"
#include "modern/writers/shown_text.h"

namespace wadroll {
namespace {

using enum loose::Field;

constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="color-scheme" content="light dark">
<style>)";

constexpr std::string_view kHeader = R"(</head>
<body>
<header>
<h1>)";

constexpr std::string_view kControls = R"(</h1>
<div id="find" class="bar" role="search" hidden>
<input type="search" id="q" placeholder="Search every field; &quot;a phrase&quot;" aria-label="Search" autocomplete="off">
<select id="game" aria-label="Game"><option value="">Any game</option></select>
<select id="mode" aria-label="Play mode"><option value="">Any mode</option></select>
<select id="sort" aria-label="Sort"><option value="">Order found</option><option value="title">Title A&ndash;Z</option><option value="-title">Title Z&ndash;A</option><option value="-date">Newest first</option><option value="date">Oldest first</option><option value="author">Author A&ndash;Z</option><option value="path">Path</option></select>
</div>
)";

// The columns of a row, named once above the list.
constexpr std::string_view kColumns =
    "<div class=\"row head\" aria-hidden=\"true\"><span>Title</span><span>Author</span>"
    "<span>Released</span><span>Game</span><span>Maps</span><span>Marks</span>"
    "<span>Size</span></div>\n";

// How many rows a page of the list holds, the script's and the one written for readers
// without script alike.
constexpr std::size_t kPageRows = 50;

// 20000 as "20,000".
std::string withThousands(std::size_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) {
    digits.insert(at - 3, ",");
  }
  return digits;
}

// "1.2 MB": a file's size as a row shows it.
std::string shortSize(std::uint64_t bytes) {
  if (bytes < 1024) {
    return std::to_string(bytes) + " B";
  }
  const char* units[] = {"KB", "MB", "GB", "TB"};
  double size = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  for (; size >= 1024 && unit + 1 < std::size(units); ++unit) {
    size /= 1024;
  }
  char text[32];
  std::snprintf(text, sizeof text, size < 10 ? "%.1f %s" : "%.0f %s", size, units[unit]);
  return text;
}

// The fields an article shows in its own places; every other field is one of "More fields".
bool shownInPlace(loose::Field field) {
  return field == Title || field == Author || field == ReleaseDate || field == Game ||
         field == Map || field == Description;
}

// The archive to link beside the description file: the one a loose description file lies
// beside, or the one its description was read from.
std::string_view archiveOf(const AddOn& addOn) {
  return addOn.archive.path;
}

void appendBdi(std::string& out, std::string_view text, HtmlText kind = HtmlText::Value) {
  out += "<bdi>";
  appendHtmlText(out, text, kind);
  out += "</bdi>";
}

// A field for the page's data, shown as appendHtmlText shows it in the document.
std::string shown(std::string_view text, HtmlText kind = HtmlText::Value) {
  return kind == HtmlText::Name ? shownText(text, {Bidi::Shown, LineFeeds::Shown})
                                : shownText(text, {Bidi::Kept, LineFeeds::Kept});
}

// What the text says beyond its fields, shown beside the game: the labels and values that are
// not empty.
std::vector<std::pair<std::string_view, std::string>> claimsOf(const AddOn& addOn) {
  std::vector<std::pair<std::string_view, std::string>> claims;
  if (!addOn.iwad.empty()) {
    claims.emplace_back(kIwadLabel, addOn.iwad);
  }
  if (!addOn.mapsClaimed.empty()) {
    claims.emplace_back(kMapsClaimedLabel, mapRanges(addOn.mapsClaimed));
  }
  if (!addOn.levels.empty()) {
    claims.emplace_back(kLevelsLabel, levelLines(addOn.levels));
  }
  return claims;
}

std::string linkOf(std::string_view path, std::string_view prefix) {
  std::string link;
  appendLinkTarget(link, path, prefix);
  return link;
}

// What every record shares, once for the page: the marks and the fields' labels, which a
// record's other fields name by their index.
std::string pageKeysJson() {
  nlohmann::ordered_json marks = nlohmann::ordered_json::array();
  for (const PageMark& mark : pageMarks()) {
    marks.push_back({{"code", mark.code}, {"legend", mark.legend}, {"mode", mark.playMode}});
  }
  nlohmann::ordered_json labels = nlohmann::ordered_json::array();
  for (const FieldName& name : fieldNames()) {
    labels.push_back(name.label);
  }
  std::string out;
  appendScriptJson(out, nlohmann::ordered_json{{"marks", marks}, {"labels", labels}}.dump());
  return out;
}

}  // namespace

void appendScriptJson(std::string& out, std::string_view json) {
  for (const char c : json) {
    if (c == '<') {
      out += "\\u003c";
    } else {
      out += c;
    }
  }
}

void HtmlRecordWriter::begin() {
  const std::string name = collection_.empty() ? std::string("Add-ons") : collection_;
  // The title after the style, so that every page begins alike up to it (own_outputs).
  std::string head(kHead);
  head += pageStyle();
  head += "</style>\n<title>";
  appendHtmlText(head, name, HtmlText::Name);
  head += "</title>\n";
  head += kHeader;
  appendBdi(head, name, HtmlText::Name);
  head += kControls;
  head += "<details class=\"legend\"><summary>Marks</summary><p>";
  bool first = true;
  for (const PageMark& mark : pageMarks()) {
    if (!first) {
      head += " \xC2\xB7 ";
    }
    first = false;
    head += "<span class=\"mk\">";
    head += mark.code;
    head += "</span> ";
    head += mark.legend;
  }
  head += "</p></details>\n</header>\n<script type=\"application/json\" id=\"page-keys\">";
  head += pageKeysJson();
  head += "</script>\n<main>\n";
  head += kColumns;
  head += "<div id=\"list\"></div>\n<div id=\"records\">\n";
  sink_.put(head);
}

std::string HtmlRecordWriter::render(const AddOn& addOn) const {
  const std::string& title = addOn.field(Title);
  const std::string& fileName = addOn.field(FileName);
  const std::string& author = addOn.field(Author);
  const std::string& date = addOn.field(ReleaseDate);
  const std::string& description = addOn.field(Description);
  const std::string link = linkOf(addOn.path, linkPrefix_);
  const std::string_view archive = archiveOf(addOn);
  const std::string maps = mapRanges(addOn.wadMaps);
  // Shown as the text output shows them, after the game, the map and the maps.
  const std::vector<ShownFact> archiveFacts = archiveFactsOf(addOn);
  const std::string_view group = gameGroup(addOn.field(Game));
  // What a row shows of the game and the maps: the group, else the IWAD; the map field, else
  // the maps the WADs hold, else those the text claims.
  const std::string rowGame(group.empty() ? std::string_view(addOn.iwad) : group);
  const std::string rowMaps = !addOn.field(Map).empty() ? addOn.field(Map)
                              : !maps.empty()           ? maps
                                                        : mapRanges(addOn.mapsClaimed);
  const bool ownFile = !addOn.archive.path.empty() || !addOn.wad.empty();
  const std::string size = ownFile ? shortSize(ownFileOf(addOn).size) : std::string();

  // What the script reads: short keys, every empty value left out.
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  const auto put = [&record](const char* key, std::string_view value,
                             HtmlText kind = HtmlText::Value) {
    if (!value.empty()) {
      record[key] = shown(value, kind);
    }
  };
  put("t", title);
  // A file name's line breaks shown as lines, its bidirectional controls as names' are.
  const std::string shownFileName = shownText(fileName, {Bidi::Shown, LineFeeds::Kept});
  put("f", shownFileName);
  put("a", author);
  put("d", date);
  // The script compares these keys as text; yyyymmdd sorts as --sort date does.
  if (const std::optional<PartialDate> released = readReleaseDate(date)) {
    record["dk"] = std::to_string(dateSortKey(*released));
  }
  if (!group.empty()) {
    record["g"] = group;
  }
  put("rg", rowGame == group ? std::string_view() : std::string_view(rowGame));
  put("m", rowMaps);
  if (!size.empty()) {
    record["z"] = size;
  }
  nlohmann::ordered_json facts = nlohmann::ordered_json::array();
  for (const loose::Field field : {Game, Map}) {
    if (!addOn.field(field).empty()) {
      facts.push_back({nameOf(field).label, shown(addOn.field(field))});
    }
  }
  if (!maps.empty()) {
    facts.push_back({kWadMapsLabel, maps});
  }
  const std::vector<std::pair<std::string_view, std::string>> claims = claimsOf(addOn);
  for (const auto& [label, value] : claims) {
    facts.push_back({label, shown(value)});
  }
  for (const ShownFact& fact : archiveFacts) {
    facts.push_back({fact.label, fact.value});
  }
  if (!facts.empty()) {
    record["facts"] = std::move(facts);
  }
  nlohmann::ordered_json marks = nlohmann::ordered_json::array();
  for (const PageMark& mark : pageMarks()) {
    if (hasMark(addOn, mark)) {
      marks.push_back(mark.code);
    }
  }
  if (!marks.empty()) {
    record["k"] = marks;
  }
  // The description block by block: prose as a string, a list as [1, text], art as [2, text].
  nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
  for (const DescriptionBlock& block : descriptionBlocks(description)) {
    if (block.kind == DescriptionBlock::Kind::Paragraph) {
      blocks.push_back(shown(block.text));
    } else {
      blocks.push_back({block.kind == DescriptionBlock::Kind::List ? 1 : 2, shown(block.text)});
    }
  }
  if (!blocks.empty()) {
    record["x"] = std::move(blocks);
  }
  nlohmann::ordered_json more = nlohmann::ordered_json::array();
  for (const FieldName& name : fieldNames()) {
    if (!shownInPlace(name.field) && !addOn.field(name.field).empty()) {
      more.push_back({loose::indexOf(name.field),
                       name.field == FileName ? shownFileName : shown(addOn.field(name.field))});
    }
  }
  if (!more.empty()) {
    record["more"] = std::move(more);
  }
  record["p"] = shown(addOn.path, HtmlText::Name);
  record["h"] = link;
  if (!archive.empty()) {
    record["ar"] = linkOf(archive, linkPrefix_);
  }
  if (!addOn.wad.empty()) {
    record["wd"] = linkOf(addOn.wad, linkPrefix_);
  }

  std::string out;
  out = "<script type=\"application/json\">";
  // The text was made valid above; the replacing handler only keeps a slip from ever throwing.
  appendScriptJson(out,
                   record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  out += "</script>\n";
  // The row a reader without script sees, the same the script draws; writeRendered keeps it
  // for the first page only.
  out += "<noscript><article class=\"row\"><h2><a href=\"";
  out += link;
  out += "\">";
  if (!title.empty()) {
    appendBdi(out, title);
  } else if (!fileName.empty()) {
    appendBdi(out, fileName, HtmlText::Name);
  } else {
    appendBdi(out, addOn.path, HtmlText::Name);
  }
  out += "</a></h2>";
  for (const auto& [cls, value] : {std::pair<const char*, const std::string&>{"by", author},
                                   {"dt", date},
                                   {"gm", rowGame},
                                   {"mp", rowMaps}}) {
    out += "<span class=\"";
    out += cls;
    out += "\">";
    if (!value.empty()) {
      appendBdi(out, value);
    }
    out += "</span>";
  }
  out += "<span class=\"mks\">";
  for (const PageMark& mark : pageMarks()) {
    if (hasMark(addOn, mark)) {
      out += "<abbr class=\"mk\" title=\"";
      out += mark.legend;
      out += "\">";
      out += mark.code;
      out += "</abbr>";
    }
  }
  out += "</span><span class=\"sz\">";
  out += size;
  out += "</span></article></noscript>\n";
  return out;
}

void HtmlRecordWriter::writeRendered(std::string_view rendered) {
  // The record's data always, its row while the first page lasts.
  if (count_ >= kPageRows) {
    rendered = rendered.substr(0, rendered.find("<noscript>"));
  }
  ++count_;
  sink_.put(rendered);
}

void HtmlRecordWriter::end() {
  std::string tail = "</div>\n";
  if (count_ > kPageRows) {
    tail += "<noscript><p class=\"note\">These are the first ";
    tail += std::to_string(kPageRows);
    tail += "; the page needs script to show the other ";
    tail += withThousands(count_ - kPageRows);
    tail += ", and to search and sort them.</p></noscript>\n";
  }
  tail += "</main>\n<footer><p>";
  tail += withThousands(count_);
  tail += count_ == 1 ? " add-on" : " add-ons";
  tail += "</p></footer>\n<script>";
  tail += pageScript();
  tail += "</script>\n</body>\n</html>\n";
  sink_.put(tail);
}

}  // namespace wadroll
