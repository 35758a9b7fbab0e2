// The read-ahead as the built program does it: the listing makes the same calls on the
// description files with it and without it, writes the same bytes, ends the same way when the
// list names a pipe or a device or a missing file, and leaves no helper process behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/generated_descriptions.h"
#include "support/page_cache.h"
#include "support/process.h"
#include "support/real_corpus.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::ProcessOptions;
using testing::ProcessResult;
using testing::runProcess;
using testing::TempDir;
using testing::visible;
using testing::wadrollBinary;

const std::string kNoReadAhead = "WADROLL_READ_AHEAD=0";

// Takes the listed files out of memory, so that the read-ahead has work to do.
void evictAll(const TempDir& dir, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    testing::evictFromPageCache(path.starts_with('/') ? path : dir.at(path));
  }
}

ProcessResult listIn(const TempDir& dir, const std::vector<std::string>& words,
                     std::vector<std::string> environment = {}) {
  std::vector<std::string> argv = {wadrollBinary()};
  argv.insert(argv.end(), words.begin(), words.end());
  ProcessOptions options;
  options.workingDirectory = dir.path();
  options.environment = std::move(environment);
  return runProcess(argv, options);
}

std::string listOf(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) {
    list += path + "\r\n";
  }
  return list;
}

// The description files of each run's trace, by process: the trace of the process that started
// the program first, as strace -ff writes them to <prefix>.<pid>.
struct Traces {
  std::vector<std::string> listing;              // the listing's calls on description files
  int helpersOpeningFiles = 0;                   // other processes or threads that opened one
  std::vector<std::string> helperWritesOrLocks;  // their opens for writing and their locks
};

Traces tracesOf(const TempDir& dir, const std::string& prefix) {
  const std::regex descriptionFile(R"(d\d\d/w\d{5}\.txt)");
  const std::regex writingOrLocking(R"(O_WRONLY|O_RDWR|O_CREAT|flock\(|F_SETLK|F_OFD_SETLK)");
  Traces traces;
  for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
    if (!file.path().filename().string().starts_with(prefix + ".")) {
      continue;
    }
    std::ifstream in(file.path());
    std::vector<std::string> calls;
    bool program = false;
    std::vector<std::string> writesOrLocks;
    for (std::string line; std::getline(in, line);) {
      program = program || line.starts_with("execve(");
      if (std::regex_search(line, descriptionFile)) {
        calls.push_back(line);
      }
      if (std::regex_search(line, writingOrLocking)) {
        writesOrLocks.push_back(line);
      }
    }
    if (program) {
      traces.listing = calls;
    } else {
      traces.helpersOpeningFiles += calls.empty() ? 0 : 1;
      traces.helperWritesOrLocks.insert(traces.helperWritesOrLocks.end(), writesOrLocks.begin(),
                                        writesOrLocks.end());
    }
  }
  return traces;
}

// strace follows the helper too; the listing's own process must make exactly the same opens,
// status queries, lock probes, reads and closes on the description files, in the same order,
// and the helper opens nothing for writing and takes no lock.
TEST(ReadAhead, TheListingMakesTheSameCallsOnTheDescriptionFiles) {
  const std::string strace = "/usr/bin/strace";
  if (!std::filesystem::exists(strace)) {
    GTEST_SKIP() << "needs strace (Debian package strace)";
  }
  TempDir dir;
  const std::vector<std::string> paths = testing::writeGeneratedCollection(dir.path(), 600);
  ASSERT_FALSE(paths.empty());
  std::vector<Traces> runs;
  for (const bool readingAhead : {true, false}) {
    SCOPED_TRACE(readingAhead ? "with read-ahead" : "without");
    evictAll(dir, paths);
    const std::string prefix = readingAhead ? "with" : "without";
    ProcessOptions options;
    options.workingDirectory = dir.path();
    if (!readingAhead) {
      options.environment = {kNoReadAhead};
    }
    const ProcessResult result =
        runProcess({strace, "-qq", "-f", "-ff", "-y", "-o", dir.at(prefix), "-e",
                    "trace=execve,open,openat,fstat,newfstatat,flock,fcntl,read,close",
                    wadrollBinary(), "list.lst", "out.txt"},
                   options);
    if (result.exitStatus != 0 && result.errors.find("ptrace") != std::string::npos) {
      GTEST_SKIP() << "strace may not trace here: " << result.errors;
    }
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    runs.push_back(tracesOf(dir, prefix));
  }
  EXPECT_GT(runs[0].helpersOpeningFiles, 0) << "the read-ahead did not run";
  EXPECT_EQ(runs[0].helperWritesOrLocks, std::vector<std::string>{})
      << "the read-ahead opened something for writing or took a lock";
  EXPECT_EQ(runs[1].helpersOpeningFiles, 0);
  ASSERT_GE(runs[1].listing.size(), 4 * paths.size());
  ASSERT_EQ(runs[0].listing.size(), runs[1].listing.size());
  for (std::size_t i = 0; i < runs[0].listing.size(); ++i) {
    ASSERT_EQ(runs[0].listing[i], runs[1].listing[i]) << "call " << i;
  }
}

