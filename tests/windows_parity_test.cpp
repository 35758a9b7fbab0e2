// The Windows program against the POSIX one: build-windows/wadroll.exe, run under Wine on the
// same files, must give the same exit status, the same standard output and standard error and
// the same listing, byte for byte. `make check-windows` runs these; without the Windows build or
// its Wine prefix they skip.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_fixtures.h"
#include "support/description_files.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "support/wine.h"

namespace wadroll {
namespace {

namespace fs = std::filesystem;
using testing::ProcessOptions;
using testing::ProcessResult;
using testing::runProcess;
using testing::TempDir;
using testing::visible;

// The program under Wine, as wine-run.sh starts it, in `directory`.
ProcessResult runWindows(const testing::WindowsProgram& windows, const std::string& directory,
                         const std::vector<std::string>& words) {
  std::vector<std::string> argv = {windows.runner, windows.prefix, windows.program};
  argv.insert(argv.end(), words.begin(), words.end());
  ProcessOptions options;
  options.workingDirectory = directory;
  options.timeoutSeconds = 120;
  return runProcess(argv, options);
}

struct ProgramRun {
  ProcessResult result;
  std::string listing;  // the output file's bytes, or "(none)"
};

std::string readIfThere(const TempDir& dir, const std::string& name) {
  return name.empty() || !dir.exists(name) ? "(none)" : dir.read(name);
}

void expectSameRun(const ProgramRun& posix, const ProgramRun& windows, const std::string& what) {
  EXPECT_EQ(windows.result.exitStatus, posix.result.exitStatus) << what;
  EXPECT_EQ(visible(windows.result.output), visible(posix.result.output)) << what;
  EXPECT_EQ(visible(windows.result.errors), visible(posix.result.errors)) << what;
  EXPECT_EQ(visible(windows.listing), visible(posix.listing)) << what;
}

class WindowsParity : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    if (const auto found = testing::windowsProgram(&whyNot)) {
      windows = *found;
    } else {
      GTEST_SKIP() << whyNot;
    }
  }
  ProgramRun inWindows(const std::string& directory, const std::vector<std::string>& words) {
    return {runWindows(windows, directory, words), {}};
  }

  testing::WindowsProgram windows;
};

TEST_F(WindowsParity, UsageListingsAndFailuresAreTheSameBytes) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> words;
    std::string output;  // the file the run writes, if any
  };
  const std::string list = "KEEP.TXT\r\nwads\\fjall.txt\r\n";
  const std::vector<std::pair<std::string, std::string>> collection = {
      {"WADS.LST", list},
      {"KEEP.TXT", testing::kCastleKeep},
      {"wads/FJALL.TXT", testing::kFjallstugan437}};
  const Case cases[] = {
      {"usage screen", {}, {}, ""},
      {"plain-text listing", collection, {"WADS.LST", "LIST.TXT"}, "LIST.TXT"},
      {"HTML listing", collection, {"wads.lst", "list.htm"}, "list.htm"},
      {"listing over a longer file",
       {{"WADS.LST", "KEEP.TXT\r\n"},
        {"KEEP.TXT", testing::kCastleKeep},
        {"LIST.TXT", std::string(10000, 'o')}},
       {"WADS.LST", "list.txt"},
       "LIST.TXT"},
      {"missing description file",
       {{"WADS.LST", "KEEP.TXT\r\nGONE.TXT\r\n"}, {"KEEP.TXT", testing::kCastleKeep}},
       {"WADS.LST", "LIST.TXT"},
       "LIST.TXT"},
      {"missing list file", {}, {"NONE.LST", "LIST.TXT"}, "LIST.TXT"},
  };
  for (const Case& each : cases) {
    TempDir posixDir;
    TempDir windowsDir;
    for (const auto& [name, bytes] : each.files) {
      posixDir.write(name, bytes);
      windowsDir.write(name, bytes);
    }
    ProgramRun posix{testing::runWadrollIn(posixDir.path(), each.words), {}};
    posix.listing = readIfThere(posixDir, each.output);
    ProgramRun onWindows = inWindows(windowsDir.path(), each.words);
    onWindows.listing = readIfThere(windowsDir, each.output);
    expectSameRun(posix, onWindows, each.what);
  }
}

// The modern form over a folder whose name holds a blank and a letter beyond ASCII, named on
// the command line as it stands: the Windows program takes it from the wide command line, walks
// it and writes the same catalogue in every format.
TEST_F(WindowsParity, TheModernFormListsAFolderWithAnyNameTheSame) {
  const std::string folder = "my d\xC3\xB6om";
  for (const char* output : {"out.txt", "out.json", "out.csv", "out.htm"}) {
    TempDir posixDir;
    TempDir windowsDir;
    for (const TempDir* dir : {&posixDir, &windowsDir}) {
      dir->write(folder + "/KEEP.TXT", testing::kCastleKeep);
      dir->write(folder + "/wads/map10.txt", testing::kFjallstugan437);
      dir->write(folder + "/wads/map2.txt", testing::kCastleKeep);
      dir->write(folder + "/readme.txt", "Nothing to see.\r\n");
    }
    const std::vector<std::string> words = {folder, "-o", output};
    ProgramRun posix{testing::runWadrollIn(posixDir.path(), words), {}};
    posix.listing = readIfThere(posixDir, output);
    ProgramRun onWindows = inWindows(windowsDir.path(), words);
    onWindows.listing = readIfThere(windowsDir, output);
    expectSameRun(posix, onWindows, output);
    EXPECT_EQ(posix.result.exitStatus, 0) << posix.result.errors;
  }
}

