// Writes a collection of add-ons kept as zips for the benchmark: DIRECTORY/zNN/wNNNNN.zip, a
// thousand to a folder, each holding a generated description file and a WAD of 200 KiB of random
// bytes, both stored, as many releases are; and zips.lst naming every zip once.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/archive_fixtures.h"
#include "support/generated_descriptions.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DIRECTORY COUNT\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path directory = argv[1];
  const fs::path texts = directory / "texts";
  const std::vector<std::string> files =
      wadroll::testing::writeGeneratedCollection(texts, std::stoi(argv[2]));
  if (files.empty()) {
    return 1;
  }
  std::mt19937 random(1993);
  std::ofstream list(directory / "zips.lst");
  for (std::size_t n = 0; n < files.size(); ++n) {
    const fs::path text(files[n]);
    const std::string stem = text.stem().string();
    std::string wad(200 * 1024, '\0');
    for (char& c : wad) {
      c = static_cast<char>(random());
    }
    const std::string zip = wadroll::testing::zipOf(
        {{stem + ".txt", wadroll::testing::fileBytes((texts / text).string())},
         {stem + ".wad", wad}});
    const fs::path relative = fs::path("z" + std::to_string(n / 1000)) / (stem + ".zip");
    fs::create_directories(directory / relative.parent_path());
    std::ofstream(directory / relative, std::ios::binary) << zip;
    list << relative.string() << '\n';
  }
  fs::remove_all(texts);
  return list ? 0 : 1;
}
