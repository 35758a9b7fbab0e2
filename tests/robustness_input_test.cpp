// Hostile and huge input, against the built program: over-long lines and huge files read with
// bounded memory and without reading more than they must, endless devices and pipes ending
// clearly, long paths, and names holding every byte. The cases that write a gigabyte or list a
// million entries run only with WADROLL_HUGE_TESTS=1; the others are sized to run in moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/description_files.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::failureLine;
using testing::labelled;

using namespace std::chrono_literals;
using testing::TempDir;
using testing::visible;
using testing::wadrollBinary;

constexpr long long kGiB = 1LL << 30;
constexpr long long kMiB = 1LL << 20;

// One run of the program with what it cost: its peak resident memory, its time, and how many
// bytes its read calls took (from /proc, read before the ended child is reaped). The peak that
// wait4 reports also counts the pages the child shared with this process between fork and exec,
// so it is only ever compared with the peak of another run started the same way.
struct Measured {
  int status = -1;  // -1 when a signal ended it
  int signal = 0;
  bool timedOut = false;
  std::string shown;  // standard output
  long peakKiB = 0;
  double seconds = 0;
  double cpuSeconds = 0;
  std::optional<long long> bytesRead;
};

std::optional<long long> bytesReadBy(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") {
      return value;
    }
  }
  return std::nullopt;
}

Measured runMeasured(const std::vector<std::string>& words, const std::string& directory,
                     std::chrono::seconds limit = 300s) {
  Measured measured;
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe";
    return measured;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> argv = {wadrollBinary()};
  argv.insert(argv.end(), words.begin(), words.end());
  testing::ChildSetup setup;
  setup.argv = argv;
  setup.directory = directory;
  setup.output = output[1];
  const pid_t child = testing::startChild(setup);
  close(output[1]);
  fcntl(output[0], F_SETFL, O_NONBLOCK);
  const auto drain = [&] {
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(output[0], buffer, sizeof buffer)) > 0) {
      measured.shown.append(buffer, static_cast<std::size_t>(count));
    }
  };
  const testing::ChildEnd end = testing::waitForChild(child, limit, drain, [&] {
    measured.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measured.bytesRead = bytesReadBy(child);
  });
  drain();
  close(output[0]);
  measured.status = end.status;
  measured.signal = end.signal;
  measured.timedOut = end.timedOut;
  const rusage& usage = end.usage;
  measured.peakKiB = usage.ru_maxrss;
  measured.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return measured;
}

const std::string kKeep = labelled("Title", "Castle Keep") + "\r\n" +
                          labelled("Filename", "KEEP.WAD") + "\r\n" +
                          labelled("Description", "A small castle level") + "\r\n\r\n" +
                          labelled("Episode", "E1M1") + "\r\n";

const std::string kPlainHeading = "WadRoll wad data listings:\r\n\r\n";

bool hugeTestsWanted() {
  const char* wanted = std::getenv("WADROLL_HUGE_TESTS");
  return wanted != nullptr && std::string_view(wanted) == "1";
}

#define SKIP_UNLESS_HUGE_TESTS_WANTED()                                                       \
  if (!hugeTestsWanted()) {                                                                   \
    GTEST_SKIP() << "writes a gigabyte or lists a million entries: set WADROLL_HUGE_TESTS=1"; \
  }

// Writes `size` bytes to `path`, `pattern` over and over, through a large buffer.
void writeRepeated(const std::string& path, std::string_view pattern, long long size) {
  std::string block;
  while (block.size() < static_cast<std::size_t>(kMiB)) {
    block += pattern;
  }
  block.resize(static_cast<std::size_t>(kMiB) / pattern.size() * pattern.size());
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  for (long long written = 0; written < size;) {
    const auto piece = static_cast<std::size_t>(
        std::min<long long>(static_cast<long long>(block.size()), size - written));
    ASSERT_EQ(write(fd, block.data(), piece), static_cast<ssize_t>(piece));
    written += static_cast<long long>(piece);
  }
  close(fd);
}

// The memory a run of the program takes when it reads and writes almost nothing: the usage
// screen. Huge input must stay within a few MiB of it.
long baselinePeakKiB(const TempDir& dir) {
  const Measured usage = runMeasured({}, dir.path());
  EXPECT_EQ(usage.status, 0);
  return usage.peakKiB;
}

constexpr long kFlatKiB = 8 * 1024;

// Whether peak memory tells anything: AddressSanitizer keeps freed memory in quarantine, so
// under it the peak grows with every allocation made, freed or not (leaks it reports itself).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeakMemoryMeaningful = false;
#else
constexpr bool kPeakMemoryMeaningful = true;
#endif

