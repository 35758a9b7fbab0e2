// Writes a collection of add-ons kept as zips for the benchmark: DIRECTORY/zNN/wNNNNN.zip, a
// thousand to a folder, each holding a generated description file and a WAD of 200 KiB of random
// lump data with its directory of one map at the end, both stored, as many releases are; and
// zips.lst naming every zip once. With `loose`, the same add-ons also as their two files side by
// side, DIRECTORY/loose/lNN/wNNNNN.txt and .wad, as an unpacked collection keeps them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/archive_fixtures.h"
#include "support/generated_descriptions.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "loose")) {
    std::fprintf(stderr, "usage: %s DIRECTORY COUNT [loose]\n", argv[0]);
    return 2;
  }
  const bool loose = argc == 4;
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
    // The lumps of a map in the binary format, each filled with random bytes.
    constexpr std::size_t kLumpBytes = 200 * 1024 / 10;
    std::string wad = wadroll::testing::wadOf({"MAP01", "THINGS", "LINEDEFS", "SIDEDEFS",
                                               "VERTEXES", "SEGS", "SSECTORS", "NODES", "SECTORS",
                                               "REJECT", "BLOCKMAP"},
                                              "PWAD", kLumpBytes);
    for (std::size_t at = 12; at < 12 + 11 * kLumpBytes; ++at) {
      wad[at] = static_cast<char>(random());
    }
    const std::string description = wadroll::testing::fileBytes((texts / text).string());
    const std::string zip =
        wadroll::testing::zipOf({{stem + ".txt", description}, {stem + ".wad", wad}});
    if (loose) {
      const fs::path folder = directory / "loose" / ("l" + std::to_string(n / 1000));
      fs::create_directories(folder);
      std::ofstream(folder / (stem + ".txt"), std::ios::binary) << description;
      std::ofstream(folder / (stem + ".wad"), std::ios::binary) << wad;
    }
    const fs::path relative = fs::path("z" + std::to_string(n / 1000)) / (stem + ".zip");
    fs::create_directories(directory / relative.parent_path());
    std::ofstream(directory / relative, std::ios::binary) << zip;
    list << relative.string() << '\n';
  }
  fs::remove_all(texts);
  return list ? 0 : 1;
}