// Archives in a folder whose name, and theirs, hold a blank and letters beyond ASCII: a zip with
// its description, a 7z, a tar.gz, a zip beside its own description file and a zip without one;
// the same catalogue, warnings and status from both programs.
TEST_F(WindowsParity, ArchivesWithAnyNameListTheSame) {
  const std::string folder = "my d\xC3\xB6om";
  const std::string text = "Title: Ch\xC3\xA2teau Keep\r\nAuthor: Zo\xC3\xAB\r\n";
  for (const char* output : {"out.txt", "out.json", "out.csv"}) {
    TempDir posixDir;
    TempDir windowsDir;
    for (const TempDir* dir : {&posixDir, &windowsDir}) {
      dir->write(folder + "/ch\xC3\xA2teau keep.zip",
                 testing::zipOf({{"ch\xC3\xA2teau keep.txt", text, true, true},
                                 {"ch\xC3\xA2teau.wad", testing::wadOf({"MAP01", "THINGS"})}}));
      // A loose WAD beside its description file, its maps read by seeking to its directory.
      dir->write(folder + "/\xD0\xB7\xD0\xB0\xD0\xBC\xD0\xBE\xD0\xBA e2.txt", text);
      dir->write(folder + "/\xD0\xB7\xD0\xB0\xD0\xBC\xD0\xBE\xD0\xBA e2.WAD",
                 testing::wadOf({"E2M1", "THINGS", "E2M2", "THINGS"}, "PWAD", 3000));
      dir->write(folder + "/caf\xC3\xA9.zip", testing::zipOf({{"caf\xC3\xA9.txt", text}}));
      dir->write(folder + "/e1 \xD0\xB7\xD0\xB0\xD0\xBC\xD0\xBE\xD0\xBA.7z",
                 testing::sevenZipOf({{"\xD0\xB7\xD0\xB0\xD0\xBC\xD0\xBE\xD0\xBA.txt", text}}));
      dir->write(folder + "/keep.tar.gz", testing::tarGzOf({{"keep/keep.txt", text}}));
      dir->write(folder + "/KEEP.TXT", testing::kCastleKeep);
      dir->write(folder + "/keep.zip", testing::zipOf({{"keep.wad", "PWAD"}}));
      dir->write(folder + "/empty.zip", testing::zipOf({{"empty.wad", "PWAD"}}));
    }
    const std::vector<std::string> words = {folder, "-o", output, "--maps-in-archives"};
    ProgramRun posix{testing::runWadrollIn(posixDir.path(), words), {}};
    posix.listing = readIfThere(posixDir, output);
    ProgramRun onWindows = inWindows(windowsDir.path(), words);
    onWindows.listing = readIfThere(windowsDir, output);
    expectSameRun(posix, onWindows, output);
    EXPECT_EQ(posix.result.exitStatus, 1) << posix.result.errors;
    // KEEP.TXT goes with keep.tar.gz, the first archive of its name; keep.zip is alone.
    EXPECT_EQ(posix.result.errors,
              "wadroll: " + folder + "/empty.zip: no description file inside\n" +
                  "wadroll: " + folder + "/keep.zip: no description file inside\n");
    EXPECT_NE(posix.listing.find("E2M1"), std::string::npos) << posix.listing;
    EXPECT_NE(posix.listing.find("MAP01"), std::string::npos) << posix.listing;
  }
}

// Under /UTF8 a list line's path shows as the name it opened: on Windows the bytes of the OEM
// code page (0x82 is e acute in code page 437), on POSIX here UTF-8. Its link names the file as
// the disk spells it, whatever the letter case in the list. Both runs list the same files, one
// after the other, so that the pages differ only by Windows' drive letter in the links.
TEST_F(WindowsParity, AListNameUnderUtf8ShowsAndLinksTheFileItOpened) {
  TempDir dir;
  dir.write("Wads/CAF\xC3\xA9.TXT", testing::kCastleKeep);
  dir.write("Wads/Keep.Txt", testing::kCastleKeep);
  dir.write("POSIX.LST", "wads\\Caf\xC3\xA9.txt\r\nWADS\\KEEP.TXT\r\n");
  dir.write("WINDOWS.LST", "wads\\Caf\x82.txt\r\nWADS\\KEEP.TXT\r\n");
  for (const char* output : {"OUT.TXT", "OUT.HTM"}) {
    ProgramRun posix{testing::runWadrollIn(dir.path(), {"POSIX.LST", output, "/UTF8"}), {}};
    posix.listing = readIfThere(dir, output);
    std::filesystem::remove(dir.at(output));
    ProgramRun onWindows = inWindows(dir.path(), {"WINDOWS.LST", output, "/UTF8"});
    onWindows.listing = readIfThere(dir, output);
    std::filesystem::remove(dir.at(output));
    for (std::size_t at = onWindows.listing.find("file:///Z:/"); at != std::string::npos;
         at = onWindows.listing.find("file:///Z:/", at)) {
      onWindows.listing.erase(at + 8, 3);
    }
    expectSameRun(posix, onWindows, output);
  }
}