// Expects `peakKiB` to stay within `growthKiB` of `baselineKiB`, where that can be measured.
void expectFlatMemory(long peakKiB, long baselineKiB, long growthKiB) {
  if (kPeakMemoryMeaningful) {
    EXPECT_LE(peakKiB, baselineKiB + growthKiB);
  }
}

void report(const char* what, const Measured& measured, long baselineKiB) {
  std::printf("[ figures  ] %s: %.2f s wall, %.2f s CPU, peak %ld KiB (usage screen %ld KiB)%s\n",
              what, measured.seconds, measured.cpuSeconds, measured.peakKiB, baselineKiB,
              measured.bytesRead
                  ? (", " + std::to_string(*measured.bytesRead) + " bytes read").c_str()
                  : "");
  ::testing::Test::RecordProperty(std::string(what) + " seconds", std::to_string(measured.seconds));
  ::testing::Test::RecordProperty(std::string(what) + " peak KiB",
                                  std::to_string(measured.peakKiB));
}

// True when the bytes the run read could be counted. An ended child's /proc/<pid>/io is
// readable by root; another user may not read it, and the count is then left out.
bool expectBytesCounted(const Measured& run) {
  if (!run.bytesRead && geteuid() == 0) {
    ADD_FAILURE() << "no /proc/<pid>/io to count the bytes read";
  }
  if (!run.bytesRead) {
    std::printf("[ note     ] bytes read not counted: /proc/<pid>/io is not readable\n");
  }
  return run.bytesRead.has_value();
}

// One line that never ends, in a file of a gigabyte: the read fails with "Illegal function
// call" as soon as the line passes 32766 bytes, having read one block, not the file, into
// memory. The sparse file's zero bytes are dropped by the reader, so it is one line as well;
// the huge case writes a gigabyte of real bytes.
void expectOneLineFailsAtOnce(const TempDir& dir, const char* what) {
  const long baseline = baselinePeakKiB(dir);
  dir.write("ONE.LST", "LINE.TXT\r\n");
  const Measured run = runMeasured({"ONE.LST", "OUT.TXT"}, dir.path(), 60s);
  report(what, run, baseline);
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(visible(run.shown), visible(failureLine("Illegal function call", "0302")));
  EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(kPlainHeading));
  expectFlatMemory(run.peakKiB, baseline, kFlatKiB);
  if (expectBytesCounted(run)) {
    EXPECT_LT(*run.bytesRead, 4 * kMiB);
  }
}

