#include "support/real_corpus.h"

#include <algorithm>

#include "support/process.h"

namespace wadroll::testing {

std::filesystem::path realCorpusDirectory() {
  return std::filesystem::path(sourceDirectory()) / ".." / "shared" / "corpus" / "real";
}

std::vector<std::string> realDescriptionFiles() {
  std::vector<std::string> paths;
  std::error_code absent;
  for (const auto& file : std::filesystem::directory_iterator(realCorpusDirectory(), absent)) {
    if (file.path().extension() == ".txt") {
      paths.push_back(std::filesystem::canonical(file.path()).string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace wadroll::testing
