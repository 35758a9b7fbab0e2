#include "windows/file_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <variant>

#include "support/failures.h"
#include "support/temp_dir.h"
#include "text/file_table.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

using testing::failureAt;
using testing::failureOf;
using testing::numberOf;
using testing::TempDir;
using testing::visible;

// What an action on a file gives: the first line read, or the error number raised.
using Outcome = std::variant<std::string, ErrorNumber>;

std::string shown(const Outcome& outcome) {
  if (const auto* line = std::get_if<std::string>(&outcome)) {
    return "line \"" + visible(*line) + "\"";
  }
  return numberOf(std::get<ErrorNumber>(outcome));
}

// A handle of another program on the file, kept open for the test.
struct OtherOpening {
  HANDLE handle = INVALID_HANDLE_VALUE;
  OtherOpening(const std::string& path, DWORD access, DWORD sharing) {
    handle = CreateFileW(std::filesystem::path(path).wstring().c_str(), access, sharing, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  ~OtherOpening() {
    if (handle != INVALID_HANDLE_VALUE) {
      CloseHandle(handle);
    }
  }
  OtherOpening(const OtherOpening&) = delete;
  OtherOpening& operator=(const OtherOpening&) = delete;
  bool lockWhole() const {
    OVERLAPPED at{};
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                      MAXDWORD, &at);
  }
};

// The tests run in a fresh directory that is also the current one, so that relative names
// resolve inside it.
class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  void TearDown() override {
    table.closeAll();
    std::filesystem::current_path(previous_);
  }

  Outcome firstLine(std::string_view name) {
    try {
      std::string line(table.openForReading(name, 1).readLine());
      table.close(1);
      return line;
    } catch (const RunError& failure) {
      return failure.number();
    }
  }

  Outcome written(std::string_view name) {
    try {
      table.openForWriting(name, 3).writeLine("written");
      table.close(3);
      return std::string("written");
    } catch (const RunError& failure) {
      return failure.number();
    }
  }

  TempDir dir;
  RealFileSystem files;
  FileTable table{files};

 private:
  std::filesystem::path previous_;
};

