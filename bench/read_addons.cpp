// Reads every file the list names whole into memory and reads its add-on record from there, as
// the modern form does, and writes nothing: the floor's work plus the reader's.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "reading/addon/read_addon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LIST\n", argv[0]);
    return 2;
  }
  std::ifstream list(argv[1]);
  static char block[64 * 1024];
  std::string path;
  std::string bytes;
  std::size_t titles = 0;  // bytes of the titles, so that the work cannot be left out
  while (std::getline(list, path)) {
    if (!path.empty() && path.back() == '\r') {
      path.pop_back();
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::perror(path.c_str());
      return 1;
    }
    bytes.clear();
    for (ssize_t got; (got = ::read(fd, block, sizeof block)) > 0;) {
      bytes.append(block, static_cast<std::size_t>(got));
    }
    ::close(fd);
    titles += wadroll::readAddOn(bytes).field(wadroll::loose::Field::Title).size();
  }
  return titles > 0 ? 0 : 1;
}
