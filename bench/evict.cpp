// Takes the listed files and the list itself out of the page cache, one file at a time:
// written back, dropped (posix_fadvise DONTNEED), then checked with mincore that no page of
// them is left in memory (support/page_cache.h). Nothing machine-wide is touched: the inodes
// and the rest of the cache stay. Exits 1 when pages stay in memory after three tries.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/page_cache.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LIST\n", argv[0]);
    return 2;
  }
  std::ifstream list(argv[1]);
  std::string path;
  long files = 0;
  long resident = 0;
  while (std::getline(list, path)) {
    if (!path.empty() && path.back() == '\r') {
      path.pop_back();
    }
    const long left = wadroll::testing::evictFromPageCache(path);
    if (left < 0) {
      std::perror(path.c_str());
      return 1;
    }
    resident += left;
    ++files;
  }
  resident += std::max(wadroll::testing::evictFromPageCache(argv[1]), 0L);
  if (resident != 0) {
    std::fprintf(stderr, "%ld pages of %ld files still in memory\n", resident, files);
    return 1;
  }
  return 0;
}
