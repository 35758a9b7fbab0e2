/*
 * Counts a file's resident pages by mapping it and asking mincore; the mapping alone loads no
 * pages, so the count does not disturb what it measures. Both public functions go through
 * withFile, which opens and closes the file around the measurement.
 */
#include "support/page_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace wadroll::testing {
namespace {

std::size_t pageSize() {
  return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::size_t sizeOf(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
}

long residentPages(int fd) {
  const std::size_t length = sizeOf(fd);
  // mmap refuses a length of 0, so an empty file, or one whose size cannot be read, is answered
  // here.
  if (length == 0) {
    return 0;
  }
  void* const mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) {
    return -1;
  }
  // Rounded up for a partly filled last page: with pages of 4096 bytes, 4097 bytes need (4097 +
  // 4095) / 4096 = 2.
  std::vector<unsigned char> pages((length + pageSize() - 1) / pageSize());
  long resident = -1;
  if (::mincore(mapped, length, pages.data()) == 0) {
    resident = 0;
    for (const unsigned char page : pages) {
      resident += page & 1;
    }
  }
  ::munmap(mapped, length);
  return resident;
}

// What `measure` tells of the file opened for reading, or -1 when it cannot be opened.
template <typename Measure>
long withFile(const std::string& path, Measure measure) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  const long measured = measure(fd);
  ::close(fd);
  return measured;
}

}  // namespace

long evictFromPageCache(const std::string& path) {
  return withFile(path, [](int fd) {
    long resident = 0;
    // The advice does not drop dirty pages, so the data is written back first. A count of 0 ends
    // the loop; a failed count, -1, is tried again.
    for (int attempt = 0; attempt < 3 && (attempt == 0 || resident != 0); ++attempt) {
      ::fdatasync(fd);
      ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      resident = residentPages(fd);
    }
    return resident;
  });
}

long pagesInMemory(const std::string& path) {
  return withFile(path, residentPages);
}

}  // namespace wadroll::testing
