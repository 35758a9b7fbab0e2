// Takes the listed files and the list itself out of the page cache, one file at a time:
// written back (fdatasync), dropped (posix_fadvise DONTNEED), then checked with mincore that
// no page of them is left in memory. Nothing machine-wide is touched: the inodes and the rest
// of the cache stay. Exits 1 when pages stay in memory after three tries.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The pages of the file still in memory after dropping them, or -1 when it cannot be opened.
long evict(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  struct stat status {};
  long resident = 0;
  if (::fstat(fd, &status) == 0 && status.st_size > 0) {
    const auto length = static_cast<std::size_t>(status.st_size);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> pages((length + page - 1) / page);
    for (int attempt = 0; attempt < 3; ++attempt) {
      ::fdatasync(fd);
      ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      void* const mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
      if (mapped == MAP_FAILED) {
        resident = static_cast<long>(pages.size());
        break;
      }
      resident = 0;
      if (::mincore(mapped, length, pages.data()) == 0) {
        for (const unsigned char p : pages) {
          resident += p & 1;
        }
      }
      ::munmap(mapped, length);
      if (resident == 0) {
        break;
      }
    }
  }
  ::close(fd);
  return resident;
}

}  // namespace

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
    const long left = evict(path);
    if (left < 0) {
      std::perror(path.c_str());
      return 1;
    }
    resident += left;
    ++files;
  }
  resident += std::max(evict(argv[1]), 0L);
  if (resident != 0) {
    std::fprintf(stderr, "%ld pages of %ld files still in memory\n", resident, files);
    return 1;
  }
  return 0;
}
