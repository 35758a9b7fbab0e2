#include "posix/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "support/failures.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "text/file_table.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

using testing::TempDir;
using testing::visible;

using testing::failureAt;
using testing::failureOf;
using testing::numberOf;

// `path` as DOS would spell it: a drive letter and backslashes.
std::string dosSpelling(const std::string& path) {
  std::string name = "C:" + path;
  for (char& c : name) {
    c = c == '/' ? '\\' : c;
  }
  return name;
}

// What opening a name gives: the first line read from it, or the error number.
using Outcome = std::variant<std::string, ErrorNumber>;

std::string shown(const Outcome& outcome) {
  if (const auto* line = std::get_if<std::string>(&outcome)) {
    return "line \"" + visible(*line) + "\"";
  }
  return numberOf(std::get<ErrorNumber>(outcome));
}

Outcome firstLine(FileTable& table, std::string_view name) {
  try {
    TextReader& reader = table.openForReading(name, 1);
    std::string line(reader.readLine());
    table.close(1);
    return line;
  } catch (const RunError& failure) {
    return failure.number();
  }
}

// Runs `body` in a child process, as the user nobody when `asNobody` holds and with files
// limited to `fileSizeLimit` bytes when given, and returns what it printed: the text it
// returns, or failureAt() of a RunError.
std::string inChild(std::function<std::string()> body, bool asNobody = false,
                    std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  int channel[2];
  if (pipe(channel) != 0) {
    return "no pipe";
  }
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    return "no child process";
  }
  if (child == 0) {
    close(channel[0]);
    std::string report;
    if (fileSizeLimit) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*fileSizeLimit, *fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (asNobody && !testing::becomeNobody()) {
      report = "cannot become nobody";
    } else {
      try {
        report = body();
      } catch (const RunError& failure) {
        report = failureAt(failure);
      }
    }
    const ssize_t ignored = write(channel[1], report.data(), report.size());
    static_cast<void>(ignored);
    _exit(0);
  }
  close(channel[1]);
  std::string report;
  char buffer[256];
  for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) > 0;) {
    report.append(buffer, static_cast<std::size_t>(count));
  }
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return report;
}

// The tests run in a fresh directory that is also the current one, so that relative names
// and "C:NAME" resolve inside it.
class RealFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    previous_ = here;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(previous_.c_str()), 0); }

  TempDir dir;
  RealFileSystem files;
  FileTable table{files};

 private:
  std::string previous_;
};

TEST_F(RealFiles, FindsNamesInAnyLetterCaseAndSpelling) {
  dir.write("Wads/KEEP.TXT", "upper\r\n");
  dir.write("Wads/Keep.txt", "mixed\r\n");
  dir.write("Wads/Sub/ONLY.txt", "only\r\n");
  const std::string sub = dir.path() + "/Wads/Sub";
  const std::pair<std::string, Outcome> cases[] = {
      // The exact spelling wins; else the first match in byte order.
      {"Wads/Keep.txt", "mixed"},
      {"Wads/KEEP.TXT", "upper"},
      {"Wads/keep.txt", "upper"},
      {"wads\\KEEP.TXT", "upper"},
      {"WADS/SUB\\only.TXT", "only"},
      {"C:wads\\sub\\ONLY.TXT", "only"},
      {"c:WADS/Sub/Only.Txt", "only"},
      {dosSpelling(dir.path()) + "\\wads\\sub\\only.txt", "only"},
      {sub + "/only.txt", "only"},
      {"Wads/./sub/../KEEP.TXT", "upper"},
      {"wads\\sub\\..\\..\\WADS\\keep.txt", "upper"},
      {"Wads/Missing.txt", ErrorNumber::FileNotFound},
      {"Nodir/KEEP.TXT", ErrorNumber::PathNotFound},
      {"C:\\nodir\\" + dir.path() + "\\KEEP.TXT", ErrorNumber::PathNotFound},
      {"Wads/KEEP.TXT/X", ErrorNumber::PathNotFound},
      {"Wads", ErrorNumber::PathFileAccessError},
      {"C:", ErrorNumber::PathFileAccessError},
      {"C:\\", ErrorNumber::PathFileAccessError},
  };
  for (const auto& [name, outcome] : cases) {
    EXPECT_EQ(shown(firstLine(table, name)), shown(outcome)) << visible(name);
  }
}

