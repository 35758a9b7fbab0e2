// The formats of the modern form's output, by the name --format takes and by the ending of the
// output file's name, in one table.
#pragma once

#include <optional>
#include <string_view>

namespace wadroll {

enum class OutputFormat { Text, Html, Json, JsonLines, Csv };

// "text", "html", "json", "jsonl", "csv", letter case ignored; none for any other name.
std::optional<OutputFormat> formatNamed(std::string_view name);

// The format a file name's ending asks for (".txt", ".htm", ".html", ".json", ".jsonl", ".csv",
// letter case ignored); none for any other name, which leaves the choice to the caller.
std::optional<OutputFormat> formatForFileName(std::string_view fileName);

std::string_view nameOf(OutputFormat format);

// The names formatNamed takes, parted by ", ", for a hint on the command line.
std::string_view formatNames();

}  // namespace wadroll