// Windows drops the dots that end a file's name: the listing is written under the name without
// them, and its form is the one that name chooses, as the POSIX build's for that name.
TEST_F(WindowsParity, ANameEndingInDotsListsAsTheNameWindowsWrites) {
  const std::pair<std::string, std::string> names[] = {
      {"OUT.HTM.", "OUT.HTM"},
      {"list.html...", "list.html"},
      {"Out.Txt.", "Out.Txt"},
  };
  for (const auto& [typed, written] : names) {
    TempDir posixDir;
    TempDir windowsDir;
    for (TempDir* dir : {&posixDir, &windowsDir}) {
      dir->write("WADS.LST", "KEEP.TXT\r\n");
      dir->write("KEEP.TXT", testing::kCastleKeep);
    }
    ProgramRun posix{testing::runWadrollIn(posixDir.path(), {"WADS.LST", written}), {}};
    posix.listing = readIfThere(posixDir, written);
    ProgramRun onWindows = inWindows(windowsDir.path(), {"WADS.LST", typed});
    onWindows.listing = readIfThere(windowsDir, written);
    expectSameRun(posix, onWindows, typed);
    EXPECT_FALSE(windowsDir.exists(typed)) << typed;
  }
}

// The console as the output, in a run that has none (standard streams on pipes), is a device that
// cannot be written: the POSIX build's is its terminal, /dev/tty, in a session without one.
TEST_F(WindowsParity, AConsoleThatIsNotThereFailsAsTheTerminalDoesOnPosix) {
  TempDir dir;
  dir.write("WADS.LST", "KEEP.TXT\r\n");
  dir.write("KEEP.TXT", testing::kCastleKeep);
  ProcessOptions withoutTerminal;
  withoutTerminal.workingDirectory = dir.path();
  ProgramRun posix{
      runProcess({"/usr/bin/setsid", "-w", testing::wadrollBinary(), "WADS.LST", "/dev/tty"},
                 withoutTerminal),
      "(none)"};
  ASSERT_EQ(posix.result.exitStatus, 68) << posix.result.output << posix.result.errors;
  for (const char* name : {"CON", "con", "CONOUT$"}) {
    ProgramRun onWindows = inWindows(dir.path(), {"WADS.LST", name});
    onWindows.listing = "(none)";
    ProgramRun expected = posix;
    expected.result.errors.replace(expected.result.errors.find("/dev/tty"), 8, name);
    expectSameRun(expected, onWindows, name);
  }
}

// A listing that outgrows a small tmpfs: mounted by the test, and shown to Wine as drive W:
// through the prefix's dosdevices link.
TEST_F(WindowsParity, ADiskThatFillsUpEndsBothTheSame) {
  TempDir mountPoint;
  const ProcessResult mounted =
      runProcess({"/bin/mount", "-t", "tmpfs", "-o", "size=32k", "tmpfs", mountPoint.path()});
  if (mounted.exitStatus != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << mounted.errors;
  }
  const fs::path drive = fs::absolute(windows.prefix) / "dosdevices" / "w:";
  std::error_code ignored;
  fs::remove(drive, ignored);
  fs::create_directory_symlink(mountPoint.path(), drive);

  TempDir dir;
  std::string list;
  for (int entry = 0; entry < 400; ++entry) {
    list += "KEEP.TXT\r\n";
  }
  dir.write("WADS.LST", list);
  dir.write("KEEP.TXT", testing::kCastleKeep);
  ProgramRun posix{testing::runWadrollIn(dir.path(), {"WADS.LST", mountPoint.path() + "/LIST.TXT"}),
                   {}};
  posix.listing = testing::fileBytes(mountPoint.path() + "/LIST.TXT");
  fs::remove(mountPoint.path() + "/LIST.TXT", ignored);
  ProgramRun onWindows = inWindows(dir.path(), {"WADS.LST", "W:\\LIST.TXT"});
  onWindows.listing = testing::fileBytes(mountPoint.path() + "/LIST.TXT");

  fs::remove(drive, ignored);
  runProcess({"/bin/umount", mountPoint.path()});
  EXPECT_EQ(posix.result.exitStatus, 61);
  // The note on standard error names the output file as each system spells it.
  const std::string posixName = mountPoint.path() + "/LIST.TXT";
  if (const auto at = posix.result.errors.find(posixName); at != std::string::npos) {
    posix.result.errors.replace(at, posixName.size(), "W:\\LIST.TXT");
  }
  expectSameRun(posix, onWindows, "disk full");
}

}  // namespace
}  // namespace wadroll