TEST_F(RealFiles, GivesTheAbsolutePathThatOpeningFinds) {
  dir.write("Wads/Sub/KEEP.TXT", "keep\r\n");
  ASSERT_EQ(symlink("Wads/Sub", (dir.path() + "/Linked").c_str()), 0);
  const std::string root = std::filesystem::canonical(dir.path()).string();
  const std::pair<std::string, std::string> cases[] = {
      {"Wads/Sub/KEEP.TXT", root + "/Wads/Sub/KEEP.TXT"},
      {"wads\\sub\\keep.txt", root + "/Wads/Sub/KEEP.TXT"},
      {"C:WADS\\Sub\\..\\Sub\\.\\Keep.Txt", root + "/Wads/Sub/KEEP.TXT"},
      {dosSpelling(dir.path()) + "\\WADS\\SUB\\KEEP.TXT", root + "/Wads/Sub/KEEP.TXT"},
      {"Linked/KEEP.TXT", root + "/Linked/KEEP.TXT"},
      // ".." after a link climbs out of the link's target, as opening the name does.
      {"Linked/../Sub/KEEP.TXT", root + "/Wads/Sub/KEEP.TXT"},
      // A name that denotes no file still gets the path it would have.
      {"Wads/Missing.txt", root + "/Wads/Missing.txt"},
      {"Nodir/../Wads/x", root + "/Wads/x"},
  };
  for (const auto& [name, path] : cases) {
    EXPECT_EQ(visible(files.urlPath(name)), visible(path)) << visible(name);
    // The same after reading the file, whose path is then known without a lookup.
    if (shown(firstLine(table, name)) == shown(Outcome("keep"))) {
      EXPECT_EQ(visible(files.urlPath(name)), visible(path)) << visible(name);
    }
  }
}

// The path of the file last read is the one it was found under, also when openings that failed
// came after it and its directory has gone since: a lookup now would find no letter case to match.
TEST_F(RealFiles, GivesThePathOfTheFileLastReadAfterFailedOpenings) {
  dir.write("Wads/Sub/KEEP.TXT", "keep\r\n");
  const std::string root = std::filesystem::canonical(dir.path()).string();
  ASSERT_EQ(shown(firstLine(table, "wads\\sub\\keep.txt")), shown(Outcome("keep")));
  ASSERT_EQ(shown(firstLine(table, "Wads/Missing.txt")), shown(ErrorNumber::FileNotFound));
  ASSERT_EQ(shown(firstLine(table, "wads\\missing.txt")), shown(ErrorNumber::FileNotFound));
  ASSERT_EQ(rename((dir.path() + "/Wads").c_str(), (dir.path() + "/Gone").c_str()), 0);
  EXPECT_EQ(visible(files.urlPath("wads\\sub\\keep.txt")), visible(root + "/Wads/Sub/KEEP.TXT"));
  EXPECT_EQ(visible(files.urlPath("Wads/Missing.txt")), visible(root + "/Wads/Missing.txt"));
}

TEST_F(RealFiles, WritesAnExistingFileInAnyLetterCaseAndCreatesANewOneAsSpelled) {
  dir.write("Wads/OUT.TXT", std::string(40, 'o'));
  dir.write("Wads/LIST.TXT", std::string(40, 'o'));
  table.openForWriting("Wads/out.txt", 3).writeLine("new");
  table.openForWriting("wads\\list.txt", 4).writeLine("list");
  table.openForWriting("WADS/New.Txt", 5).writeLine("made");
  table.closeAll();
  EXPECT_EQ(visible(dir.read("Wads/OUT.TXT")), "new\\r\\n");
  EXPECT_EQ(visible(dir.read("Wads/LIST.TXT")), "list\\r\\n");
  EXPECT_FALSE(dir.exists("Wads/out.txt"));
  EXPECT_FALSE(dir.exists("wads"));
  EXPECT_EQ(visible(dir.read("Wads/New.Txt")), "made\\r\\n");
}