TEST_F(WindowsFiles, RaisesTheNumberOfEachFailureOfTheSystem) {
  dir.write("Wads/KEEP.TXT", "keep\r\n");
  dir.write("Wads/SHUT.TXT", "shut\r\n");
  dir.write("Wads/LOCKED.TXT", "locked\r\n");
  const OtherOpening unshared(dir.at("Wads/SHUT.TXT"), GENERIC_READ, 0);
  const OtherOpening locker(dir.at("Wads/LOCKED.TXT"), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(unshared.handle, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(locker.lockWhole());
  struct Case {
    const char* what;
    std::function<Outcome()> action;
    Outcome expected;
  };
  const Case cases[] = {
      {"missing file", [&] { return firstLine("Wads/MISSING.TXT"); }, ErrorNumber::FileNotFound},
      {"missing directory", [&] { return firstLine("NODIR\\KEEP.TXT"); },
       ErrorNumber::PathNotFound},
      {"missing directory, writing", [&] { return written("NODIR\\NEW.TXT"); },
       ErrorNumber::PathNotFound},
      {"directory", [&] { return firstLine("Wads"); }, ErrorNumber::PathFileAccessError},
      {"directory, writing", [&] { return written("Wads"); }, ErrorNumber::PathFileAccessError},
      {"sharing violation", [&] { return firstLine("Wads/SHUT.TXT"); },
       ErrorNumber::PermissionDenied},
      {"sharing violation, writing", [&] { return written("Wads/SHUT.TXT"); },
       ErrorNumber::PermissionDenied},
      {"locked", [&] { return firstLine("Wads/LOCKED.TXT"); }, ErrorNumber::PermissionDenied},
      {"locked, writing", [&] { return written("Wads/LOCKED.TXT"); },
       ErrorNumber::PermissionDenied},
      {"neither", [&] { return firstLine("wads\\keep.txt"); }, std::string("keep")},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(shown(each.action()), shown(each.expected)) << each.what;
  }
  // The refused writes left the files alone.
  EXPECT_EQ(visible(dir.read("Wads/LOCKED.TXT")), "locked\\r\\n");
}

// What cannot be brought about on purpose, as no Windows limits the handles of one process
// below millions, is checked at the mapping of the system's error to the file layer's fault.
TEST(WindowsFaults, MapsTheSystemsErrorsToTheFileLayersFaults) {
  struct Case {
    DWORD error;
    bool creating;
    IoFault open;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, false, IoFault::NotFound},
      {ERROR_PATH_NOT_FOUND, true, IoFault::PathNotFound},
      {ERROR_INVALID_DRIVE, false, IoFault::PathNotFound},
      {ERROR_ACCESS_DENIED, true, IoFault::AccessDenied},
      {ERROR_SHARING_VIOLATION, false, IoFault::Locked},
      {ERROR_LOCK_VIOLATION, true, IoFault::Locked},
      {ERROR_TOO_MANY_OPEN_FILES, true, IoFault::NoHandles},
      {ERROR_NOT_ENOUGH_MEMORY, false, IoFault::NoMemory},
      {ERROR_DISK_FULL, true, IoFault::DirectoryFull},
      {ERROR_DISK_FULL, false, IoFault::Failed},
      {ERROR_NOT_READY, false, IoFault::NotReady},
      {ERROR_PIPE_BUSY, false, IoFault::NotReady},
      {ERROR_INVALID_HANDLE, true, IoFault::NotReady},
      {ERROR_DEV_NOT_EXIST, false, IoFault::NotReady},
      {ERROR_OPERATION_ABORTED, false, IoFault::Interrupted},
      {ERROR_INVALID_PARAMETER, false, IoFault::Failed},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(openFault(each.error, each.creating), each.open)
        << each.error << (each.creating ? " creating" : "");
  }
  const std::pair<DWORD, IoFault> transfers[] = {
      {ERROR_DISK_FULL, IoFault::DiskFull},
      {ERROR_HANDLE_DISK_FULL, IoFault::DiskFull},
      {ERROR_LOCK_VIOLATION, IoFault::Locked},
      {ERROR_ACCESS_DENIED, IoFault::AccessDenied},
      {ERROR_OPERATION_ABORTED, IoFault::Interrupted},
      {ERROR_CRC, IoFault::Failed},
  };
  for (const auto& [error, fault] : transfers) {
    EXPECT_EQ(transferFault(error), fault) << error;
  }
}

TEST_F(WindowsFiles, KnowsTheOpenFileUnderEveryOtherName) {
  dir.write("Wads/KEEP.TXT", "keep\r\n");
  ASSERT_TRUE(CreateHardLinkW(std::filesystem::path(dir.at("hard.txt")).wstring().c_str(),
                              std::filesystem::path(dir.at("Wads/KEEP.TXT")).wstring().c_str(),
                              nullptr));
  table.openForReading("Wads/KEEP.TXT", 1);
  const std::string absolute = std::filesystem::absolute(dir.at("Wads/KEEP.TXT")).string();
  const std::string names[] = {
      "Wads/KEEP.TXT", "wads\\keep.txt", "WADS/Keep.Txt", ".\\Wads\\..\\WADS\\KEEP.TXT",
      absolute,        "hard.txt",       "HARD.TXT",
  };
  for (const std::string& name : names) {
    const std::optional<RunError> failure = failureOf([&] { table.openForWriting(name, 3); });
    EXPECT_EQ(failureAt(failure),
              failureAt(ErrorNumber::FileAlreadyOpen, FailingOperation::OpenForWriting, 3))
        << name;
  }
  table.closeAll();
  EXPECT_EQ(visible(dir.read("Wads/KEEP.TXT")), "keep\\r\\n");
  // A file of its own is another file.
  dir.write("Wads/OTHER.TXT", "other\r\n");
  EXPECT_NE(files.identify("Wads/OTHER.TXT"), files.identify("hard.txt"));
  EXPECT_EQ(files.identify("Wads/NONE.TXT"), std::nullopt);
}

TEST_F(WindowsFiles, AWriterKeepsASecondWriterOutButLetsItsFileBeRead) {
  table.openForWriting("OUT.TXT", 3).writeLine("first");
  RealFileSystem otherRun;
  FileTable other{otherRun};
  const std::optional<RunError> failure = failureOf([&] { other.openForWriting("out.txt", 3); });
  EXPECT_EQ(failureAt(failure),
            failureAt(ErrorNumber::PermissionDenied, FailingOperation::OpenForWriting, 3));
  table.close(3);
  EXPECT_EQ(shown(firstLine("OUT.TXT")), shown(std::string("first")));
  EXPECT_EQ(shown(written("out.txt")), shown(std::string("written")));
  EXPECT_EQ(visible(dir.read("OUT.TXT")), "written\\r\\n");
}

TEST_F(WindowsFiles, TakesNamesAsBytesOfTheOemCodePage) {
  if (GetOEMCP() != 437) {
    GTEST_SKIP() << "the OEM code page is " << GetOEMCP() << ", not 437";
  }
  // 0x82 is e acute in code page 437; 0x81 u diaeresis.
  EXPECT_EQ(shown(written("CAF\x82-\x81.TXT")), shown(std::string("written")));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir.path()) / L"CAF\u00e9-\u00fc.TXT"));
  // A link names it in UTF-8, with slashes and a slash before the drive letter; a listing shows
  // the name in the same reading.
  EXPECT_EQ(
      files.urlPath("CAF\x82-\x81.TXT"),
      "/" + std::filesystem::absolute(dir.path()).generic_string() + "/CAF\xC3\xA9-\xC3\xBC.TXT");
  EXPECT_EQ(files.nameText("wads\\CAF\x82-\x81.TXT"), "wads\\CAF\xC3\xA9-\xC3\xBC.TXT");
}

