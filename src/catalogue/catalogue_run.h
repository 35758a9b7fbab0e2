// runCatalogue: one run of the modern form. It finds the description files of the paths it is
// given, reads each into an AddOn, writes the records in the chosen format and replaces the old
// output only once the new one is whole. A file that cannot be read is one line on standard
// error and the run goes on; every failure of the run is reported here and nowhere below.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "archives/archive_file.h"
#include "textio/collection_files.h"
#include "textio/standard_error.h"
#include "textio/standard_output.h"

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

struct CatalogueWorld {
  CollectionFiles& files;
  Archives& archives;
  StandardOutput& output;
  StandardError& errors;
};

// The exit statuses of a modern run, beside 128 + n for a stop by signal n.
inline constexpr int kAllListed = 0;
inline constexpr int kSomeSkipped = 1;  // or read only in part, as a broken archive
inline constexpr int kUsageError = 2;
inline constexpr int kOutputFailed = 3;

// The most one description file may hold; a larger one is skipped, as no real one comes near.
inline constexpr std::size_t kMostDescriptionBytes = std::size_t{1} << 20;

int runCatalogue(const CatalogueRequest& request, CatalogueWorld& world);

}  // namespace wadroll
