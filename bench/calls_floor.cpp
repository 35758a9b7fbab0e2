// The floor of the calls a listing must make: for every file the list names, the calls wadroll
// makes on a description file (open without blocking, fstat, the shared flock probe, the query
// for another owner's exclusive record lock, one read, close), and writes of a listing as large as wadroll's in blocks of the same size, but no
// reading of lines, no fields and no formatting. What wadroll takes beyond this is the work of
// the listing itself.
// Usage: bench_calls_floor LIST BYTES-PER-ENTRY OUTPUT
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlock = 64 * 1024;  // wadroll's read and write blocks

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written <= 0) {
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s LIST BYTES-PER-ENTRY OUTPUT\n", argv[0]);
    return 2;
  }
  const std::size_t perEntry = std::strtoul(argv[2], nullptr, 10);
  if (perEntry == 0 || perEntry > kBlock) {
    std::fprintf(stderr, "%s: BYTES-PER-ENTRY must be 1 to %zu\n", argv[0], kBlock);
    return 2;
  }
  const int out = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    std::perror(argv[3]);
    return 1;
  }
  // The bytes of one entry stand for its block of the listing; they are copied into the write
  // block as wadroll copies its lines.
  const std::vector<char> entry(perEntry, 'x');
  std::vector<char> block(kBlock);
  std::size_t used = 0;
  std::vector<char> buffer(kBlock);

  std::ifstream list(argv[1]);
  std::string path;
  long files = 0;
  while (std::getline(list, path)) {
    if (!path.empty() && path.back() == '\r') {
      path.pop_back();
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
      std::perror(path.c_str());
      return 1;
    }
    struct stat status;
    struct flock query {};
    query.l_type = F_RDLCK;
    query.l_whence = SEEK_SET;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        ::flock(fd, LOCK_SH | LOCK_NB) != 0 || ::fcntl(fd, F_OFD_GETLK, &query) != 0 ||
        query.l_type != F_UNLCK || ::read(fd, buffer.data(), buffer.size()) < 0) {
      std::perror(path.c_str());
      return 1;
    }
    ::close(fd);
    for (std::size_t left = perEntry; left > 0;) {
      const std::size_t room = std::min(kBlock - used, left);
      std::memcpy(block.data() + used, entry.data() + (perEntry - left), room);
      used += room;
      left -= room;
      if (used == kBlock) {
        if (!writeAll(out, block.data(), used)) {
          std::perror(argv[3]);
          return 1;
        }
        used = 0;
      }
    }
    ++files;
  }
  if (!writeAll(out, block.data(), used) || ::close(out) != 0) {
    std::perror(argv[3]);
    return 1;
  }
  return files > 0 ? 0 : 1;
}