// The system opens a name in any letter case; a link names the file as the disk spells it, each
// directory on the way included, as far as the parts exist. The drive letter is upper case.
TEST_F(WindowsFiles, LinksAFileAsTheDiskSpellsItsName) {
  dir.write("Wads/Keep.Txt", "keep\r\n");
  dir.write("Wads/Mines.Txt", "mines\r\n");
  std::string absolute = std::filesystem::absolute(dir.at("Wads/Keep.Txt")).string();
  ASSERT_EQ(absolute[1], ':') << absolute;
  const std::string onDisk = files.urlPath(absolute);
  ASSERT_EQ(onDisk.substr(0, 3), std::string("/") + absolute[0] + ":") << onDisk;
  EXPECT_TRUE(onDisk.ends_with("/Wads/Keep.Txt")) << onDisk;
  std::string lowerCase = absolute;
  for (char& c : lowerCase) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const std::pair<std::string, std::string> names[] = {
      {"wads\\keep.txt", onDisk},
      {"WADS/KEEP.TXT", onDisk},
      {".\\wads\\..\\WADS\\keep.TXT", onDisk},
      {lowerCase, onDisk},
      // The directory looked up for the last name is another file's.
      {"WADS\\MINES.TXT", onDisk.substr(0, onDisk.size() - 8) + "Mines.Txt"},
      // What does not exist stays as given; the parts before it are spelled as on the disk.
      {"wads\\NONE.TXT", onDisk.substr(0, onDisk.size() - 8) + "NONE.TXT"},
      {"NODIR\\keep.txt", onDisk.substr(0, onDisk.size() - 13) + "NODIR/keep.txt"},
  };
  for (const auto& [name, url] : names) {
    EXPECT_EQ(files.urlPath(name), url) << name;
  }
}

