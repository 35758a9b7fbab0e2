// Reads arbitrary bytes as a WAD beside a description file, by its header and directory, and
// aborts when the maps break their promises: each a map's name in upper case (MAPxx or ExMy),
// each once, in the order a person reads them once merged, none from a WAD that gave a problem,
// and no read past the directory's bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "reading/archives/wad_maps.h"
#include "platform/testing/memory_collection_files.h"
#include "modern/writers/map_ranges.h"

namespace {

void require(bool promise) {
  if (!promise) {
    std::abort();
  }
}

bool isMapName(std::string_view name) {
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (name.starts_with("MAP")) {
    return name.size() >= 5 && name.size() <= 8 && digits(name.substr(3));
  }
  return name.size() >= 4 && name.size() <= 5 && name[0] == 'E' && digits(name.substr(1, 1)) &&
         name[2] == 'M' && digits(name.substr(3));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  wadroll::MemoryCollectionFiles files;
  files.add("fuzz.wad", bytes);
  wadroll::WadProblem problem;
  const std::vector<std::string> maps = wadroll::mapsOfWadFile(files, "fuzz.wad", problem);
  require(problem.text.empty() || maps.empty());
  require(maps.size() <= wadroll::kMostWadLumps);
  for (std::size_t at = 0; at < maps.size(); ++at) {
    require(isMapName(maps[at]));
    for (std::size_t before = 0; before < at; ++before) {
      require(maps[before] != maps[at]);
    }
  }
  // Merged into the maps of another WAD: still each once, and in order whichever comes first.
  std::vector<std::string> merged = {"E1M1", "MAP07"};
  wadroll::addMaps(merged, maps);
  std::vector<std::string> other = maps;
  wadroll::addMaps(other, {"E1M1", "MAP07"});
  require(merged == other);
  // Shown as runs: the first map and the last begin and end the line.
  const std::string shown = wadroll::mapRanges(merged);
  require(shown.starts_with(merged.front()) && shown.ends_with(merged.back()));
  return 0;
}
