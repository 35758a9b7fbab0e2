#include "posix/read_ahead.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "posix/file_system.h"
#include "text/file_names.h"
#include "text/list_lines.h"

namespace wadroll {

// What the listing's process and the helper share, in memory mapped into both.
struct RealReadAhead::Shared {
  std::atomic<std::uint64_t> passed{0};  // list lines the listing has handled
};

namespace {

static_assert(std::atomic<std::uint64_t>::is_always_lock_free,
              "the counter is shared between processes");

constexpr std::size_t kBatch = 64;          // list lines handed to the threads at once
constexpr off_t kMostAdvised = 128 * 1024;  // of a large file, only its start is wanted soon
constexpr std::size_t kListBlock = 64 * 1024;
constexpr auto kWindowPoll = std::chrono::milliseconds(1);
constexpr auto kLongestWindowPoll = std::chrono::milliseconds(64);

// The regular file a list line names, opened for reading without blocking, or -1. A name the
// listing would refuse, a device, a pipe, a directory and an empty file are left alone: the
// regular file is made sure of before the open, so that no pipe or device is ever opened.
int openRegularFile(std::string_view name, off_t& size) {
  if (name.empty() || reservedDevice(name) != ReservedDevice::None || !isAcceptableFileName(name)) {
    return -1;
  }
  std::string path = platformPath(name);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      return -1;
    }
    path = matchLetterCase(path);
    if (::stat(path.c_str(), &status) != 0) {
      return -1;
    }
  }
  if (!S_ISREG(status.st_mode) || status.st_size == 0) {
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    return -1;
  }
  // The name may have been given to something else since the stat.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = std::min<off_t>(status.st_size, kMostAdvised);
  return fd;
}

// True when every page of the file's start is in memory.
bool inMemory(int fd, off_t size) {
  const auto length = static_cast<std::size_t>(size);
  void* const mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) {
    return false;
  }
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> pages((length + page - 1) / page);
  const bool all = ::mincore(mapped, length, pages.data()) == 0 &&
                   std::all_of(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; });
  ::munmap(mapped, length);
  return all;
}

void readAheadFile(std::string_view name) {
  off_t size = 0;
  const int fd = openRegularFile(name, size);
  if (fd >= 0) {
    ::posix_fadvise(fd, 0, size, POSIX_FADV_WILLNEED);
    ::close(fd);
  }
}

// Whether the sampled file is in memory: yes, no, or not a file to tell by.
enum class Sample { InMemory, OnDisk, Unknown };

Sample sample(std::string_view name) {
  off_t size = 0;
  const int fd = openRegularFile(name, size);
  if (fd < 0) {
    return Sample::Unknown;
  }
  const Sample found = inMemory(fd, size) ? Sample::InMemory : Sample::OnDisk;
  ::close(fd);
  return found;
}

// The helper process's work: the list read in blocks, its lines gathered in batches, each
// batch handed out once the listing is near enough and only when its sample is not in memory.
class Helper {
 public:
  Helper(int list, const RealReadAhead::Shared& shared, pid_t parent,
         const ReadAheadSettings& settings)
      : list_(list),
        shared_(shared),
        parent_(parent),
        window_(std::max(settings.window, kBatch)),
        threads_(std::max(settings.helpers, 1)),
        together_(threads_),
        names_(kBatch) {}

  void run() {
    std::vector<std::thread> others;
    for (int i = 1; i < threads_; ++i) {
      others.emplace_back([this] { work(); });
    }
    readList();
    finished_ = true;
    together_.arrive_and_wait();
    for (std::thread& thread : others) {
      thread.join();
    }
  }

 private:
  void readList() {
    ListLineCutter cutter;
    const ListLineCutter::TakeLine take = [this](std::string_view line) {
      names_[count_++].assign(line);
      if (count_ == kBatch) {
        handOut();
      }
    };
    const auto block = std::make_unique<char[]>(kListBlock);
    for (;;) {
      const ssize_t count = ::read(list_, block.get(), kListBlock);
      if (count < 0 && errno == EINTR) {
        continue;
      }
      if (count <= 0) {
        break;
      }
      if (!cutter.cut({block.get(), static_cast<std::size_t>(count)}, take)) {
        handOut();
        return;
      }
    }
    cutter.finish(take);
    handOut();
  }

  // Reads the gathered batch ahead, once the listing is within the window of its end.
  void handOut() {
    if (count_ == 0) {
      return;
    }
    waitForListing(first_ + count_);
    if (!sampleInMemory()) {
      next_ = 0;
      together_.arrive_and_wait();
      readAheadBatch();
      together_.arrive_and_wait();
    }
    first_ += count_;
    count_ = 0;
  }