TEST_F(WindowsFiles, OpensTheSystemsDevicesByTheirNames) {
  // The null device: nothing to read, everything written vanishes; it is no terminal.
  for (const char* name : {"NUL", "nul", "NUL.TXT", "Wads\\..\\NUL"}) {
    OpenResult reading = files.openForReading(name);
    ASSERT_NE(reading.file, nullptr) << name;
    EXPECT_EQ(reading.file->kind(), FileKind::Stream) << name;
    char byte = 0;
    EXPECT_EQ(reading.file->read(&byte, 1).bytes, 0u) << name;
    OpenResult writing = files.openForWriting(name);
    ASSERT_NE(writing.file, nullptr) << name;
    EXPECT_EQ(writing.file->write("abc", 3).bytes, 3u) << name;
  }
  EXPECT_FALSE(dir.exists("NUL"));
  EXPECT_FALSE(dir.exists("NUL.TXT"));
}

// A read that waits on a pipe is cancelled by a stop, which the stop handler asks for from a
// thread of its own, as the console's handler runs.
TEST(WindowsStops, AStopEndsAReadThatWaitsOnAPipe) {
  installStopHandlers();
  clearPendingStopSignal();
  const std::string name = "\\\\.\\pipe\\wadroll-test-" + std::to_string(GetCurrentProcessId());
  const HANDLE server = CreateNamedPipeW(wideName(name).c_str(), PIPE_ACCESS_OUTBOUND,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 64, 64, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  RealFileSystem files;
  OpenResult opened = files.openForReading(name);
  ASSERT_NE(opened.file, nullptr) << static_cast<int>(opened.fault);
  EXPECT_EQ(opened.file->kind(), FileKind::Pipe);
  std::thread stopper([server] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::raise(SIGINT);
    // Should the cancel not reach the read, a byte ends it, and the test fails instead of
    // hanging.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    DWORD written = 0;
    WriteFile(server, "x", 1, &written, nullptr);
  });
  char byte = 0;
  const auto start = std::chrono::steady_clock::now();
  const IoResult result = opened.file->read(&byte, 1);
  const auto waited = std::chrono::steady_clock::now() - start;
  stopper.join();
  EXPECT_EQ(result.fault, IoFault::Interrupted) << result.bytes << " bytes";
  EXPECT_LT(waited, std::chrono::seconds(2));
  EXPECT_EQ(pendingStopSignal(), 2);
  clearPendingStopSignal();
  CloseHandle(server);
}

// A serial port (COM1, and AUX, which is COM1 by another name) may never give a byte; a stop
// ends the wait all the same. The read runs on a thread of its own, so that a read the stop
// does not reach fails the test rather than hanging it.
TEST(WindowsStops, AStopEndsAReadThatWaitsOnASerialPort) {
  installStopHandlers();
  for (const char* name : {"COM1", "AUX"}) {
    clearPendingStopSignal();
    RealFileSystem files;
    OpenResult opened = files.openForReading(name);
    if (opened.file == nullptr) {
      std::cout << name << ": no serial port here (fault " << static_cast<int>(opened.fault)
                << ")\n";
      continue;
    }
    EXPECT_EQ(opened.file->kind(), FileKind::Stream) << name;
    struct Read {
      std::atomic<bool> done{false};
      IoResult result;
    };
    auto read = std::make_shared<Read>();
    // The port is closed before the read counts as done: it is open to one handle at a time.
    std::thread([read, file = std::move(opened.file)]() mutable {
      char byte = 0;
      read->result = file->read(&byte, 1);
      file.reset();
      read->done = true;
    }).detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(read->done) << name << ": the read did not wait";
    std::raise(SIGINT);
    const auto start = std::chrono::steady_clock::now();
    while (!read->done && std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(read->done) << name << ": the stop did not end the read";
    EXPECT_EQ(read->result.fault, IoFault::Interrupted) << name << " " << read->result.bytes;
    EXPECT_EQ(pendingStopSignal(), 2);
  }
  clearPendingStopSignal();
}

}  // namespace
}  // namespace wadroll