// Both listings, byte for byte the same with and without the read-ahead, of real description
// files and of a generated collection, with the files out of memory before each run.
TEST(ReadAhead, ListingsAreTheSameBytesWithAndWithoutIt) {
  TempDir dir;
  std::vector<std::string> generated = testing::writeGeneratedCollection(dir.path(), 1000);
  ASSERT_FALSE(generated.empty());
  const std::optional<std::filesystem::path> corpus = testing::realCorpusDirectory();
  const struct {
    const char* what;
    std::vector<std::string> paths;
  } collections[] = {
      {"real description files",
       corpus ? testing::realCorpusFiles(*corpus) : std::vector<std::string>{}},
      {"1,000 generated files", generated},
  };
  for (const auto& collection : collections) {
    SCOPED_TRACE(collection.what);
    if (collection.paths.empty()) {
      std::cout << "no corpus of real description files next to the source tree\n";
      continue;
    }
    dir.write("LIST.LST", listOf(collection.paths));
    for (const char* output : {"OUT.TXT", "OUT.HTM"}) {
      SCOPED_TRACE(output);
      evictAll(dir, collection.paths);
      const ProcessResult with = listIn(dir, {"LIST.LST", output});
      const std::string listing = dir.read(output);
      const ProcessResult without = listIn(dir, {"LIST.LST", output}, {kNoReadAhead});
      EXPECT_EQ(with.exitStatus, 0);
      EXPECT_EQ(without.exitStatus, 0);
      EXPECT_GT(listing.size(), 200 * collection.paths.size());
      ASSERT_EQ(listing.size(), dir.read(output).size());
      ASSERT_EQ(visible(listing), visible(dir.read(output)));
    }
  }
}

// A named pipe whose writer sends nothing and a character device late in the list, which the
// read-ahead reaches long before the listing does, a failure on the second of 10,000 lines, and an
// output pipe whose reader goes away: the run ends as it does without the read-ahead, and no helper
// is left once it has ended.
TEST(ReadAhead, NeverBlocksAndNeverOutlivesTheRun) {
  testing::adoptOrphans();
  TempDir dir;
  const std::vector<std::string> files = testing::writeGeneratedCollection(dir.path(), 500);
  ASSERT_FALSE(files.empty());
  ASSERT_EQ(::mkfifo(dir.at("PIPE").c_str(), 0600), 0);
  std::vector<std::string> beforeDevices;
  for (int round = 0; round < 4; ++round) {
    beforeDevices.insert(beforeDevices.end(), files.begin(), files.end());
  }
  std::vector<std::string> tenThousand;
  while (tenThousand.size() < 10000) {
    tenThousand.push_back(files[tenThousand.size() % files.size()]);
  }
  std::vector<std::string> missingSecond = tenThousand;
  missingSecond[1] = "MISSING.TXT";
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> last;
  } cases[] = {
      {"a pipe, then a device, after 2,000 lines", beforeDevices, {dir.at("PIPE"), "/dev/zero"}},
      {"a device, then a pipe, after 2,000 lines", beforeDevices, {"/dev/zero", dir.at("PIPE")}},
      {"a missing file on line 2 of 10,000", missingSecond, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = c.lines;
    lines.insert(lines.end(), c.last.begin(), c.last.end());
    dir.write("LIST.LST", listOf(lines));
    std::optional<testing::WriterThatSendsNothing> writer(dir.at("PIPE"));
    const ProcessResult without = listIn(dir, {"LIST.LST", "OUT.TXT"}, {kNoReadAhead});
    const std::string expected = dir.read("OUT.TXT");
    ASSERT_NE(without.exitStatus, 0);
    evictAll(dir, files);
    writer.emplace(dir.at("PIPE"));
    const ProcessResult with = listIn(dir, {"LIST.LST", "OUT.TXT"});
    writer.reset();
    EXPECT_FALSE(with.timedOut);
    // A helper that the program did not end and wait for comes to this process, which adopts
    // orphans: ended or still running.
    const testing::Children left = testing::reapChildren();
    EXPECT_EQ(left.ended + left.running, 0) << "a helper outlived the run";
    EXPECT_EQ(with.exitStatus, without.exitStatus);
    EXPECT_EQ(visible(with.output), visible(without.output));
    EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(expected));
  }

  // The output a named pipe whose reader goes away after 64 KiB: the write fails with a broken
  // pipe, and the helper is gone with the run.
  ASSERT_EQ(::mkfifo(dir.at("OUT.PIPE").c_str(), 0600), 0);
  dir.write("LIST.LST", listOf(tenThousand));
  std::optional<int> status[2];
  for (const bool readingAhead : {true, false}) {
    SCOPED_TRACE(readingAhead ? "with read-ahead" : "without");
    evictAll(dir, files);
    const int reader = ::open(dir.at("OUT.PIPE").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::thread readAWhile([reader] {
      // Until the program opens its output the pipe has no writer, and a read would find the
      // end of its data at once.
      pollfd written{reader, POLLIN, 0};
      ::poll(&written, 1, 20000);
      ::fcntl(reader, F_SETFL, 0);
      char block[4096];
      std::size_t taken = 0;
      for (ssize_t got; taken < 64 * 1024 && (got = ::read(reader, block, sizeof block)) > 0;) {
        taken += static_cast<std::size_t>(got);
      }
      ::close(reader);
    });
    const ProcessResult run =
        listIn(dir, {"LIST.LST", "OUT.PIPE"},
               readingAhead ? std::vector<std::string>{} : std::vector<std::string>{kNoReadAhead});
    readAWhile.join();
    EXPECT_FALSE(run.timedOut);
    const testing::Children left = testing::reapChildren();
    EXPECT_EQ(left.ended + left.running, 0) << "a helper outlived the run";
    status[readingAhead ? 0 : 1] = run.exitStatus;
    EXPECT_NE(run.exitStatus, 0) << visible(run.output);
  }
  EXPECT_EQ(status[0], status[1]);
}

}  // namespace
}  // namespace wadroll