TEST_F(RealFiles, RefusesWritingWhereNoFileCanBe) {
  dir.write("Wads/KEEP.TXT", "upper\r\n");
  const std::pair<std::string, ErrorNumber> cases[] = {
      {"Nodir/NEW.TXT", ErrorNumber::PathNotFound},
      {"Wads/KEEP.TXT/NEW.TXT", ErrorNumber::PathNotFound},
      {"Wads", ErrorNumber::PathFileAccessError},
      {"C:", ErrorNumber::PathFileAccessError},
  };
  for (const auto& c : cases) {
    const std::optional<RunError> failure = failureOf([&] { table.openForWriting(c.first, 3); });
    EXPECT_EQ(failureAt(failure), failureAt(c.second, FailingOperation::OpenForWriting, 3))
        << c.first;
  }
  EXPECT_FALSE(dir.exists("Nodir"));
}

TEST_F(RealFiles, RefusesToWriteTheFileBeingReadUnderAnyOtherName) {
  dir.write("Wads/KEEP.TXT", "upper\r\n");
  ASSERT_EQ(symlink("Wads/KEEP.TXT", "link.txt"), 0);
  ASSERT_EQ(symlink("Wads", "linkdir"), 0);
  ASSERT_EQ(link("Wads/KEEP.TXT", "hard.txt"), 0);
  table.openForReading("Wads/KEEP.TXT", 1);
  const std::string names[] = {
      "Wads/KEEP.TXT",
      "wads/keep.txt",
      dosSpelling(dir.path() + "/Wads/KEEP.TXT"),
      ".\\Wads\\..\\WADS\\Keep.Txt",
      "link.txt",
      "LINK.TXT",
      "linkdir/KEEP.TXT",
      "hard.txt",
  };
  for (const std::string& name : names) {
    const std::optional<RunError> failure = failureOf([&] { table.openForWriting(name, 3); });
    EXPECT_EQ(failureAt(failure),
              failureAt(ErrorNumber::FileAlreadyOpen, FailingOperation::OpenForWriting, 3))
        << name;
    // Reading it once more is fine.
    EXPECT_EQ(table.openForReading(name, 2).readLine(), "upper") << name;
    table.close(2);
  }
  table.closeAll();
  EXPECT_EQ(dir.read("Wads/KEEP.TXT"), "upper\r\n");
  // With nothing open, any of the names may be written.
  table.openForWriting("hard.txt", 3).writeLine("written");
  table.closeAll();
  EXPECT_EQ(dir.read("Wads/KEEP.TXT"), "written\r\n");
}

TEST_F(RealFiles, CutsAnExistingFileToExactlyTheLinesWritten) {
  for (const int count : {0, 3}) {
    dir.write("OUT.TXT", std::string(10000, 'o'));
    TextWriter& writer = table.openForWriting("OUT.TXT", 3);
    std::string written;
    for (int number = 1; number <= count; ++number) {
      writer.writeLine("line " + std::to_string(number));
      written += "line " + std::to_string(number) + "\r\n";
    }
    table.closeAll();
    EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(written)) << count;
  }
}

struct DiskFullCase {
  int lines;     // lines to write, then close
  int accepted;  // lines writeLine took before the failure
  FailingOperation operation;
};