  // Looks again every millisecond while the listing keeps moving, less and less often while it
  // waits itself (for a pipe, say), so that a stalled listing costs next to nothing.
  void waitForListing(std::uint64_t end) const {
    auto pause = kWindowPoll;
    std::uint64_t seen = shared_.passed.load(std::memory_order_relaxed);
    while (end > seen + window_) {
      if (::getppid() != parent_) {
        ::_exit(0);
      }
      const timespec interval{0, std::chrono::nanoseconds(pause).count()};
      ::nanosleep(&interval, nullptr);
      const std::uint64_t now = shared_.passed.load(std::memory_order_relaxed);
      pause = now != seen ? kWindowPoll : std::min(pause * 2, kLongestWindowPoll);
      seen = now;
    }
  }

  // True when the batch's first and middle files are in memory: then most likely the whole
  // collection is, and reading it ahead would only compete with the listing.
  bool sampleInMemory() const {
    bool told = false;
    for (const std::size_t at : {std::size_t{0}, count_ / 2}) {
      switch (sample(names_[at])) {
        case Sample::OnDisk:
          return false;
        case Sample::InMemory:
          told = true;
          break;
        case Sample::Unknown:
          break;
      }
    }
    return told;
  }

  void readAheadBatch() {
    for (std::size_t at; (at = next_.fetch_add(1)) < count_;) {
      readAheadFile(names_[at]);
    }
  }

  void work() {
    for (;;) {
      together_.arrive_and_wait();
      if (finished_) {
        return;
      }
      readAheadBatch();
      together_.arrive_and_wait();
    }
  }

  const int list_;
  const RealReadAhead::Shared& shared_;
  const pid_t parent_;
  const std::uint64_t window_;
  const int threads_;
  std::barrier<> together_;
  std::vector<std::string> names_;
  std::size_t count_ = 0;
  std::uint64_t first_ = 0;  // the list line of names_[0], counted from 0
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> finished_{false};
};

[[noreturn]] void beHelper(int list, const RealReadAhead::Shared& shared, pid_t parent,
                           const ReadAheadSettings& settings) {
  // The listing's stop handlers only make sense in the listing: here a signal just ends.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    ::signal(signal, SIG_DFL);
  }
#ifdef __linux__
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  if (::getppid() != parent) {
    ::_exit(0);  // the listing ended before the line above
  }
  // Nothing of the listing's files stays open here: its output, a pipe, must end with it.
  ::close_range(0, static_cast<unsigned>(list) - 1, 0);
  ::close_range(static_cast<unsigned>(list) + 1, ~0U, 0);
  Helper(list, shared, parent, settings).run();
  ::_exit(0);
}

}  // namespace

RealReadAhead::RealReadAhead(ReadAheadSettings settings) : settings_(settings) {}

RealReadAhead::~RealReadAhead() {
  stop();
}

void RealReadAhead::start(std::string_view listName, FileId listId) {
  if (helper_ > 0 || reservedDevice(listName) != ReservedDevice::None) {
    return;
  }
  const std::string path = matchLetterCase(platformPath(listName));
  const int list = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (list < 0) {
    return;
  }
  struct stat status {};
  if (::fstat(list, &status) != 0 || !S_ISREG(status.st_mode) || fileIdOf(status) != listId) {
    ::close(list);
    return;
  }
  void* const memory =
      ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    ::close(list);
    return;
  }
  shared_ = new (memory) Shared;
  const pid_t parent = ::getpid();
  const pid_t helper = ::fork();
  if (helper == 0) {
    beHelper(list, *shared_, parent, settings_);
  }
  ::close(list);
  if (helper < 0) {
    ::munmap(shared_, sizeof(Shared));
    shared_ = nullptr;
    return;
  }
  helper_ = helper;
}

void RealReadAhead::passed(std::uint64_t entries) {
  if (shared_ != nullptr) {
    shared_->passed.store(entries, std::memory_order_relaxed);
  }
}

void RealReadAhead::stop() {
  if (helper_ > 0) {
    ::kill(helper_, SIGKILL);
    while (::waitpid(helper_, nullptr, 0) < 0 && errno == EINTR) {
    }
    helper_ = -1;
  }
  if (shared_ != nullptr) {
    ::munmap(shared_, sizeof(Shared));
    shared_ = nullptr;
  }
}

}  // namespace wadroll
