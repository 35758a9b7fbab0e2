// The corpus of real description files next to the project (../shared/corpus/real from the
// source tree), which tests read when it is there and skip without.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wadroll::testing {

std::filesystem::path realCorpusDirectory();

// The corpus's description files (*.txt) as full paths, sorted; none when it is absent.
std::vector<std::string> realDescriptionFiles();

}  // namespace wadroll::testing