TEST_F(RealFiles, RaisesDiskFullWhenTheFileMayGrowNoFurther) {
  // Lines of 101 bytes with their line ends; the file may hold a block and 100 bytes, so the
  // second block fits only in part, whether it goes out for a line of the third or on closing.
  constexpr rlim_t kLimit = kWriteBlock + 100;
  constexpr int kBeforeThirdBlock = static_cast<int>(2 * kWriteBlock / 101);
  const DiskFullCase cases[] = {
      {kBeforeThirdBlock + 10, kBeforeThirdBlock, FailingOperation::WriteLine},
      {kBeforeThirdBlock - 10, kBeforeThirdBlock - 10, FailingOperation::Close},
  };
  for (const DiskFullCase& c : cases) {
    std::string stream;
    for (int number = 1; number <= c.lines; ++number) {
      std::string line = "line " + std::to_string(number) + " ";
      line.resize(99, '.');
      stream += line + "\r\n";
    }
    dir.write("OUT.TXT", "old");
    const std::string report = inChild(
        [&] {
          TextWriter& writer = table.openForWriting("OUT.TXT", 3);
          int accepted = 0;
          try {
            for (; accepted < c.lines; ++accepted) {
              writer.writeLine(stream.substr(static_cast<std::size_t>(accepted) * 101, 99));
            }
            table.close(3);
          } catch (const RunError& failure) {
            // The channel is free again, and closing everything raises nothing more.
            table.closeAll();
            return std::to_string(accepted) + " accepted, " +
                   (writer.isOpen() ? "still open, " : "") + failureAt(failure);
          }
          return std::string("no failure");
        },
        false, kLimit);
    EXPECT_EQ(report, std::to_string(c.accepted) + " accepted, " +
                          failureAt(ErrorNumber::DiskFull, c.operation, 3));
    EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(stream.substr(0, kLimit))) << c.lines;
  }
}

struct RefusalCase {
  std::string name;
  bool writing;
  ErrorNumber number;
};

TEST_F(RealFiles, RaisesAccessErrorWhenPermissionsRefuse) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root, to drop to the user nobody in a child process: as root the "
                    "permission bits would not refuse anything";
  }
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  dir.write("ro.txt", "kept\r\n");
  dir.write("secret.txt", "hidden\r\n");
  ASSERT_EQ(mkdir("rodir", 0555), 0);
  ASSERT_EQ(chmod("ro.txt", 0444), 0);
  ASSERT_EQ(chmod("secret.txt", 0000), 0);
  const RefusalCase cases[] = {
      {"ro.txt", true, ErrorNumber::PathFileAccessError},
      {"secret.txt", false, ErrorNumber::PathFileAccessError},
      {"rodir/new.txt", true, ErrorNumber::PathFileAccessError},
  };
  for (const RefusalCase& c : cases) {
    const std::string report = inChild(
        [&] {
          if (c.writing) {
            table.openForWriting(c.name, 3).writeLine("x");
          } else {
            static_cast<void>(table.openForReading(c.name, 3).readLine());
          }
          table.closeAll();
          return std::string("opened");
        },
        true);
    const FailingOperation operation =
        c.writing ? FailingOperation::OpenForWriting : FailingOperation::OpenForReading;
    EXPECT_EQ(report, failureAt(c.number, operation, 3)) << c.name;
  }
  // What the user nobody may do, it does: the same child code reads a readable file.
  EXPECT_EQ(
      inChild([&] { return std::string(table.openForReading("ro.txt", 3).readLine()); }, true),
      "kept");
  EXPECT_EQ(dir.read("ro.txt"), "kept\r\n");
  EXPECT_FALSE(dir.exists("rodir/new.txt"));
}

// Holds a POSIX record lock on `path` in a child process while `test` runs.
void withLockOfAnotherProcess(const std::string& path, short type,
                              const std::function<void()>& test) {
  int ready[2];
  int done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    close(done[1]);
    const int fd = open(path.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    const char result = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'L' : 'E';
    ssize_t ignored = write(ready[1], &result, 1);
    char byte = 0;
    ignored = read(done[0], &byte, 1);
    static_cast<void>(ignored);
    _exit(0);
  }
  close(ready[1]);
  close(done[0]);
  char result = 0;
  EXPECT_EQ(read(ready[0], &result, 1), 1);
  EXPECT_EQ(result, 'L') << "the child could not lock " << path;
  test();
  close(done[1]);
  close(ready[0]);
  waitpid(child, nullptr, 0);
}

