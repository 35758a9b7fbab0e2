/*
 * Runs RealCollectionFiles against real files and compares most outcomes as short strings, so that
 * one table can hold successes and failures alike. The fixture makes the working folder before
 * each test, and its helpers take names relative to it. Where a test needs another program or a
 * live run, it holds a second handle on the file with chosen sharing rights. Tests of replacing
 * also list the folder afterwards, because a leftover temporary file is as much a failure as wrong
 * contents.
 */
#include "windows/collection_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "windows/wide_text.h"

namespace wadroll {
namespace {

using testing::TempDir;
using testing::visible;

// There is no default label, so a compiler can point out an enumerator that is missing here; "?"
// is left for values outside the list.
std::string nameOf(ReadProblem problem) {
  switch (problem) {
    case ReadProblem::None:
      return "None";
    case ReadProblem::NotFound:
      return "NotFound";
    case ReadProblem::NotAllowed:
      return "NotAllowed";
    case ReadProblem::IsFolder:
      return "IsFolder";
    case ReadProblem::NotAFile:
      return "NotAFile";
    case ReadProblem::TooLarge:
      return "TooLarge";
    case ReadProblem::Other:
      return "Other";
  }
  return "?";
}

// The number after "of" is the reported file size, not the count of bytes read: the last two bytes
// of a ten-byte file give "read "89" of 10". A file over the bound still tells its size, while the
// other failures tested here give 0.
std::string shown(const WholeFile& whole) {
  if (whole.problem == ReadProblem::None) {
    return "read \"" + visible(whole.bytes) + "\" of " + std::to_string(whole.size);
  }
  return nameOf(whole.problem) + " of " + std::to_string(whole.size);
}

// A handle of another program on the file, kept open for the test.
struct OtherOpening {
  // Stays INVALID_HANDLE_VALUE when the opening fails, so a test asserts on it before relying on
  // the conflict it should cause.
  HANDLE handle = INVALID_HANDLE_VALUE;
  // `sharing` is what this handle leaves to others: 0 keeps them from reading, writing and
  // deleting, and FILE_SHARE_READ lets them read only.
  OtherOpening(const std::string& utf8, DWORD access, DWORD sharing) {
    handle = CreateFileW(wideFromUtf8(utf8).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  ~OtherOpening() {
    if (handle != INVALID_HANDLE_VALUE) {
      CloseHandle(handle);
    }
  }
  // A copy would close the same handle a second time.
  OtherOpening(const OtherOpening&) = delete;
  OtherOpening& operator=(const OtherOpening&) = delete;
};

// The names in `folder` (UTF-8), sorted.
std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(wideFromUtf8(folder))) {
    names.push_back(utf8FromWide(entry.path().filename().wstring()));
  }
  // The iterator promises no order. Sorted, the temporaries come first, since "." sorts before
  // letters.
  std::sort(names.begin(), names.end());
  return names;
}

// Turns the outcome into text. Only OutputFailure is caught, so an exception of another type still
// fails the test.
std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const OutputFailure& failure) {
    return failure.what();
  }
  return "no failure";
}

// The tests work in a folder whose name holds a blank and letters of no one code page, as a
// collection's folder may: everything goes through UTF-16.
class WindowsCollectionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.path() + "\\My Wads \xc3\x96\xd0\x96";
    std::filesystem::create_directories(wideFromUtf8(root));
  }
  std::string at(const std::string& name) const { return root + "\\" + name; }
  // Binary mode keeps line ends as given, so "Keep\r\n" is 6 bytes on disk. The path goes in as
  // UTF-16 because a narrow one would be read in the system's code page.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(std::filesystem::path(wideFromUtf8(at(name))), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << name;
  }
  // A failed read returns its description in place of the contents, so a comparison shows why it
  // failed. The bound of 1 MiB leaves room for the largest file written here, a little over 200
  // KiB.
  std::string read(const std::string& name) {
    const WholeFile whole = files.readWhole(at(name), 1 << 20);
    return whole.problem == ReadProblem::None ? whole.bytes : shown(whole);
  }

  TempDir dir;
  std::string root;
  RealCollectionFiles files;
};

