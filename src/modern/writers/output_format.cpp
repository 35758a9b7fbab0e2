/*
 * Finds formats by going through kOutputFormats from its top, the first matching row winning.
 * formatForFileName narrows a path to its last part and then leaves the choice to formatEndingIn.
 * What matches nothing comes back as an empty optional or an empty view.
 */
#include "modern/writers/output_format.h"

#include <algorithm>
#include <string>

#include "text/ascii.h"

namespace wadroll {
namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

}  // namespace

std::optional<OutputFormat> formatNamed(std::string_view name) {
  for (const OutputFormatRow& row : kOutputFormats) {
    if (equalIgnoringCase(name, row.name)) {
      return row.format;
    }
  }
  return std::nullopt;
}

std::optional<OutputFormat> formatEndingIn(std::string_view name) {
  for (const OutputFormatRow& row : kOutputFormats) {
    // A row with one ending has an empty second one. It must be skipped, since an empty name would
    // equal it and come out as Text.
    for (const std::string_view ending : row.endings) {
      // endsWithFolded wants a name before the ending; here the ending alone counts too.
      if (!ending.empty() && (endsWithFolded(name, ending) || equalIgnoringCase(name, ending))) {
        return row.format;
      }
    }
  }
  return std::nullopt;
}

std::optional<OutputFormat> formatForFileName(std::string_view fileName) {
  // Both slashes part folders, so "dir.csv\list" is looked up as "list".
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::string_view base =
      slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  // ".json" alone is a hidden file's name, not an ending.
  if (base.rfind('.') == 0) {
    return std::nullopt;
  }
  return formatEndingIn(base);
}

std::string_view nameOf(OutputFormat format) {
  for (const OutputFormatRow& row : kOutputFormats) {
    if (row.format == format) {
      return row.name;
    }
  }
  // Reached just for a value that has no row in the table.
  return {};
}

std::string_view formatNames() {
  // Built on the first call and kept, so the returned view stays valid.
  static const std::string names = [] {
    std::string joined;
    for (const OutputFormatRow& row : kOutputFormats) {
      joined += joined.empty() ? "" : ", ";
      joined += row.name;
    }
    return joined;
  }();
  return names;
}

}  // namespace wadroll
