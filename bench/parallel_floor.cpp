// The floor with 16 threads: the list read first, then every listed file opened, read to its
// end in large blocks and closed by whichever of 16 threads takes it next. What the disk gives
// when it is asked for many files at once; no listing in one pass can be faster.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LIST\n", argv[0]);
    return 2;
  }
  constexpr int kThreads = 16;
  std::ifstream list(argv[1]);
  std::vector<std::string> paths;
  std::string path;
  while (std::getline(list, path)) {
    if (!path.empty() && path.back() == '\r') {
      path.pop_back();
    }
    paths.push_back(path);
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      const auto block = std::make_unique<char[]>(64 * 1024);
      for (std::size_t at; (at = next.fetch_add(1)) < paths.size();) {
        const int fd = ::open(paths[at].c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
          failed = true;
          continue;
        }
        while (::read(fd, block.get(), 64 * 1024) > 0) {
        }
        ::close(fd);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  return failed || paths.empty() ? 1 : 0;
}
