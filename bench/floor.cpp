// The floor of the benchmark: opens every file the list names, reads it to the end in large
// blocks and closes it, and does nothing else. No listing can be made faster than this.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LIST\n", argv[0]);
    return 2;
  }
  std::ifstream list(argv[1]);
  static char block[64 * 1024];
  std::string path;
  long files = 0;
  while (std::getline(list, path)) {
    if (!path.empty() && path.back() == '\r') {
      path.pop_back();
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::perror(path.c_str());
      return 1;
    }
    while (::read(fd, block, sizeof block) > 0) {
    }
    ::close(fd);
    ++files;
  }
  return files > 0 ? 0 : 1;
}
