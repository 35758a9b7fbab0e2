/*
 * Runs RealCollectionFiles against real files, links, pipes and folders in temporary directories
 * and compares the outcomes as short texts. Small helpers turn read results, entry statuses and
 * thrown output failures into those texts, so one string holds the kind of problem, the system's
 * words and often the size. Calls that might stall, or that need another user or a process-wide
 * limit, run in a forked child which sends its text back through a pipe. The replacement tests
 * share a fixture with a fixed umask and follow the order begin, write, commit. They then list the
 * folder, because a temporary file left behind would show there and nowhere else.
 */
#include "posix/collection_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::fileBytes;
using testing::TempDir;
using testing::visible;

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when one is added. A value outside the enumeration falls through to "?".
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

// The problem, the system's words and the size, or the bytes read.
std::string shown(const WholeFile& whole) {
  // The size is shown on failure as well, since a file over the limit is refused with its real
  // size: eleven bytes against a limit of ten give "TooLarge (File too large) of 11".
  if (whole.problem == ReadProblem::None) {
    return "read \"" + visible(whole.bytes) + "\" of " + std::to_string(whole.size);
  }
  return nameOf(whole.problem) + " (" + whole.reason + ") of " + std::to_string(whole.size);
}

// Runs `body` in a child process, as the user nobody when asked, and gives what it returned;
// "blocked" when it has not ended within a few seconds, which a read of a pipe or a device
// would do if it waited for data.
std::string inChild(const std::function<std::string()>& body, bool asNobody = false) {
  // The report travels from channel[1] in the child to channel[0] in the parent. A child that
  // crashes before writing gives an empty report, which matches no outcome expected in these
  // tests.
  int channel[2];
  if (pipe(channel) != 0) {
    return "no pipe";
  }
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // The user is changed before the body runs, so every file call in the body meets the
    // permission checks of nobody. If the change fails the body is not run at all, since root
    // would pass those checks.
    const std::string report =
        asNobody && !testing::becomeNobody() ? "cannot become nobody" : body();
    const ssize_t ignored = write(channel[1], report.data(), report.size());
    static_cast<void>(ignored);
    // _exit ends the child here without running exit handlers or flushing stdio buffers copied
    // from the parent. Returning instead would carry a second copy of the test program on through
    // the remaining tests.
    _exit(0);
  }
  // The parent must drop its own write end: read reports the end of the pipe only when no process
  // holds one open, so the loop below would otherwise wait until its time ran out.
  close(channel[1]);
  std::string report;
  pollfd ready{channel[0], POLLIN, 0};
  for (;;) {
    // The 5000 milliseconds count for one wait, not for the whole run, and start again after each
    // piece received. A timeout or a failed poll kills the child, so that the waitpid below cannot
    // hang on it.
    if (poll(&ready, 1, 5000) <= 0) {
      kill(child, SIGKILL);
      report = "blocked";
      break;
    }
    char buffer[256];
    const ssize_t count = read(channel[0], buffer, sizeof buffer);
    // Zero is the end of the pipe, reached once the child has exited; a negative count is an
    // error. Both end the report with what has arrived so far.
    if (count <= 0) {
      break;
    }
    report.append(buffer, static_cast<std::size_t>(count));
  }
  close(channel[0]);
  int status = 0;
  // Reaps the child on both ways out of the loop, so no zombie stays behind. Its exit status is
  // not looked at; the report alone decides the test.
  waitpid(child, &status, 0);
  return report;
}

// The names in `folder`, sorted.
std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Looks at the two ends of the name and not at the part between them. For "list.txt" it accepts
// ".list.txt.AbCdEf.wadroll-part", but also ".list.txt.notours.wadroll-part", which a caller has
// to rule out itself.
bool isTemporaryName(const std::string& name, const std::string& of) {
  return name.starts_with(temporaryPrefix(of)) && name.ends_with(kReplacementSuffix);
}

