// What a modern run is asked to do, and the bounds and exit statuses every part of it shares:
// the command line fills a CatalogueRequest, runCatalogue carries it out, and the reading of
// one file (modern/catalogue/examination) and the order of the records take their part of it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace wadroll {

enum class SortKey { Found, Path, Title, Author, Date };

struct CatalogueRequest {
  std::vector<std::string> paths{};  // folders, description files, @LIST files
  std::string output{};            // empty or "-": standard output
  std::string format{};            // a writer's name; empty: chosen by the output's name
  SortKey sort = SortKey::Found;
  // Name the text files passed over, and list an archive that holds no description from its
  // name and members.
  bool verbose = false;
  // Look for the maps of the WADs inside archives too, which inflates each of them as far as
  // its directory, usually whole. A loose WAD's maps are always read: that costs two small reads.
  bool mapsInArchives = false;
  // Threads that read files beside the run's own (0: none, files read in turn); none given: as
  // many as pay on this machine.
  std::optional<std::size_t> readers{};
};

// The exit statuses of a modern run, beside 128 + n for a stop by signal n.
inline constexpr int kAllListed = 0;
inline constexpr int kSomeSkipped = 1;  // or read only in part, as a broken archive
inline constexpr int kUsageError = 2;
inline constexpr int kOutputFailed = 3;

// The most one description file may hold; a larger one is skipped, as no real one comes near.
inline constexpr std::size_t kMostDescriptionBytes = std::size_t{1} << 20;

}  // namespace wadroll
