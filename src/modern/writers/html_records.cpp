#include "modern/writers/html_records.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
<title>Add-ons</title>
<style>)";

constexpr std::string_view kHeader = R"(</style>
</head>
<body>
<header>
<h1>Add-ons</h1>
<div id="find" class="bar" role="search" hidden>
<input type="search" id="q" placeholder="Search titles, authors, files, descriptions" aria-label="Search" autocomplete="off">
<select id="game" aria-label="Game"><option value="">Any game</option></select>
<select id="mode" aria-label="Play mode"><option value="">Any play mode</option></select>
<span class="sort">Sort by <button type="button" data-sort="title" data-label="Title">Title</button> <button type="button" data-sort="author" data-label="Author">Author</button> <button type="button" data-sort="date" data-label="Date">Date</button> <button type="button" data-sort="path" data-label="Path">Path</button></span>
<span id="count" aria-live="polite"></span>
</div>
)";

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
  std::string head(kHead);
  head += pageStyle();
  head += kHeader;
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
  head += "</script>\n<main>\n<div id=\"list\"></div>\n<div id=\"records\">\n";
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
  const bool monospace =
      !description.empty() && descriptionLayout(description) == DescriptionLayout::Monospace;

  // What the script reads: short keys, every empty value left out.
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  const auto put = [&record](const char* key, std::string_view value,
                             HtmlText kind = HtmlText::Value) {
    if (!value.empty()) {
      record[key] = shown(value, kind);
    }
  };
  if (!description.empty()) {
    record["x"] = 1;
  }
  put("t", title);
  put("f", fileName, HtmlText::Name);
  put("a", author);
  put("d", date);
  // The script compares these keys as text; yyyymmdd sorts as --sort date does.
  if (const std::optional<PartialDate> released = readReleaseDate(date)) {
    record["dk"] = std::to_string(dateSortKey(*released));
  }
  if (const std::string_view group = gameGroup(addOn.field(Game)); !group.empty()) {
    record["g"] = group;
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
  const bool anyMark = !marks.empty();
  if (anyMark) {
    record["k"] = marks;
  }
  // The description, the longest field, is written once: the script reads it from the
  // article below, where its text is escaped only as & < > and ends at the first "</".
  if (monospace) {
    record["pre"] = 1;
  }
  nlohmann::ordered_json more = nlohmann::ordered_json::array();
  for (const FieldName& name : fieldNames()) {
    if (!shownInPlace(name.field) && !addOn.field(name.field).empty()) {
      more.push_back({loose::indexOf(name.field),
                      shown(addOn.field(name.field),
                            name.field == FileName ? HtmlText::Name : HtmlText::Value)});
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
  out += "</script>\n<noscript><article>\n<h2>";
  if (!title.empty()) {
    appendBdi(out, title);
  } else if (!fileName.empty()) {
    appendBdi(out, fileName, HtmlText::Name);
  } else {
    appendBdi(out, addOn.path, HtmlText::Name);
  }
  out += "</h2>\n";
  if (!author.empty() || !date.empty()) {
    out += "<p class=\"by\">";
    if (!author.empty()) {
      appendBdi(out, author);
    }
    if (!author.empty() && !date.empty()) {
      out += " \xC2\xB7 ";
    }
    if (!date.empty()) {
      appendBdi(out, date);
    }
    out += "</p>\n";
  }
  if (!addOn.field(Game).empty() || !addOn.field(Map).empty() || !maps.empty() ||
      !claims.empty() || !archiveFacts.empty()) {
    out += "<dl class=\"facts\">";
    for (const loose::Field field : {Game, Map}) {
      if (!addOn.field(field).empty()) {
        out += "<dt>";
        out += nameOf(field).label;
        out += "</dt><dd>";
        appendBdi(out, addOn.field(field));
        out += "</dd>";
      }
    }
    if (!maps.empty()) {
      out += "<dt>";
      out += kWadMapsLabel;
      out += "</dt><dd>";
      out += maps;
      out += "</dd>";
    }
    for (const auto& [label, value] : claims) {
      out += "<dt>";
      out += label;
      out += "</dt><dd>";
      appendBdi(out, value);
      out += "</dd>";
    }
    for (const ShownFact& fact : archiveFacts) {
      out += "<dt>";
      out += fact.label;
      out += "</dt><dd>";
      appendBdi(out, fact.value);
      out += "</dd>";
    }
    out += "</dl>\n";
  }
  if (anyMark) {
    out += "<p class=\"marks\">";
    for (const PageMark& mark : pageMarks()) {
      if (hasMark(addOn, mark)) {
        out += "<span class=\"mk\" title=\"";
        out += mark.legend;
        out += "\">";
        out += mark.code;
        out += "</span>";
      }
    }
    out += "</p>\n";
  }
  if (!description.empty()) {
    out += monospace ? "<pre class=\"desc\" dir=\"auto\">" : "<p class=\"desc\" dir=\"auto\">";
    appendHtmlText(out, description);
    out += monospace ? "</pre>\n" : "</p>\n";
  }
  out += "<p class=\"links\"><a href=\"";
  out += link;
  out += "\">description file</a>";
  if (!archive.empty()) {
    out += " \xC2\xB7 <a href=\"";
    appendLinkTarget(out, archive, linkPrefix_);
    out += "\">archive</a>";
  }
  if (!addOn.wad.empty()) {
    out += " \xC2\xB7 <a href=\"";
    appendLinkTarget(out, addOn.wad, linkPrefix_);
    out += "\">WAD</a>";
  }
  out += ' ';
  appendBdi(out, addOn.path, HtmlText::Name);
  out += "</p>\n</article></noscript>\n";
  return out;
}

void HtmlRecordWriter::end() {
  std::string tail = "</div>\n</main>\n<footer><p>";
  tail += std::to_string(count_);
  tail += count_ == 1 ? " add-on" : " add-ons";
  tail += "</p></footer>\n<script>";
  tail += pageScript();
  tail += "</script>\n</body>\n</html>\n";
  sink_.put(tail);
}

}  // namespace wadroll