// Catches OutputFailure alone; another exception type passes through to the test framework. "no
// failure" is a text of its own, so an action that wrongly succeeds cannot match expected system
// words.
std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const OutputFailure& failure) {
    return failure.what();
  }
  return "no failure";
}

// The limit passed below is 10 bytes, and the files sit on both sides of it: ten.txt is read
// whole, eleven.txt is refused. The paths with a missing folder or a file used as a folder both
// count as NotFound, though the system's words differ.
TEST(CollectionFilesRead, ReadsRegularFilesAndRefusesTheRestAtOnce) {
  TempDir dir;
  dir.write("keep.txt", "Keep\r\n");
  dir.write("empty.txt", "");
  dir.write("ten.txt", "0123456789");
  dir.write("eleven.txt", "0123456789A");
  dir.write("folder.txt/inside.txt", "x");
  // A relative target is resolved from the folder that holds the link, so this leads to keep.txt
  // in the same directory wherever the test runs.
  ASSERT_EQ(symlink("keep.txt", dir.at("linked.txt").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.at("fifo.txt").c_str(), 0644), 0);
  const std::pair<std::string, std::string> cases[] = {
      {dir.at("keep.txt"), "read \"Keep\\r\\n\" of 6"},
      {dir.at("empty.txt"), "read \"\" of 0"},
      {dir.at("ten.txt"), "read \"0123456789\" of 10"},
      {dir.at("linked.txt"), "read \"Keep\\r\\n\" of 6"},
      {dir.at("eleven.txt"), "TooLarge (File too large) of 11"},
      {dir.at("missing.txt"), "NotFound (No such file or directory) of 0"},
      {dir.at("nodir/keep.txt"), "NotFound (No such file or directory) of 0"},
      {dir.at("keep.txt/x"), "NotFound (Not a directory) of 0"},
      {dir.at("folder.txt"), "IsFolder (Is a directory) of 0"},
      // Neither has an end to read to; a read that tried would never return.
      {dir.at("fifo.txt"), "NotAFile (Not a regular file) of 0"},
      {"/dev/zero", "NotAFile (Not a regular file) of 0"},
  };
  for (const auto& [path, outcome] : cases) {
    // Some compilers do not let a lambda capture a structured binding, so the lambda takes this
    // plain reference instead.
    const std::string& named = path;
    // One child per path: a read that waits for data turns into the outcome "blocked" for that
    // path, and the other paths are still tried.
    EXPECT_EQ(inChild([&named] { return shown(RealCollectionFiles().readWhole(named, 10)); }),
              outcome)
        << path;
  }
}

// The size reported is that of the whole file, not of the part. Reading 16 bytes from offset 8 of
// ten gives the two that exist, and an offset at or past the end gives no bytes but no problem
// either. With UINT64_MAX, offset plus count would wrap round to 3, so the end must not be found
// by a plain sum.
TEST(CollectionFilesRead, ReadsAPartOfARegularFileWhateverItsSize) {
  TempDir dir;
  dir.write("ten.wad", "0123456789");
  dir.write("folder.wad/inside.txt", "x");
  ASSERT_EQ(mkfifo(dir.at("fifo.wad").c_str(), 0644), 0);
  struct Case {
    std::string path;
    std::uint64_t offset;
    std::size_t count;
    std::string outcome;
  };
  const Case cases[] = {
      {dir.at("ten.wad"), 0, 4, "read \"0123\" of 10"},
      {dir.at("ten.wad"), 6, 4, "read \"6789\" of 10"},
      {dir.at("ten.wad"), 8, 16, "read \"89\" of 10"},
      {dir.at("ten.wad"), 10, 4, "read \"\" of 10"},
      {dir.at("ten.wad"), UINT64_MAX, 4, "read \"\" of 10"},
      {dir.at("missing.wad"), 0, 4, "NotFound (No such file or directory) of 0"},
      {dir.at("folder.wad"), 0, 4, "IsFolder (Is a directory) of 0"},
      {dir.at("fifo.wad"), 0, 4, "NotAFile (Not a regular file) of 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inChild([&c] { return shown(RealCollectionFiles().readPart(c.path, c.offset, c.count)); }),
              c.outcome)
        << c.path << " from " << c.offset;
  }
}

