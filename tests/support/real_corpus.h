// The real description files that add-on authors wrote, from the corpus kept next to the project
// (../shared/corpus/real from the source tree), and the character set each one was written in,
// as judged by reading its bytes above 127.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wadroll::testing {

// The corpus folder, or nothing when it is absent (a test then skips).
std::optional<std::filesystem::path> realCorpusDirectory();

// The full paths of its description files (*.txt), sorted.
std::vector<std::string> realCorpusFiles(const std::filesystem::path& directory);

// "utf-8", "437" or "1252" for a file that holds bytes above 127, "ascii" for one that holds
// none, by the file's name.
std::string_view judgedCharset(std::string_view fileName);

}  // namespace wadroll::testing