TEST_F(WindowsCollectionFiles, ReadsFilesOnADiskAndRefusesTheRestUnread) {
  write("keep.txt", "Keep\r\n");
  write("ten.txt", "0123456789");
  write("eleven.txt", "0123456789A");
  write("shut.txt", "x");
  std::filesystem::create_directories(wideFromUtf8(at("folder.txt")));
  // Sharing nothing makes even an opening for reading fail with a sharing violation, which counts
  // as NotAllowed.
  const OtherOpening unshared(at("shut.txt"), GENERIC_READ, 0);
  ASSERT_NE(unshared.handle, INVALID_HANDLE_VALUE);
  // All are read with a bound of 10: ten bytes just fit, and eleven are refused by the file's size
  // before a byte is read. NUL does open, but its handle is not of a disk file.
  const std::pair<std::string, std::string> cases[] = {
      {at("keep.txt"), "read \"Keep\\r\\n\" of 6"},
      {root + "/ten.txt", "read \"0123456789\" of 10"},
      {at("eleven.txt"), "TooLarge of 11"},
      {at("missing.txt"), "NotFound of 0"},
      {at("nodir\\keep.txt"), "NotFound of 0"},
      {at("folder.txt"), "IsFolder of 0"},
      {at("shut.txt"), "NotAllowed of 0"},
      {"NUL", "NotAFile of 0"},
  };
  for (const auto& [path, outcome] : cases) {
    EXPECT_EQ(shown(files.readWhole(path, 10)), outcome) << path;
  }
  EXPECT_EQ(files.readWhole(at("missing.txt"), 10).reason, "No such file or directory");
}