// A writer holds its file locked from opening to close, and the file keeps its old contents
// until the writer's first block or its close: another process that opens it for writing is
// refused and changes nothing, and one that opens it for reading is refused as well, while this
// process may read it, the old contents, as a run may list its own output. This one's reading,
// and the close of that reader, do not lift the lock.
TEST_F(RealFiles, AWriterKeepsOtherWritersAndReadersOutUntilItIsClosed) {
  dir.write("OUT.TXT", "old\r\n");
  const auto fromAnotherProcess = [](bool writing) {
    return inChild([writing] {
      RealFileSystem ownFiles;
      FileTable own(ownFiles);
      if (!writing) {
        return std::string(own.openForReading("OUT.TXT", 1).readLine()) + ", read";
      }
      own.openForWriting("OUT.TXT", 3).writeLine("other");
      own.closeAll();
      return std::string("written");
    });
  };
  TextWriter& writer = table.openForWriting("OUT.TXT", 3);
  EXPECT_EQ(dir.read("OUT.TXT"), "old\r\n");
  for (int reading = 0; reading < 2; ++reading) {
    EXPECT_EQ(table.openForReading("out.txt", 2).readLine(), "old");
    table.close(2);
  }
  EXPECT_EQ(fromAnotherProcess(true),
            failureAt(ErrorNumber::PermissionDenied, FailingOperation::OpenForWriting, 3));
  EXPECT_EQ(fromAnotherProcess(false),
            failureAt(ErrorNumber::PermissionDenied, FailingOperation::OpenForReading, 1));
  writer.writeLine("new");
  table.closeAll();
  EXPECT_EQ(dir.read("OUT.TXT"), "new\r\n");
  EXPECT_EQ(fromAnotherProcess(false), "new, read");
  EXPECT_EQ(fromAnotherProcess(true), "written");
  EXPECT_EQ(dir.read("OUT.TXT"), "other\r\n");
  // Once closed, the file is no longer this run's own: another process's lock on it counts.
  withLockOfAnotherProcess("OUT.TXT", F_WRLCK, [&] {
    EXPECT_EQ(failureAt(failureOf([&] { table.openForReading("OUT.TXT", 2); })),
              failureAt(ErrorNumber::PermissionDenied, FailingOperation::OpenForReading, 2));
  });
}

struct LockCase {
  std::string lock;
  std::optional<ErrorNumber> reading;  // none: opens
  std::optional<ErrorNumber> writing;
};

TEST_F(RealFiles, RaisesPermissionDeniedForAFileLockedByAnotherOpening) {
  constexpr auto kDenied = ErrorNumber::PermissionDenied;
  const LockCase cases[] = {
      {"flock exclusive", kDenied, kDenied},
      {"flock shared", std::nullopt, kDenied},
      // Reading is refused by an exclusive lock of either kind, never by a shared one.
      {"fcntl write lock", kDenied, kDenied},
      {"fcntl read lock", std::nullopt, kDenied},
  };
  for (const LockCase& c : cases) {
    dir.write("LOCKED.TXT", "locked\r\n");
    const auto test = [&] {
      const std::optional<RunError> reading = failureOf([&] {
        table.openForReading("locked.txt", 1);
        table.close(1);
      });
      const std::optional<RunError> writing =
          failureOf([&] { table.openForWriting("LOCKED.TXT", 3).writeLine("x"); });
      table.closeAll();
      EXPECT_EQ(failureAt(reading),
                c.reading ? failureAt(*c.reading, FailingOperation::OpenForReading, 1) : "none")
          << c.lock;
      EXPECT_EQ(failureAt(writing),
                c.writing ? failureAt(*c.writing, FailingOperation::OpenForWriting, 3) : "none")
          << c.lock;
      EXPECT_EQ(dir.read("LOCKED.TXT"), "locked\r\n") << c.lock;
    };
    if (c.lock.starts_with("flock")) {
      const int fd = open("LOCKED.TXT", O_RDONLY);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(flock(fd, c.lock.ends_with("exclusive") ? LOCK_EX : LOCK_SH), 0);
      test();
      close(fd);
    } else {
      withLockOfAnotherProcess("LOCKED.TXT", c.lock.ends_with("write lock") ? F_WRLCK : F_RDLCK,
                               test);
    }
  }
}