TEST(CollectionFilesRead, RefusesAFileTheUserMayNotRead) {
  // Root reads files whatever their mode, so the refusal can be seen only as an ordinary user. A
  // run as root therefore moves to nobody inside the child, and skips the test where that is
  // impossible.
  if (geteuid() == 0 && !testing::canRunAsNobody()) {
    GTEST_SKIP() << "runs as root and cannot drop to the user nobody, who mode 000 would stop";
  }
  TempDir dir;
  dir.write("secret.txt", "x");
  ASSERT_EQ(chmod(dir.at("secret.txt").c_str(), 0), 0);
  const std::string path = dir.at("secret.txt");
  EXPECT_EQ(inChild([&path] { return shown(RealCollectionFiles().readWhole(path, 100)); },
                    geteuid() == 0),
            "NotAllowed (Permission denied) of 0");
}

// An entry's status as the walk reads it: its kind, whether it is a link, or why it has none.
std::string shown(const EntryStatus& status) {
  // Indexed by the numeric value of the kind, so the words must stay in the order of the
  // enumerators; a new kind needs its word here, or the lookup reads past the array.
  static const char* const kinds[] = {"missing", "file", "folder", "other"};
  std::string text = kinds[static_cast<int>(status.kind)];
  if (status.link) {
    text += " link";
  }
  if (status.problem != ReadProblem::None) {
    text += ": " + nameOf(status.problem) + " (" + status.reason + ")";
  }
  return text;
}

