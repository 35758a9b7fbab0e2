#include "posix/read_ahead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "posix/file_system.h"
#include "support/page_cache.h"
#include "support/temp_dir.h"
#include "support/waiting.h"

namespace wadroll {
namespace {

using namespace std::chrono_literals;
using testing::evictFromPageCache;
using testing::pagesInMemory;
using testing::TempDir;
using testing::waitUntil;

FileId idOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return fileIdOf(status);
}

// A directory of description files F000.TXT ... whose contents are not in memory, and the list
// LIST.LST naming `lines` in order.
class ColdFiles : public ::testing::Test {
 protected:
  void write(int files, const std::vector<std::string>& lines) {
    for (int i = 0; i < files; ++i) {
      dir.write(name(i), std::string(3000, 'x') + std::to_string(i));
    }
    std::string list;
    for (const std::string& line : lines) {
      list += line + "\r\n";
    }
    dir.write("LIST.LST", list);
    for (int i = 0; i < files; ++i) {
      if (evictFromPageCache(dir.at(name(i))) != 0) {
        GTEST_SKIP() << "the file system keeps " << dir.at(name(i)) << " in memory";
      }
    }
  }
  static std::string name(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "F%03d.TXT", i);
    return text;
  }
  std::vector<std::string> allNames(int files) const {
    std::vector<std::string> names;
    for (int i = 0; i < files; ++i) {
      names.push_back(dir.at(name(i)));
    }
    return names;
  }
  // How many of the files, counted from the first, are wholly in memory.
  int inMemoryFromStart(int files) const {
    int count = 0;
    while (count < files && pagesInMemory(dir.at(name(count))) == 1) {
      ++count;
    }
    return count;
  }
  int inMemoryAfter(int from, int files) const {
    int count = 0;
    for (int i = from; i < files; ++i) {
      count += pagesInMemory(dir.at(name(i))) > 0 ? 1 : 0;
    }
    return count;
  }

  TempDir dir;
};

// The helper brings the coming files into memory, but not more of them than the window allows
// past the listing; as the listing goes on, so does it.
TEST_F(ColdFiles, TheComingFilesAreBroughtIntoMemoryAWindowAhead) {
  constexpr int kFiles = 256;
  write(kFiles, allNames(kFiles));
  if (IsSkipped()) {
    return;
  }
  RealReadAhead readAhead({.window = 64, .helpers = 2});
  readAhead.start(dir.at("LIST.LST"), idOf(dir.at("LIST.LST")));
  ASSERT_GT(readAhead.helper(), 0);
  EXPECT_TRUE(waitUntil([&] { return inMemoryFromStart(kFiles) >= 64; }));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(inMemoryAfter(64, kFiles), 0) << "read beyond the window";
  readAhead.passed(128);
  EXPECT_TRUE(waitUntil([&] { return inMemoryFromStart(kFiles) >= 192; }));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(inMemoryAfter(192, kFiles), 0) << "read beyond the window";
  readAhead.stop();
}

// A named pipe without a writer, a character device, a directory, a missing file and a name the
// listing refuses stand before the files: the helper passes them without opening the pipe or
// the device, and stop ends it at once and is safe twice.
TEST_F(ColdFiles, WhatIsNoRegularFileIsPassedByWithoutBeingOpened) {
  constexpr int kFiles = 8;
  ASSERT_EQ(::mkfifo(dir.at("PIPE").c_str(), 0600), 0);
  dir.write("SUB/KEEP", "x");
  std::vector<std::string> lines = {dir.at("PIPE"),     "/dev/zero", dir.at("SUB"),
                                    dir.at("GONE.TXT"), "A*.TXT",    "KYBD:"};
  for (const std::string& file : allNames(kFiles)) {
    lines.push_back(file);
  }
  write(kFiles, lines);
  if (IsSkipped()) {
    return;
  }
  RealReadAhead readAhead;
  readAhead.start(dir.at("LIST.LST"), idOf(dir.at("LIST.LST")));
  const pid_t helper = readAhead.helper();
  ASSERT_GT(helper, 0);
  bool pipeOpened = false;
  EXPECT_TRUE(waitUntil([&] {
    // A writer's open without blocking succeeds only while a reader holds the pipe.
    const int writer = ::open(dir.at("PIPE").c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
      pipeOpened = true;
      ::close(writer);
    }
    return inMemoryFromStart(kFiles) == kFiles;
  }));
  EXPECT_FALSE(pipeOpened);
  readAhead.stop();
  EXPECT_EQ(readAhead.helper(), -1);
  EXPECT_EQ(::kill(helper, 0), -1) << "the helper outlived stop";
  readAhead.stop();
}

TEST(RealReadAhead, IsOffWhereTheListIsNoRegularFileOrNotTheListingsList) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.at("LIST.PIPE").c_str(), 0600), 0);
  dir.write("LIST.LST", "A.TXT\r\n");
  dir.write("OTHER.LST", "A.TXT\r\n");
  const struct {
    const char* what;
    std::string name;
    FileId id;
  } cases[] = {
      {"a named pipe", dir.at("LIST.PIPE"), idOf(dir.at("LIST.PIPE"))},
      {"a device", "/dev/zero", idOf("/dev/zero")},
      {"the keyboard", "KYBD:", {}},
      {"another file than the listing reads", dir.at("OTHER.LST"), idOf(dir.at("LIST.LST"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RealReadAhead readAhead;
    readAhead.start(c.name, c.id);
    EXPECT_EQ(readAhead.helper(), -1);
  }
}

}  // namespace
}  // namespace wadroll
