#include "writers/output_format.h"

#include <algorithm>
#include <array>
#include <string>

#include "textio/ascii.h"

namespace wadroll {
namespace {

struct FormatRow {
  OutputFormat format;
  std::string_view name;
  std::array<std::string_view, 2> endings;  // lower case, with the dot; empty when unused
};

constexpr FormatRow kFormats[] = {
    {OutputFormat::Text, "text", {".txt", ""}},  {OutputFormat::Html, "html", {".htm", ".html"}},
    {OutputFormat::Json, "json", {".json", ""}}, {OutputFormat::JsonLines, "jsonl", {".jsonl", ""}},
    {OutputFormat::Csv, "csv", {".csv", ""}},
};

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

}  // namespace

std::optional<OutputFormat> formatNamed(std::string_view name) {
  for (const FormatRow& row : kFormats) {
    if (equalIgnoringCase(name, row.name)) {
      return row.format;
    }
  }
  return std::nullopt;
}

std::optional<OutputFormat> formatForFileName(std::string_view fileName) {
  // Only the last part of a path names the file; a dot in a folder's name is no ending.
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::string_view base =
      slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  // ".json" alone is a hidden file's name, not an ending.
  if (dot == std::string_view::npos || dot == 0) {
    return std::nullopt;
  }
  const std::string_view ending = base.substr(dot);
  for (const FormatRow& row : kFormats) {
    for (const std::string_view known : row.endings) {
      if (!known.empty() && equalIgnoringCase(ending, known)) {
        return row.format;
      }
    }
  }
  return std::nullopt;
}

std::string_view nameOf(OutputFormat format) {
  for (const FormatRow& row : kFormats) {
    if (row.format == format) {
      return row.name;
    }
  }
  return {};
}

std::string_view formatNames() {
  static const std::string names = [] {
    std::string joined;
    for (const FormatRow& row : kFormats) {
      joined += joined.empty() ? "" : ", ";
      joined += row.name;
    }
    return joined;
  }();
  return names;
}

}  // namespace wadroll