TEST(HugeInput, AGigabyteSparseFileOfOneLineFailsAfterOneBlock) {
  TempDir dir;
  const int fd = open(dir.at("LINE.TXT").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const std::string start(40000, 'x');
  ASSERT_EQ(write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
  ASSERT_EQ(ftruncate(fd, kGiB), 0);
  close(fd);
  expectOneLineFailsAtOnce(dir, "1 GiB sparse one-line file");
}

TEST(HugeInput, AGigabyteOfOneLineFailsAfterOneBlock) {
  SKIP_UNLESS_HUGE_TESTS_WANTED();
  TempDir dir;
  writeRepeated(dir.at("LINE.TXT"), "one line that never ends ", kGiB);
  expectOneLineFailsAtOnce(dir, "1 GiB one-line file");
}

// A description file of nothing but short lines without a key: the single pass reads it to its
// end and gives the defaults, in the memory of one block and one line.
void expectShortLinesReadInFlatMemory(long long size, const char* what) {
  TempDir dir;
  writeRepeated(dir.at("LINES.TXT"), "a short line, and no key of the template in it\r\n", size);
  dir.write("ONE.LST", "LINES.TXT\r\n");
  const long baseline = baselinePeakKiB(dir);
  const Measured run = runMeasured({"ONE.LST", "OUT.TXT"}, dir.path());
  report(what, run, baseline);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(visible(run.shown), "");
  EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(kPlainHeading + " ()\r\nLINES.TXT\r\n- \r\n" +
                                                  std::string(25, '\xC4') + "\r\n"));
  expectFlatMemory(run.peakKiB, baseline, kFlatKiB);
  if (expectBytesCounted(run)) {
    EXPECT_GE(*run.bytesRead, size);
  }
}

TEST(HugeInput, ShortLinesWithoutKeysAreReadInFlatMemory) {
  expectShortLinesReadInFlatMemory(32 * kMiB, "32 MiB of short lines without keys");
}

TEST(HugeInput, AGigabyteOfShortLinesWithoutKeysIsReadInFlatMemory) {
  SKIP_UNLESS_HUGE_TESTS_WANTED();
  expectShortLinesReadInFlatMemory(kGiB, "1 GiB of short lines without keys");
}

// A list naming the same small file on every line: memory stays that of a short list, and the
// listing holds every entry.
TEST(HugeInput, AMillionListLinesTakeNoMoreMemoryThanAThousand) {
  SKIP_UNLESS_HUGE_TESTS_WANTED();
  TempDir dir;
  dir.write("KEEP.TXT", kKeep);
  const std::string block =
      "Castle Keep (KEEP.WAD)\r\nKEEP.TXT\r\nE1M1 \r\nA small castle level\r\n" +
      std::string(25, '\xC4') + "\r\n";
  Measured runs[3];
  const long counts[3] = {1000, 100000, 1000000};
  for (int i = 0; i < 3; ++i) {
    writeRepeated(dir.at("LIST.LST"), "KEEP.TXT\r\n", counts[i] * 10);
    runs[i] = runMeasured({"LIST.LST", "OUT.TXT"}, dir.path());
    report((std::to_string(counts[i]) + " list lines").c_str(), runs[i], runs[0].peakKiB);
    EXPECT_EQ(runs[i].status, 0);
    EXPECT_EQ(std::filesystem::file_size(dir.at("OUT.TXT")),
              kPlainHeading.size() + static_cast<std::size_t>(counts[i]) * block.size());
    expectFlatMemory(runs[i].peakKiB, runs[0].peakKiB, 1024);
  }
  const std::string listing = dir.read("OUT.TXT");
  EXPECT_EQ(visible(listing.substr(0, kPlainHeading.size() + block.size())),
            visible(kPlainHeading + block));
  EXPECT_EQ(visible(listing.substr(listing.size() - block.size())), visible(block));
  std::printf("[ figures  ] time per entry: %.2f us at 100,000, %.2f us at 1,000,000\n",
              runs[1].seconds / 1e5 * 1e6, runs[2].seconds / 1e6 * 1e6);
}

// /LINT looks at a file's lines one at a time and keeps none of them: a file of nothing but line
// feeds takes memory in proportion to its bytes, not to its lines, and the file after it is
// reported too.
TEST(HugeInput, LintTakesMemoryInProportionToAFileNotToItsLines) {
  TempDir dir;
  const long long size = 16 * kMiB;
  writeRepeated(dir.at("LINES.TXT"), "\n", size);
  dir.write("KEEP.TXT", kKeep);
  dir.write("LINT.LST", "LINES.TXT\r\nKEEP.TXT\r\n");
  const long baseline = baselinePeakKiB(dir);
  const Measured run = runMeasured({"LINT.LST", "LINT.TXT", "/LINT"}, dir.path());
  report("/LINT of 16 MiB of line feeds", run, baseline);
  EXPECT_EQ(run.status, 1);
  const std::string lint = dir.read("LINT.TXT");
  EXPECT_NE(lint.find("\nKEEP.TXT:1:1: Single player: neither reading finds"), std::string::npos);
  EXPECT_TRUE(lint.ends_with("\n2 files listed, 2 read, 0 clean; 16 problems\n")) << lint;
  // The file's bytes once, and the readers' blocks.
  expectFlatMemory(run.peakKiB, baseline, static_cast<long>(size / 1024) + kFlatKiB);
}

// A file too large for the memory the run may have is one line of the report, which goes on
// with the next file. A sparse file of zero bytes is read quickly by both readings (they drop
// zero bytes), so only the look at its bytes needs the memory.
TEST(HugeInput, LintReportsAFileTooLargeForItsMemoryAndGoesOn) {
  if (!kPeakMemoryMeaningful) {
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under an address-space limit";
  }
  TempDir dir;
  const int fd = open(dir.at("ZEROS.TXT").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 48 * kMiB), 0);
  close(fd);
  dir.write("KEEP.TXT", kKeep);
  dir.write("LINT.LST", "ZEROS.TXT\r\nKEEP.TXT\r\n");
  testing::ProcessOptions options;
  options.workingDirectory = dir.path();
  // 80,000 KiB of address space: the program and its buffers, not the 48 MiB. The program starts
  // in about 45,000 KiB, most of it the ICU data that libarchive's shared library maps.
  const testing::ProcessResult result = testing::runProcess(
      {"/bin/sh", "-c", "ulimit -v 80000 && exec \"$0\" LINT.LST LINT.TXT /LINT", wadrollBinary()},
      options);
  EXPECT_EQ(result.exitStatus, 1);
  const std::string lint = dir.read("LINT.TXT");
  EXPECT_TRUE(lint.starts_with(
      "LINT.LST:1:1: ZEROS.TXT: is too large for the memory the report may take [unreadable]\n"))
      << visible(lint.substr(0, 200));
  EXPECT_TRUE(lint.ends_with("\n2 files listed, 1 read, 0 clean; 7 problems\n")) << lint;
}