TEST_F(WindowsCollectionFiles, ReadsAPartOfAFileOnADiskWhateverItsSize) {
  write("ten.wad", "0123456789");
  std::filesystem::create_directories(wideFromUtf8(at("folder.wad")));
  struct Case {
    std::string path;
    std::uint64_t offset;
    std::size_t count;
    std::string outcome;
  };
  // A part is clipped to what the file holds: 16 bytes from offset 8 of 10 become min(16, 10 - 8)
  // = 2. Offsets of 10 and UINT64_MAX return empty before that subtraction, which would wrap
  // around for the larger one. The whole size is reported in each case.
  const Case cases[] = {
      {at("ten.wad"), 0, 4, "read \"0123\" of 10"},
      {at("ten.wad"), 6, 4, "read \"6789\" of 10"},
      {at("ten.wad"), 8, 16, "read \"89\" of 10"},
      {at("ten.wad"), 10, 4, "read \"\" of 10"},
      {at("ten.wad"), UINT64_MAX, 4, "read \"\" of 10"},
      {at("missing.wad"), 0, 4, "NotFound of 0"},
      {at("folder.wad"), 0, 4, "IsFolder of 0"},
      {"NUL", 0, 4, "NotAFile of 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(files.readPart(c.path, c.offset, c.count)), c.outcome)
        << c.path << " from " << c.offset;
  }
}

TEST_F(WindowsCollectionFiles, LeavesTheOldFileAloneUntilTheNewOneIsCommitted) {
  write("list.txt", "old listing\n");
  const std::string big(200 * 1024, 'b');
  {
    // The block bounds the replacement's life: its destructor deletes the temporary file unless
    // the commit went through.
    const auto replacement = files.beginReplacing(at("list.txt"));
    replacement->write("first ");
    replacement->write(big);
    replacement->write(" last\n");
    EXPECT_EQ(read("list.txt"), "old listing\n");
    const std::vector<std::string> during = entriesOf(root);
    // The old file and the temporary one beside it, which must share its folder for the final move
    // to be a plain rename.
    ASSERT_EQ(during.size(), 2U);
    EXPECT_TRUE(during[0].starts_with(".list.txt.") && during[0].ends_with(kReplacementSuffix))
        << during[0];
    replacement->commit();
  }
  // Compared inside EXPECT_TRUE, so that a mismatch does not print 200 KiB of text.
  EXPECT_TRUE(read("list.txt") == "first " + big + " last\n");
  EXPECT_EQ(entriesOf(root), std::vector<std::string>{"list.txt"});

  // Abandoned: the old file as it was, and nothing beside it.
  files.beginReplacing(at("list.txt"))->write("new listing\n");
  // The returned object dies at the end of the statement, uncommitted, and takes its temporary
  // file with it; "new.txt" itself is never created.
  files.beginReplacing(at("new.txt"))->write("new listing\n");
  EXPECT_EQ(entriesOf(root), std::vector<std::string>{"list.txt"});
}

TEST_F(WindowsCollectionFiles, RefusesAnOutputThatCannotBeginWithTheSystemsWords) {
  std::filesystem::create_directories(wideFromUtf8(at("folder")));
  // The missing folder is noticed when the temporary file cannot be created in it. "folder" is
  // refused by its attributes, but "folder\" already because no name follows the last slash.
  const std::pair<std::string, std::string> cases[] = {
      {at("nodir\\list.txt"), "No such file or directory"},
      {at("folder"), "Is a directory"},
      {at("folder\\"), "Is a directory"},
      {"NUL", "Not a regular file"},
  };
  for (const auto& [path, words] : cases) {
    // A plain reference for the lambda to capture, as not every compiler lets it capture a
    // structured binding.
    const std::string& output = path;
    EXPECT_EQ(failureOf([&] { files.beginReplacing(output); }), words) << path;
  }
  EXPECT_EQ(entriesOf(root), std::vector<std::string>{"folder"});
}

// A run that was killed left its temporary file open nowhere, and the next run into the same
// output deletes it; a live run's is open without leave to delete it and stays, as does
// another output's.
TEST_F(WindowsCollectionFiles, RemovesOnlyTheTemporariesOfRunsThatAreGone) {
  // "Killed" and "LiveRn" have six letters where "notours" has seven, and the test expects that
  // last one to be left alone. The file of ".other.txt" does not begin with this output's prefix.
  write("list.txt", "old listing\n");
  write(".list.txt.Killed.wadroll-part", "half a listing");
  write(".other.txt.AbCdEf.wadroll-part", "another output's");
  write(".list.txt.notours.wadroll-part", "not a name this program makes");
  write(".list.txt.LiveRn.wadroll-part", "a live run's");
  {
    // The same access and sharing as beginReplacing uses for its own temporary file. Without
    // FILE_SHARE_DELETE the deletion fails, and the clean-up passes on to the next name.
    const OtherOpening live(at(".list.txt.LiveRn.wadroll-part"), GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_NE(live.handle, INVALID_HANDLE_VALUE);
    const auto replacement = files.beginReplacing(at("list.txt"));
    // A second run meanwhile leaves this one's temporary alone as well.
    RealCollectionFiles().beginReplacing(at("list.txt"));
    replacement->write("whole listing\n");
    // Also proves that the second run spared this temporary file: had it been deleted, the move
    // would fail and commit would throw.
    replacement->commit();
  }
  EXPECT_EQ(read("list.txt"), "whole listing\n");
  EXPECT_EQ(entriesOf(root), (std::vector<std::string>{
                                 ".list.txt.LiveRn.wadroll-part", ".list.txt.notours.wadroll-part",
                                 ".other.txt.AbCdEf.wadroll-part", "list.txt"}));
}

// An entry's status as the walk reads it: its kind, or why it has none.
std::string shown(const EntryStatus& status) {
  // Indexed by the numeric value of EntryKind, so the order must follow the enumeration; a new
  // kind needs its word here, or the lookup goes wrong.
  static const char* const kinds[] = {"missing", "file", "folder", "other"};
  std::string text = kinds[static_cast<int>(status.kind)];
  if (status.problem != ReadProblem::None) {
    text += ": " + nameOf(status.problem) + " (" + status.reason + ")";
  }
  return text;
}

TEST_F(WindowsCollectionFiles, TellsEntriesKindsAndIdentities) {
  write("keep.txt", "Keep\r\n");
  std::filesystem::create_directories(wideFromUtf8(at("maps")));
  write("maps\\e1.txt", "");
  const std::pair<std::string, std::string> cases[] = {
      {at("keep.txt"), "file"},
      {root + "/maps", "folder"},
      {at("maps\\"), "folder"},
      {at("missing.txt"), "missing: NotFound (No such file or directory)"},
      {"NUL", "other"},
  };
  for (const auto& [path, status] : cases) {
    EXPECT_EQ(shown(files.status(path)), status) << path;
  }
  const EntryStatus keep = files.status(at("keep.txt"));
  EXPECT_EQ(keep.size, 6U);
  // Checks unit and epoch together: a time left in ticks of 100 ns since 1970 would be near
  // 1.7e16, far below this bound of 1.6e18.
  EXPECT_GT(keep.modified, std::int64_t{1'600'000'000} * 1'000'000'000);  // after 2020
  // The same file under two spellings is one; another file is another.
  EXPECT_EQ(files.status(root + "/maps/../keep.txt").identity, keep.identity);
  EXPECT_FALSE(files.status(at("maps\\e1.txt")).identity == keep.identity);

  std::vector<std::string> listed;
  const FolderListing listing = files.listFolder(root, [&listed](const FolderEntry& entry) {
    // Only the kind is filled in, so the text has no problem part.
    listed.push_back(std::string(entry.name) + " " + shown(EntryStatus{entry.kind}));
  });
  std::sort(listed.begin(), listed.end());
  EXPECT_TRUE(listing.opened);
  // "e1.txt" is absent because a listing does not descend into subfolders.
  EXPECT_EQ(listed, (std::vector<std::string>{"keep.txt file", "maps folder"}));
  EXPECT_FALSE(files.listFolder(at("missing"), [](const FolderEntry&) {}).opened);
}

TEST_F(WindowsCollectionFiles, OpensOnlyFilesOnADiskForReading) {
  write("keep.zip", "0123456789");
  for (const std::string& path : {std::string("NUL"), root, at("missing.zip")}) {
    EXPECT_EQ(files.openForReading(path).file, nullptr) << path;
  }
  const OpenedForReading opened = files.openForReading(at("keep.zip"));
  ASSERT_NE(opened.file, nullptr);
  EXPECT_EQ(opened.file->status().size, 10U);
  char buffer[8] = {};
  // Asks for 8 bytes where only 4 remain. The first read gets those 4, the next one starts at the
  // end of the file and stops the loop, and a short count is not an error.
  const PartRead part = opened.file->readAt(6, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, part.count), "6789");
}

TEST_F(WindowsCollectionFiles, MakesAPathAbsoluteByItsNames) {
  std::string here = utf8FromWide(std::filesystem::current_path().wstring());
  std::replace(here.begin(), here.end(), '\\', '/');
  EXPECT_EQ(files.absolutePath("."), here);
  // Neither "a" nor "b" has to exist: the path is worked out from its text alone, and ".." removes
  // the name before it.
  EXPECT_EQ(files.absolutePath("a\\b\\..\\out.htm"), here + "/a/out.htm");
  EXPECT_EQ(files.absolutePath("C:\\wads\\.\\out.htm"), "C:/wads/out.htm");
  // Trailing slashes are dropped only while more than three characters remain, so a drive's root
  // keeps its own.
  EXPECT_EQ(files.absolutePath("C:\\"), "C:/");
}

TEST(WindowsSystemWords, ReadAsThePosixOnesWhereTheyMeanTheSame) {
  EXPECT_EQ(systemWords(ERROR_FILE_NOT_FOUND), "No such file or directory");
  EXPECT_EQ(systemWords(ERROR_PATH_NOT_FOUND), "No such file or directory");
  EXPECT_EQ(systemWords(ERROR_ACCESS_DENIED), "Permission denied");
  EXPECT_EQ(systemWords(ERROR_DISK_FULL), "No space left on device");
  // The rest in the system's own words, without the line end it puts after them.
  const std::string sharing = systemWords(ERROR_SHARING_VIOLATION);
  // The wording depends on the system's language, so only its presence and the missing line end
  // are checked.
  EXPECT_FALSE(sharing.empty());
  EXPECT_EQ(sharing.find_first_of("\r\n"), std::string::npos) << sharing;
}

}  // namespace
}  // namespace wadroll