// Named pipes stand for the devices: nothing is read ahead, Ctrl-Z is no end mark, the line
// feed after a carriage return is not waited for, and each line is written at once.
class RealDevice : public RealFiles {
 protected:
  void SetUp() override {
    RealFiles::SetUp();
    ASSERT_EQ(mkfifo("FIFO", 0600), 0);
    // A step that waited for bytes that never come would hang: end the test program instead.
    alarm(20);
  }
  void TearDown() override {
    alarm(0);
    RealFiles::TearDown();
  }

  static void send(int fd, std::string_view bytes) {
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
};

TEST_F(RealDevice, ReadsANamedPipeLineByLineAsItComes) {
  TextReader& reader = table.openForReading("fifo", 1);
  const int other = open("FIFO", O_WRONLY);
  ASSERT_GE(other, 0);
  send(other, "AB\r");
  EXPECT_EQ(reader.readLine(), "AB");
  send(other, "\nC\n");
  EXPECT_EQ(reader.readLine(), "C");
  send(other, "D");
  EXPECT_FALSE(reader.atEnd());
  // A Ctrl-Z ends the pipe's data as it ends a disk file's, though the writer is still there.
  send(other,
       "\x1A"
       "E\r\n");
  EXPECT_EQ(reader.readLine(), "D");
  EXPECT_TRUE(reader.atEnd());
  close(other);
}

// Opening never waits for the other end of a named pipe: nobody reading it is an unavailable
// device at once. A pipe opened for reading before its writer has come is read as its writer
// gives it, whenever that comes: its data, or the end of its data when the writer goes without
// a byte. A stop signal in that wait ends it.
TEST_F(RealDevice, ANamedPipeOpenedBeforeItsWriterWaitsForIt) {
  const std::optional<RunError> writing = failureOf([&] { table.openForWriting("FIFO", 3); });
  EXPECT_EQ(failureAt(writing),
            failureAt(ErrorNumber::DeviceUnavailable, FailingOperation::OpenForWriting, 3));
  installStopHandlers();
  const pthread_t reading = pthread_self();
  const struct {
    const char* what;
    std::optional<std::string> sent;  // none: a stop signal instead of a writer
    std::string outcome;
  } cases[] = {
      {"a writer with a line", "late\r\n", "line \"late\""},
      {"a writer without a byte", "", numberOf(ErrorNumber::InputPastEndOfFile)},
      {"a stop signal", std::nullopt, "stop 15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextReader& reader = table.openForReading("FIFO", 1);
    std::thread late([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (!c.sent) {
        pthread_kill(reading, SIGTERM);
        return;
      }
      const int writer = open("FIFO", O_WRONLY | O_CLOEXEC);
      ASSERT_GE(writer, 0);
      ASSERT_EQ(write(writer, c.sent->data(), c.sent->size()),
                static_cast<ssize_t>(c.sent->size()));
      close(writer);
    });
    std::string outcome;
    try {
      outcome = "line \"" + visible(std::string(reader.readLine())) + "\"";
    } catch (const RunError& failure) {
      outcome = numberOf(failure.number());
    } catch (const StopRequested& stop) {
      outcome = "stop " + std::to_string(stop.signal);
    }
    late.join();
    clearPendingStopSignal();
    table.close(1);
    EXPECT_EQ(outcome, c.outcome);
  }
}

TEST_F(RealDevice, WritesEachLineToANamedPipeAtOnceWithoutCtrlZ) {
  const int other = open("FIFO", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(other, 0);
  TextWriter& writer = table.openForWriting("Fifo", 3);
  const auto received = [&] {
    char buffer[1024];
    const ssize_t count = read(other, buffer, sizeof buffer);
    return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
  };
  writer.writeLine(
      "A\x1A"
      "B");
  EXPECT_EQ(visible(received()), "AB\\r\\n");
  writer.writeLine("");
  EXPECT_EQ(visible(received()), "\\r\\n");
  table.closeAll();
  EXPECT_EQ(received(), "");
  close(other);
}

}  // namespace
}  // namespace wadroll
