// The formats of the modern form's output, by the name --format takes and by the ending of the
// output file's name, in one table.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace wadroll {

enum class OutputFormat { Text, Html, Json, JsonLines, Csv };

struct OutputFormatRow {
  OutputFormat format;
  std::string_view name;                    // as --format takes it
  std::array<std::string_view, 2> endings;  // lower case, a dot and letters; empty when unused
  // What the help says of the format after its endings, where they do not say it themselves.
  std::string_view gloss;
};

// The one list of the formats: the options, their checks and the help are made from it, in
// its order.
inline constexpr OutputFormatRow kOutputFormats[] = {
    {OutputFormat::Text, "text", {".txt", ""}, "plain text"},
    {OutputFormat::Html, "html", {".htm", ".html"}, "a page"},
    {OutputFormat::Json, "json", {".json", ""}, ""},
    {OutputFormat::JsonLines, "jsonl", {".jsonl", ""}, ""},
    {OutputFormat::Csv, "csv", {".csv", ""}, ""},
};

// A row's name, letter case ignored; none for any other name.
std::optional<OutputFormat> formatNamed(std::string_view name);

// The format whose ending `name` ends in, letter case ignored, the ending alone (".json")
// included; none for any other name. Nothing is taken for a file name or a folder here: see
// formatForFileName.
std::optional<OutputFormat> formatEndingIn(std::string_view name);

// The format a file name's ending asks for: that of its last part (a dot in a folder's name is
// no ending), which is more than a hidden file's name (".json" has no ending); none for any
// other name, which leaves the choice to the caller.
std::optional<OutputFormat> formatForFileName(std::string_view fileName);

std::string_view nameOf(OutputFormat format);

// The names formatNamed takes, parted by ", ", for a hint on the command line.
std::string_view formatNames();

}  // namespace wadroll