// A description file that is a pipe or a character device: each ends clearly and soon, never
// waits for ever. A pipe whose writer goes without a byte has ended; a device that sends bytes
// without a line end fails like any over-long line; one that sends lines for ever (as
// /dev/urandom does, which has line ends but no key) or nothing but zero bytes, which are
// dropped and never make a line too long, is cut off after 1 MiB as a device error.
TEST(HostileInput, DescriptionFilesThatArePipesOrDevicesEndClearly) {
  signal(SIGPIPE, SIG_IGN);
  enum class Feed { None, Nothing, Lines, Bytes };
  const struct {
    const char* what;
    std::string path;  // empty: a named pipe in the directory
    Feed feed;
    int status;
    std::string message;
    std::vector<std::string> locations;  // where the failure may be raised
  } cases[] = {
      {"a named pipe whose writer sends nothing",
       "",
       Feed::Nothing,
       62,
       "Input past end of file",
       {"0302"}},
      {"a named pipe sending lines for ever",
       "",
       Feed::Lines,
       57,
       "Device I/O error",
       {"0302", "0402"}},
      {"a named pipe sending bytes without a line end",
       "",
       Feed::Bytes,
       5,
       "Illegal function call",
       {"0302"}},
      {"/dev/null", "/dev/null", Feed::None, 62, "Input past end of file", {"0302"}},
      {"/dev/zero", "/dev/zero", Feed::None, 57, "Device I/O error", {"0302"}},
      {"/dev/urandom", "/dev/urandom", Feed::None, 57, "Device I/O error", {"0302", "0402"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string path = c.path;
    int feed = -1;
    if (path.empty()) {
      path = dir.at("PIPE.TXT");
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      if (c.feed == Feed::Lines || c.feed == Feed::Bytes) {
        // Held open both ways, so that the program never finds the pipe without a writer.
        feed = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(feed, 0);
      }
    }
    std::atomic<bool> done = false;
    std::thread feeder([&] {
      const std::string bytes =
          c.feed == Feed::Lines ? std::string("no key on this line\r\n") : std::string(4096, 'b');
      while (feed >= 0 && !done) {
        if (write(feed, bytes.data(), bytes.size()) < 0) {
          std::this_thread::sleep_for(100us);
        }
      }
    });
    dir.write("ONE.LST", path + "\r\n");
    std::optional<testing::WriterThatSendsNothing> nothing;
    if (c.feed == Feed::Nothing) {
      nothing.emplace(path);
    }
    const Measured run = runMeasured({"ONE.LST", "OUT.TXT"}, dir.path(), 60s);
    nothing.reset();
    done = true;
    feeder.join();
    if (feed >= 0) {
      close(feed);
    }
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, c.status);
    bool shownAsExpected = false;
    for (const std::string& location : c.locations) {
      shownAsExpected = shownAsExpected || run.shown == failureLine(c.message, location);
    }
    EXPECT_TRUE(shownAsExpected) << visible(run.shown);
    EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(kPlainHeading));
  }
}