// Each entry of the folder, sorted, as the listing tells it without a look at the entry.
std::vector<std::string> listed(CollectionFiles& files, const std::string& folder) {
  std::vector<std::string> entries;
  const FolderListing listing = files.listFolder(folder, [&entries](const FolderEntry& entry) {
    // The listing's kind and link flag are put into an EntryStatus with no size, time, identity or
    // problem, so that listings and statuses share one wording.
    entries.push_back(std::string(entry.name) + " " +
                      shown(EntryStatus{entry.kind, entry.link, 0, 0, {}, ReadProblem::None, {}}));
  });
  if (!listing.opened) {
    // A folder that cannot be opened gives one line with the reason, which keeps it apart from an
    // empty folder, whose result has no lines.
    entries.push_back("not listed: " + listing.reason);
  }
  // The system lists a folder in no promised order, so the lines are sorted before they are
  // compared.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// The same links are seen in two ways. The listing does not follow them, so each is a "missing
// link" there even when its target exists; status follows them and tells the target's kind, or why
// it cannot be reached.
TEST(CollectionFilesEntries, TellKindsLinksAndIdentitiesAsTheSystemDoes) {
  const TempDir dir;
  dir.write("maps/keep.txt", "Title: Keep\n");
  ASSERT_EQ(mkfifo(dir.at("maps/fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("keep.txt", dir.at("maps/alias.txt").c_str()), 0);
  ASSERT_EQ(symlink("..", dir.at("maps/up").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", dir.at("maps/gone").c_str()), 0);
  // This link names itself, so following it never ends and the system gives up with its own error.
  // That is reported as Other, not NotFound, because the entry does not simply lead to nothing.
  ASSERT_EQ(symlink("self", dir.at("maps/self").c_str()), 0);
  RealCollectionFiles files;
  EXPECT_EQ(listed(files, dir.at("maps")),
            (std::vector<std::string>{"alias.txt missing link", "fifo other", "gone missing link",
                                      "keep.txt file", "self missing link", "up missing link"}));
  const struct {
    const char* name;
    const char* status;
  } cases[] = {
      {"maps/keep.txt", "file"},
      {"maps/fifo", "other"},
      {"maps/alias.txt", "file link"},
      {"maps/up", "folder link"},
      {"maps/gone", "missing link: NotFound (No such file or directory)"},
      {"maps/self", "missing link: Other (Too many levels of symbolic links)"},
      {"maps/none", "missing: NotFound (No such file or directory)"},
      {"maps/keep.txt/x", "missing: NotFound (Not a directory)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shown(files.status(dir.at(c.name))), c.status);
  }
  const EntryStatus keep = files.status(dir.at("maps/keep.txt"));
  EXPECT_EQ(keep.size, 12U);
  struct stat named {};
  ASSERT_EQ(stat(dir.at("maps/keep.txt").c_str(), &named), 0);
  // The time is in nanoseconds since the epoch: 2 seconds and 5 nanoseconds give 2000000005.
  // Widening the seconds to 64 bits first keeps the product from overflowing where time_t is
  // narrower.
  EXPECT_EQ(keep.modified, std::int64_t{named.st_mtim.tv_sec} * 1'000'000'000 + named.st_mtim.tv_nsec);
  // A link leads to what it names: a folder reached by a link is the folder it leads to.
  EXPECT_EQ(files.status(dir.at("maps/alias.txt")).identity, keep.identity);
  // The link's target ".." is resolved from maps, which makes it the temporary directory itself.
  // Equal identities under two paths are what lets a walker notice that it has come back to a
  // folder.
  EXPECT_EQ(files.status(dir.at("maps/up")).identity, files.status(dir.path()).identity);
  EXPECT_FALSE(files.status(dir.at("maps")).identity == keep.identity);
  EXPECT_EQ(listed(files, dir.at("maps/none")),
            std::vector<std::string>{"not listed: No such file or directory"});
}

// Only a regular file is opened, and one opened is read from anywhere in it.
TEST(CollectionFilesEntries, OpensOnlyRegularFilesForReading) {
  const TempDir dir;
  dir.write("keep.zip", "0123456789");
  ASSERT_EQ(mkfifo(dir.at("fifo.zip").c_str(), 0600), 0);
  const std::string keep = dir.at("keep.zip");
  const std::string fifo = dir.at("fifo.zip");
  const std::string folder = dir.path();
  // All four paths share one child, so a stall on the pipe turns the whole report into "blocked".
  // The refusals are gathered first, then the size and the bytes of the file that opens.
  EXPECT_EQ(inChild([&] {
              RealCollectionFiles files;
              std::string report;
              for (const std::string& path : {fifo, folder, keep + ".none"}) {
                const OpenedForReading opened = files.openForReading(path);
                report += (opened.file ? "opened" : nameOf(opened.problem)) + "; ";
              }
              const OpenedForReading opened = files.openForReading(keep);
              char buffer[8] = {};
              // Eight bytes are asked for at offset 6 of a ten-byte file, so four arrive. The text
              // is built from part.count, since the rest of the buffer holds zeros.
              const PartRead part = opened.file->readAt(6, buffer, sizeof buffer);
              return report + std::to_string(opened.file->status().size) + " " +
                     std::string(buffer, part.count);
            }),
            "NotAFile; IsFolder; NotFound; 10 6789");
}

TEST(CollectionFilesEntries, TellsWhyAFolderCannotBeListed) {
  if (geteuid() == 0 && !testing::canRunAsNobody()) {
    GTEST_SKIP() << "runs as root and cannot drop to the user nobody, whom mode 000 would stop";
  }
  const TempDir dir;
  dir.write("locked/x.txt", "");
  ASSERT_EQ(chmod(dir.at("locked").c_str(), 0), 0);
  const std::string locked = dir.at("locked");
  const std::string report = inChild(
      [&locked] {
        RealCollectionFiles files;
        const FolderListing listing = files.listFolder(locked, [](const FolderEntry&) {});
        return std::string(listing.opened ? "listed" : "not listed") + ": " +
               nameOf(listing.problem) + " (" + listing.reason + ")";
      },
      geteuid() == 0);
  // Without read and search permission an ordinary owner could not empty the folder, so its mode
  // is given back before the temporary directory goes away.
  chmod(locked.c_str(), 0700);
  EXPECT_EQ(report, "not listed: NotAllowed (Permission denied)");
}

// The path is worked out from its text: in "./a//b/../out.htm" the dot and the doubled slash drop
// out and ".." takes b away, leaving a/out.htm under the current folder. Neither a nor b exists,
// and ".." at the root stays at the root.
TEST(CollectionFilesEntries, MakesAPathAbsoluteByItsNames) {
  RealCollectionFiles files;
  const std::string here = std::filesystem::current_path().string();
  const struct {
    std::string path;
    std::string absolute;
  } cases[] = {
      {".", here},
      {"out.htm", here + "/out.htm"},
      {"./a//b/../out.htm", here + "/a/out.htm"},
      {"/wads/./x/../out.htm", "/wads/out.htm"},
      {"/..", "/"},
      {"/", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(files.absolutePath(c.path), c.absolute);
  }
}

// The umask belongs to the whole process and decides the mode of new files, so it is fixed at 022
// for each test and put back afterwards. A file created with 0666 then comes out as 0644, whatever
// the user's own setting.
class CollectionFilesReplace : public ::testing::Test {
 protected:
  void SetUp() override { previousMask_ = umask(022); }
  void TearDown() override { umask(previousMask_); }

  TempDir dir;
  RealCollectionFiles files;

 private:
  mode_t previousMask_ = 0;
};

TEST_F(CollectionFilesReplace, LeavesTheOldFileAloneUntilTheNewOneIsCommitted) {
  dir.write("out/list.txt", "old listing\n");
  const std::string big(200 * 1024, 'b');
  {
    // The inner block ends the replacement's life before the final checks, so the folder is looked
    // at after its destructor has run as well.
    const auto replacement = files.beginReplacing(dir.at("out/list.txt"));
    replacement->write("first ");
    replacement->write(big);
    replacement->write(" last\n");
    EXPECT_EQ(dir.read("out/list.txt"), "old listing\n");
    const std::vector<std::string> during = entriesOf(dir.at("out"));
    ASSERT_EQ(during.size(), 2U);
    // The names are sorted and a dot comes before letters, so the temporary file is first and the
    // output second.
    EXPECT_EQ(during[1], "list.txt");
    EXPECT_TRUE(isTemporaryName(during[0], "list.txt")) << during[0];
    replacement->commit();
  }
  // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of over 200,000 bytes.
  EXPECT_TRUE(dir.read("out/list.txt") == "first " + big + " last\n");
  EXPECT_EQ(entriesOf(dir.at("out")), std::vector<std::string>{"list.txt"});
  struct stat status {};
  ASSERT_EQ(stat(dir.at("out/list.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644U);
}

TEST_F(CollectionFilesReplace, LeavesNothingBehindWhenAbandoned) {
  dir.write("out/old.txt", "old listing\n");
  // The returned replacement lives to the end of this statement and is destroyed without a commit,
  // which is how an output is abandoned. The next line does the same for an output that does not
  // exist yet.
  files.beginReplacing(dir.at("out/old.txt"))->write("new listing\n");
  files.beginReplacing(dir.at("out/new.txt"))->write("new listing\n");
  EXPECT_EQ(dir.read("out/old.txt"), "old listing\n");
  EXPECT_EQ(entriesOf(dir.at("out")), std::vector<std::string>{"old.txt"});
}

TEST_F(CollectionFilesReplace, RefusesAnOutputThatCannotBeginWithTheSystemsWords) {
  dir.write("file", "x");
  dir.write("folder/inside", "x");
  ASSERT_EQ(mkfifo(dir.at("fifo").c_str(), 0644), 0);
  const std::pair<std::string, std::string> cases[] = {
      {dir.at("nodir/list.txt"), "No such file or directory"},
      {dir.at("file/list.txt"), "Not a directory"},
      {dir.at("folder"), "Is a directory"},
      {dir.at("folder/"), "Is a directory"},
      // Renaming over it would put a file where the pipe was.
      {dir.at("fifo"), "Not a regular file"},
  };
  for (const auto& [path, words] : cases) {
    const std::string& output = path;
    EXPECT_EQ(failureOf([&] { files.beginReplacing(output); }), words) << path;
  }
  // No refused output may leave a temporary file behind, so the directory must hold exactly the
  // three entries made above.
  EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"fifo", "file", "folder"}));
}

TEST_F(CollectionFilesReplace, RefusesAFolderTheUserMayNotWriteTo) {
  if (geteuid() == 0 && !testing::canRunAsNobody()) {
    GTEST_SKIP() << "runs as root and cannot drop to the user nobody, whom mode 0555 would stop";
  }
  dir.write("out/list.txt", "old listing\n");
  // The file itself may be written, so that only the folder refuses.
  ASSERT_EQ(chmod(dir.at("out/list.txt").c_str(), 0666), 0);
  // Mode 0555 still lets the folder be listed and searched, but no entry can be made in it, which
  // is what creating the temporary file needs.
  ASSERT_EQ(chmod(dir.at("out").c_str(), 0555), 0);
  const std::string path = dir.at("out/list.txt");
  EXPECT_EQ(
      inChild([&path] { return failureOf([&] { RealCollectionFiles().beginReplacing(path); }); },
              geteuid() == 0),
      "Permission denied");
  EXPECT_EQ(dir.read("out/list.txt"), "old listing\n");
}

// A file that this user may not write is not replaced, though its folder would let a rename
// do it; nothing is written beside it.
TEST_F(CollectionFilesReplace, RefusesAFileTheUserMayNotWrite) {
  if (geteuid() == 0 && !testing::canRunAsNobody()) {
    GTEST_SKIP() << "runs as root and cannot drop to the user nobody, whom mode 0444 would stop";
  }
  dir.write("out/list.txt", "old listing\n");
  ASSERT_EQ(chmod(dir.at("out/list.txt").c_str(), 0444), 0);
  // The folder is open to everyone, so a temporary file and a rename would both succeed for
  // nobody. The refusal must therefore come from a check of the old file's own mode, also when it
  // is reached through the link.
  ASSERT_EQ(chmod(dir.at("out").c_str(), 0777), 0);
  ASSERT_EQ(symlink("list.txt", dir.at("out/link.txt").c_str()), 0);
  for (const char* name : {"out/list.txt", "out/link.txt"}) {
    const std::string path = dir.at(name);
    EXPECT_EQ(
        inChild([&path] { return failureOf([&] { RealCollectionFiles().beginReplacing(path); }); },
                geteuid() == 0),
        "the file is read-only")
        << name;
  }
  EXPECT_EQ(dir.read("out/list.txt"), "old listing\n");
  EXPECT_EQ(entriesOf(dir.at("out")), (std::vector<std::string>{"link.txt", "list.txt"}));
}

// A symbolic link, or a chain of them, is followed to the file it names, which is replaced
// beside itself; the links stay. A link to nothing yet makes the file it names.
TEST_F(CollectionFilesReplace, ReplacesTheFileALinkNames) {
  dir.write("real/t.txt", "old listing\n");
  ASSERT_EQ(symlink("real/t.txt", dir.at("link.txt").c_str()), 0);
  // This link holds an absolute path and the others relative ones, so the chain covers both ways
  // of resolving a target.
  ASSERT_EQ(symlink(dir.at("link.txt").c_str(), dir.at("chain.txt").c_str()), 0);
  ASSERT_EQ(symlink("real/new.txt", dir.at("ahead.txt").c_str()), 0);
  for (const char* name : {"link.txt", "chain.txt", "ahead.txt"}) {
    SCOPED_TRACE(name);
    const auto replacement = files.beginReplacing(dir.at(name));
    replacement->write(std::string("by ") + name);
    replacement->commit();
    struct stat link {};
    // lstat looks at the link itself, where stat would follow it. A rename over the link's own
    // name would leave a regular file here.
    ASSERT_EQ(lstat(dir.at(name).c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(fileBytes(dir.at(name)), std::string("by ") + name);
  }
  // Both link.txt and chain.txt end at this file, so the second round of the loop has overwritten
  // what the first wrote.
  EXPECT_EQ(dir.read("real/t.txt"), "by chain.txt");
  EXPECT_EQ(dir.read("real/new.txt"), "by ahead.txt");
  EXPECT_EQ(entriesOf(dir.at("real")), (std::vector<std::string>{"new.txt", "t.txt"}));
}

// The new file is no more open than the old one was, and stays its owner's and group's where
// the run may give them (a privileged one here). Another name of the old file, a hard link,
// keeps the old contents, and the replacement says it does.
TEST_F(CollectionFilesReplace, KeepsTheOldFilesModeAndOwner) {
  const struct {
    mode_t mode;
    bool owned;  // given to another user and group first
  } cases[] = {{0600, false}, {0640, false}, {0664, false}, {0600, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    dir.write("list.txt", "old listing\n");
    ASSERT_EQ(chmod(dir.at("list.txt").c_str(), c.mode), 0);
    struct stat before {};
    if (c.owned) {
      if (geteuid() != 0) {
        continue;  // only a privileged run may give a file away, and take it back
      }
      ASSERT_EQ(chown(dir.at("list.txt").c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(stat(dir.at("list.txt").c_str(), &before), 0);
    const auto replacement = files.beginReplacing(dir.at("list.txt"));
    EXPECT_FALSE(replacement->splitsHardLinks());
    replacement->write("new listing\n");
    replacement->commit();
    struct stat after {};
    ASSERT_EQ(stat(dir.at("list.txt").c_str(), &after), 0);
    // A different inode shows that a new file took the name, rather than the old one being
    // overwritten in place. Both files exist together until the rename, so the number cannot have
    // been reused.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
  }
  ASSERT_EQ(link(dir.at("list.txt").c_str(), dir.at("other.txt").c_str()), 0);
  const auto replacement = files.beginReplacing(dir.at("list.txt"));
  EXPECT_TRUE(replacement->splitsHardLinks());
  replacement->write("newer listing\n");
  replacement->commit();
  EXPECT_EQ(dir.read("list.txt"), "newer listing\n");
  EXPECT_EQ(dir.read("other.txt"), "new listing\n");
}

// A write that the system refuses, here for a file size limit as a full disk would, fails
// with its words; the old file stays and the half-written one goes.
TEST_F(CollectionFilesReplace, KeepsTheOldFileWhenAWriteFails) {
  dir.write("list.txt", "old listing\n");
  const std::string path = dir.at("list.txt");
  EXPECT_EQ(inChild([&path] {
              // By default this signal ends the process at the first write past the limit.
              // Ignored, it lets write fail with "File too large" instead, an error the code can
              // report.
              signal(SIGXFSZ, SIG_IGN);
              // Soft and hard limit are both 4096 bytes, far below the 102,400 written. An
              // ordinary process cannot raise its hard limit again, so this has to happen in the
              // child.
              const rlimit limit{4096, 4096};
              setrlimit(RLIMIT_FSIZE, &limit);
              return failureOf([&] {
                const auto replacement = RealCollectionFiles().beginReplacing(path);
                replacement->write(std::string(100 * 1024, 'x'));
                // The failure may surface in write or here, depending on when the bytes reach the
                // system; the test accepts either, since both calls are inside failureOf.
                replacement->commit();
              });
            }),
            "File too large");
  EXPECT_EQ(dir.read("list.txt"), "old listing\n");
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"list.txt"});
}

// A commit that cannot put the file in place fails before anything of the old one changes.
TEST_F(CollectionFilesReplace, KeepsWhatIsInPlaceWhenTheCommitFails) {
  const auto replacement = files.beginReplacing(dir.at("list.txt"));
  replacement->write("new listing\n");
  // The output's name was free when the replacement began. A folder put there meanwhile makes the
  // final rename fail, as a file cannot be renamed over a folder.
  dir.write("list.txt/inside", "x");
  EXPECT_EQ(failureOf([&] { replacement->commit(); }), "Is a directory");
  EXPECT_EQ(dir.read("list.txt/inside"), "x");
}

// A run killed before its end leaves its temporary file, which the next run into the same
// output removes; a live run's temporary is never touched, nor another output's.
TEST_F(CollectionFilesReplace, RemovesOnlyTheTemporariesOfKilledRuns) {
  dir.write("out/list.txt", "old listing\n");
  dir.write("out/.other.txt.AbCdEf.wadroll-part", "another output's");
  // "notours" has seven characters where a temporary name has six, so this file must survive
  // although its prefix and suffix fit the output.
  dir.write("out/.list.txt.notours.wadroll-part", "not a name this program makes");
  const std::string path = dir.at("out/list.txt");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    RealCollectionFiles childFiles;
    const auto replacement = childFiles.beginReplacing(path);
    replacement->write("half a listing");
    // Sent once the replacement has begun, so the parent does not look for the temporary file
    // before it exists.
    const ssize_t ignored = write(ready[1], "x", 1);
    static_cast<void>(ignored);
    // Keeps the child alive, and with it the lock on its temporary file, until the parent kills
    // it.
    pause();
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  // Blocks until the child is ready. The parent has closed its own write end, so a child that dies
  // early gives a count of 0 and fails the test instead of hanging it.
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);

  const auto childsTemporary = [&]() -> std::string {
    for (const std::string& name : entriesOf(dir.at("out"))) {
      if (isTemporaryName(name, "list.txt") && name != ".list.txt.notours.wadroll-part") {
        return name;
      }
    }
    return {};
  };
  const std::string live = childsTemporary();
  ASSERT_FALSE(live.empty());
  // Begins and at once abandons a second replacement of the same output while the child is alive;
  // this run must clean up its own temporary file and leave the child's.
  files.beginReplacing(path);
  EXPECT_TRUE(dir.exists("out/" + live)) << "a live run's temporary was removed";

  kill(child, SIGKILL);
  int status = 0;
  // A signal takes effect at some later moment, so the child is waited for first. Once it is
  // reaped its files are closed and its lock is gone, and the next run can tell that the temporary
  // file is abandoned.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // SIGKILL lets no destructor run, so the file is still there. This shows that the replacement
  // begun next is what removes it.
  EXPECT_TRUE(dir.exists("out/" + live));
  const auto replacement = files.beginReplacing(path);
  replacement->write("whole listing\n");
  replacement->commit();
  EXPECT_EQ(dir.read("out/list.txt"), "whole listing\n");
  EXPECT_EQ(entriesOf(dir.at("out")),
            (std::vector<std::string>{".list.txt.notours.wadroll-part",
                                      ".other.txt.AbCdEf.wadroll-part", "list.txt"}));
}

TEST(CollectionFilesNames, KeepsATemporaryNameWithinAFolderEntry) {
  EXPECT_EQ(temporaryPrefix("list.txt"), ".list.txt.");
  // The name is 199 + 2 + 60 = 261 bytes, too long for a folder entry. Its two-byte character
  // takes bytes 200 and 201, so a cut after 200 bytes would split it; the expected prefix drops it
  // whole.
  const std::string longName = std::string(199, 'a') + "\xc3\xa9" + std::string(60, 'b');
  const std::string prefix = temporaryPrefix(longName);
  EXPECT_EQ(prefix, "." + std::string(199, 'a') + ".");
  // The 6 stands for the varying characters between prefix and suffix. Here that is 201 + 6 + 13 =
  // 220 bytes, within the usual limit of 255 for one name.
  EXPECT_LE(prefix.size() + 6 + kReplacementSuffix.size(), 255U);
}

}  // namespace
}  // namespace wadroll