// A path of 4,000 bytes, deep in directories of 199-byte names, is found, opened and printed
// whole; one that goes past what the system takes ends the run with a message.
TEST(HostileInput, LongPathsAreOpenedWholeOrRefusedClearly) {
  TempDir dir;
  std::string path;
  while (path.size() + 200 + 8 <= 4000) {
    path += std::string(199, static_cast<char>('a' + path.size() / 200 % 26)) + "/";
  }
  path += std::string(4000 - path.size() - 4, 'k') + ".TXT";
  ASSERT_EQ(path.size(), 4000u);
  dir.write(path, kKeep);
  std::string backslashed = path;
  for (char& c : backslashed) {
    c = c == '/' ? '\\' : c;
  }
  dir.write("LONG.LST", backslashed + "\r\n");
  const Measured listed = runMeasured({"LONG.LST", "OUT.TXT"}, dir.path());
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(visible(listed.shown), "");
  EXPECT_EQ(dir.read("OUT.TXT"), kPlainHeading + "Castle Keep (KEEP.WAD)\r\n" + backslashed +
                                     "\r\nE1M1 \r\nA small castle level\r\n" +
                                     std::string(25, '\xC4') + "\r\n");

  const struct {
    const char* what;
    std::string line;
    int status;
    std::string message;
  } cases[] = {
      {"a missing file at the end of the long path", path.substr(0, path.size() - 5) + "X.TXT", 53,
       "File not found"},
      {"a missing directory in the long path", "zz" + path.substr(2), 76, "Path not found"},
      {"a path longer than the system takes", path + "/" + path, 53, "File not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("BAD.LST", c.line + "\r\n");
    const Measured run = runMeasured({"BAD.LST", "OUT.TXT"}, dir.path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(visible(run.shown), visible(failureLine(c.message, "0102")));
    EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(kPlainHeading));
  }
}

bool refusedInNames(unsigned char byte) {
  return byte < 32 ||
         std::string_view("*?\"+,;<=>[]|:").find(static_cast<char>(byte)) != std::string_view::npos;
}

// File names holding each byte from 1 to 255 after two letters: every byte that a name may hold
// names its own file, listed with its name unchanged; every other byte ends the run with its
// message before anything is written for it.
TEST(HostileInput, NamesHoldingEveryByteAreListedOrRefused) {
  TempDir dir;
  dir.write("KEEP.TXT", kKeep);
  std::string list;
  std::vector<std::string> listed;
  for (int value = 1; value <= 255; ++value) {
    const auto byte = static_cast<unsigned char>(value);
    if (refusedInNames(byte) || byte == '/' || byte == '\\') {
      continue;
    }
    const std::string name = "NM" + std::string(1, static_cast<char>(byte)) + ".TXT";
    std::filesystem::copy_file(dir.at("KEEP.TXT"), dir.at(name));
    list += name + "\r\n";
    listed.push_back(name);
  }
  dir.write("ALL.LST", list);
  for (const char* output : {"ALL.TXT", "ALL.HTM"}) {
    SCOPED_TRACE(output);
    const Measured run = runMeasured({"ALL.LST", output}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(visible(run.shown), "");
    const std::string listing = dir.read(output);
    const bool plain = std::string(output).ends_with(".TXT");
    std::size_t from = 0;
    for (const std::string& name : listed) {
      // Plain text prints the name on a line of its own, HTML as the link's text, where the
      // escaping (tested on its own) changes & < >.
      if (!plain && std::string_view("&<>").find(name[2]) != std::string_view::npos) {
        continue;
      }
      const std::string printed = plain ? "\r\n" + name + "\r\n" : ">" + name + "</a>)";
      const std::size_t at = listing.find(printed, from);
      ASSERT_NE(at, std::string::npos) << visible(name);
      from = at + 1;
    }
  }

  std::string everyByte;
  for (int value = 1; value <= 255; ++value) {
    if (value != '\r' && value != '\n' && value != 26) {
      everyByte += static_cast<char>(value);
    }
  }
  struct Refusal {
    std::string name;
    int status;
    std::string message;
  };
  std::vector<Refusal> refusals = {
      {everyByte, 64, "Bad file name"},
      // On a disk file Ctrl-Z ends the data: the line is "NM", which names no file.
      {"NM\x1A.TXT", 53, "File not found"},
      {"NM/.TXT", 76, "Path not found"},
      {"NM\\.TXT", 76, "Path not found"},
  };
  for (int value = 1; value <= 255; ++value) {
    const auto byte = static_cast<unsigned char>(value);
    if (refusedInNames(byte) && byte != '\r' && byte != '\n' && byte != 26) {
      refusals.push_back(
          {"NM" + std::string(1, static_cast<char>(byte)) + ".TXT", 64, "Bad file name"});
    }
  }
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(visible(refusal.name.substr(0, 40)));
    dir.write("BAD.LST", "KEEP.TXT\r\n" + refusal.name + "\r\n");
    const Measured run = runMeasured({"BAD.LST", "OUT.TXT"}, dir.path());
    EXPECT_EQ(run.status, refusal.status);
    EXPECT_EQ(visible(run.shown), visible(failureLine(refusal.message, "0102")));
    EXPECT_EQ(visible(dir.read("OUT.TXT")),
              visible(kPlainHeading +
                      "Castle Keep (KEEP.WAD)\r\nKEEP.TXT\r\nE1M1 \r\nA small "
                      "castle level\r\n" +
                      std::string(25, '\xC4') + "\r\n"));
  }
}

}  // namespace
}  // namespace wadroll
