// Faults from outside, against the built program: the disk filling, files changing between list
// lines, output paths that cannot be written, the list given again as the output, stop signals
// in the middle of a long listing, and standard output closed or full. Each case checks the
// message line, the exit status and the bytes the files hold afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/description_files.h"
#include "support/process.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"
#include "support/tmux.h"
#include "support/waiting.h"
#include "text/text_writer.h"

namespace wadroll {
namespace {

using testing::crlfLines;
using testing::failureLine;
using testing::labelled;

using namespace std::chrono_literals;
using testing::PseudoTerminal;
using testing::sameSettings;
using testing::TempDir;
using testing::visible;
using testing::wadrollBinary;
using testing::waitUntil;

constexpr uid_t kNobody = 65534;
using testing::kClosed;
using testing::kDevNull;
using testing::kInherit;
constexpr int kCollect = -3;  // standard output into a pipe that the test reads

// How the program is started: its words, its directory, and the descriptors of this process
// that become its standard input and output.
struct Launch {
  std::vector<std::string> words;
  std::string directory;
  int input = kDevNull;
  int output = kCollect;
  int errors = kInherit;
  std::optional<long> fileSizeLimit{};  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored
  bool asNobody = false;
  std::string binary = wadrollBinary();
};

struct Ending {
  int status = -1;  // the exit status, or -1 when a signal ended the process
  int signal = 0;
  bool timedOut = false;
};

// The program running in a child process, killed when the test is done with it.
class Program {
 public:
  explicit Program(Launch launch) {
    int collect[2] = {-1, -1};
    if (launch.output == kCollect) {
      if (pipe2(collect, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
      }
      launch.output = collect[1];
    }
    std::vector<std::string> argv = {launch.binary};
    argv.insert(argv.end(), launch.words.begin(), launch.words.end());
    pid_ = testing::startChild({argv,
                                launch.directory,
                                launch.input,
                                launch.output,
                                launch.errors,
                                launch.fileSizeLimit,
                                launch.asNobody,
                                {}});
    if (collect[1] >= 0) {
      close(collect[1]);
      collected_ = collect[0];
      fcntl(collected_, F_SETFL, O_NONBLOCK);
    }
  }
  ~Program() {
    if (!ended_ && pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (collected_ >= 0) {
      close(collected_);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t pid() const { return pid_; }

  // What the program wrote to its standard output, when the test collects it.
  const std::string& shown() {
    collect();
    return shown_;
  }

  Ending wait(std::chrono::seconds limit = 60s) {
    const testing::ChildEnd end = testing::waitForChild(pid_, limit, [this] { collect(); });
    ended_ = true;
    collect();
    return {end.status, end.signal, end.timedOut};
  }

 private:
  void collect() {
    char buffer[4096];
    ssize_t count = 0;
    while (collected_ >= 0 && (count = read(collected_, buffer, sizeof buffer)) > 0) {
      shown_.append(buffer, static_cast<std::size_t>(count));
    }
  }

  pid_t pid_ = -1;
  bool ended_ = false;
  int collected_ = -1;
  std::string shown_;
};

// Waits until the program sleeps in the kernel in a function whose name holds `wait`
// ("pipe_read", "pipe_write", "poll"), as /proc/<pid>/wchan tells; where the kernel hides that
// name, until it has slept for half a second.
bool waitUntilBlockedIn(pid_t pid, std::string_view wait) {
  const std::string proc = "/proc/" + std::to_string(pid);
  auto sleepingSince = std::chrono::steady_clock::time_point::max();
  return waitUntil([&] {
    std::ifstream wchan(proc + "/wchan");
    std::string name;
    wchan >> name;
    if (name.find(wait) != std::string::npos) {
      return true;
    }
    std::ifstream stat(proc + "/stat");
    std::string pidField, command, state;
    stat >> pidField >> command >> state;
    const auto now = std::chrono::steady_clock::now();
    if (name != "0" || state != "S") {
      sleepingSince = std::chrono::steady_clock::time_point::max();
      return false;
    }
    sleepingSince = std::min(sleepingSince, now);
    return now - sleepingSince > 500ms;
  });
}

const std::string kKeep = crlfLines({
    labelled("Title", "Castle Keep"),
    labelled("Filename", "KEEP.WAD"),
    labelled("Description", "A small castle level with"),
    std::string(26, ' ') + "a hidden crypt.",
    "",
    labelled("Episode", "E1M1"),
    labelled("Single player", "Yes"),
    labelled("New sounds", "Yes"),
});

// A directory with the description file WADS/KEEP.TXT, in which the program runs.
class Faults : public ::testing::Test {
 protected:
  void SetUp() override { dir.write("WADS/KEEP.TXT", kKeep); }

  Launch launch(std::vector<std::string> words) const {
    Launch l;
    l.words = std::move(words);
    l.directory = dir.path();
    return l;
  }

  // What the program writes for `list` when nothing goes wrong.
  std::string listingOf(const std::string& list, const std::string& output) const {
    dir.write("REFERENCE.LST", list);
    Program program(launch({"REFERENCE.LST", output}));
    const Ending ending = program.wait();
    EXPECT_EQ(ending.status, 0) << "listing " << visible(list);
    const std::string listing = dir.read(output);
    std::filesystem::remove(dir.at(output));
    return listing;
  }

  // Makes permission bits refuse the program what they refuse a user. Root passes them all, so
  // there the program runs as the user nobody, who is given the directory and its files, from a
  // copy of the program that nobody can reach. Returns why that cannot be done, or "".
  std::string dropRights(Launch& l) const {
    if (!testing::canRunAsNobody()) {
      return "";
    }
    std::string whyNot;
    l.binary = testing::wadrollBinaryForNobody(&whyNot);
    if (l.binary.empty()) {
      return "running as root, and " + whyNot;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
      chown(entry.path().c_str(), kNobody, kNobody);
    }
    chown(dir.path().c_str(), kNobody, kNobody);
    l.asNobody = true;
    return "";
  }

  TempDir dir;
};

// The disk fills at a chosen size: at the first block, in the middle of the run, in the middle
// of a block, and with the last block, which only the close writes. Every byte before the limit
// is kept; with the limit on a block boundary, exactly the whole blocks written before.
TEST_F(Faults, DiskFullKeepsEveryBlockWrittenBeforeIt) {
  constexpr long kBlock = static_cast<long>(kWriteBlock);
  std::string list;
  for (int i = 0; i < 6000; ++i) {
    list += "WADS\\KEEP.TXT\r\n";
  }
  for (const char* output : {"OUT.TXT", "OUT.HTM"}) {
    const std::string full = listingOf(list, output);
    ASSERT_GT(full.size(), 8u * kWriteBlock);
    ASSERT_NE(full.size() % kWriteBlock, 0u);
    const std::size_t lastBlock = full.size() / kWriteBlock * kWriteBlock;
    const struct {
      const char* what;
      long limit;
      std::string location;
    } cases[] = {
        {"the first block", 0, "0503"},
        {"the second block", kBlock, "0503"},
        {"mid-run", 4 * kBlock, "0503"},
        {"inside a block", 3 * kBlock + 100, "0503"},
        {"the last block, written by the close", static_cast<long>(lastBlock), "0603"},
        {"inside the last block", static_cast<long>(lastBlock) + 7, "0603"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(output) + ", " + c.what);
      dir.write("LIST.LST", list);
      dir.write(output, "an old, longer listing\r\n" + std::string(20000, 'x'));
      Launch l = launch({"LIST.LST", output});
      l.fileSizeLimit = c.limit;
      Program program(l);
      const Ending ending = program.wait();
      EXPECT_EQ(ending.status, 61);
      EXPECT_EQ(visible(program.shown()), visible(failureLine("Disk full", c.location)));
      EXPECT_TRUE(dir.read(output) == full.substr(0, static_cast<std::size_t>(c.limit)));
    }
  }
}

// The list file as a named pipe that the test feeds: after line 1 and its line end the program
// waits in the end test of the list, with entry 1 written, so that the description file can be
// changed before line 2 names it again.
class ListPipe {
 public:
  explicit ListPipe(const std::string& path) {
    std::filesystem::remove(path);
    if (mkfifo(path.c_str(), 0666) != 0) {
      ADD_FAILURE() << "cannot make the named pipe " << path;
    }
    chmod(path.c_str(), 0666);
    // Opened both ways, so that the program's opening finds a writer and never waits.
    feed_ = open(path.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(feed_, 0);
  }
  ~ListPipe() { close(feed_); }
  ListPipe(const ListPipe&) = delete;
  ListPipe& operator=(const ListPipe&) = delete;

  void send(std::string_view bytes) const {
    ASSERT_EQ(write(feed_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Waits until the program has taken every byte sent.
  bool allTaken() const {
    return waitUntil([this] {
      int waiting = -1;
      return ioctl(feed_, FIONREAD, &waiting) == 0 && waiting == 0;
    });
  }

 private:
  int feed_ = -1;
};

using ChangingFiles = Faults;

TEST_F(ChangingFiles, ADescriptionFileThatChangesBetweenListLinesEndsTheRunAfterTheEntryBefore) {
  const std::string firstEntry = listingOf("WADS/KEEP.TXT\r\n", "OUT.TXT");
  const struct {
    const char* what;
    std::function<void(const TempDir&)> change;
    bool asNobody;
    int status;
    std::string message;
  } cases[] = {
      {"vanishes", [](const TempDir& d) { std::filesystem::remove(d.at("WADS/KEEP.TXT")); }, false,
       53, "File not found"},
      {"its directory vanishes",
       [](const TempDir& d) { std::filesystem::remove_all(d.at("WADS")); }, false, 76,
       "Path not found"},
      {"turns into a directory",
       [](const TempDir& d) {
         std::filesystem::remove(d.at("WADS/KEEP.TXT"));
         std::filesystem::create_directory(d.at("WADS/KEEP.TXT"));
       },
       false, 75, "Path/File access error"},
      {"loses read permission", [](const TempDir& d) { chmod(d.at("WADS/KEEP.TXT").c_str(), 0); },
       true, 75, "Path/File access error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("WADS/KEEP.TXT", kKeep);
    Launch l = launch({"LIST.LST", "OUT.TXT"});
    if (const std::string whyNot = c.asNobody ? dropRights(l) : ""; !whyNot.empty()) {
      GTEST_SKIP() << "cannot take the program's rights away: " << whyNot;
    }
    const ListPipe list(dir.at("LIST.LST"));
    Program program(l);
    list.send("WADS/KEEP.TXT\r\n");
    ASSERT_TRUE(list.allTaken()) << "the program did not read line 1";
    c.change(dir);
    list.send("WADS/KEEP.TXT\r\n");
    const Ending ending = program.wait();
    EXPECT_EQ(ending.status, c.status);
    EXPECT_EQ(visible(program.shown()), visible(failureLine(c.message, "0102")));
    EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(firstEntry));
    std::filesystem::remove_all(dir.at("WADS"));
  }
}

// Two runs that write one output file at once: the second is refused at the opening with 70 and
// changes nothing, while the first, which holds the file from its opening to its close, goes on
// and writes its whole listing. The first cut the file when its first block went out, so that it
// holds only the whole blocks written since; the first reads it as a description file after
// that (line 1001 names it), and closes that reader again before the second starts: neither
// lifts its hold.
TEST_F(ChangingFiles, ASecondRunWritingTheSameOutputIsRefusedAndChangesNothing) {
  constexpr int kKeeps = 1000;
  const std::string heading = "WadRoll wad data listings:\r\n\r\n";
  const std::string keepEntry = listingOf("WADS/KEEP.TXT\r\n", "OUT.TXT").substr(heading.size());
  std::string keeps = heading;
  std::string keepLines;
  for (int entry = 0; entry < kKeeps; ++entry) {
    keeps += keepEntry;
    keepLines += "WADS/KEEP.TXT\r\n";
  }
  ASSERT_GT(keeps.size(), kWriteBlock);
  // What the first run reads of its own output: the first block of its listing.
  dir.write("OUT.TXT", keeps.substr(0, kWriteBlock));
  const std::string outputEntry = listingOf("OUT.TXT\r\n", "OTHER.TXT").substr(heading.size());
  // Any old file but an archive, a WAD or a description file, which the classic form keeps.
  dir.write("OUT.TXT", "an old file\r\n");
  dir.write("SECOND.LST", "WADS/KEEP.TXT\r\n");
  const ListPipe list(dir.at("LIST.LST"));
  Program first(launch({"LIST.LST", "OUT.TXT"}));
  list.send(keepLines + "OUT.TXT\r\nWADS/KEEP.TXT\r\n");
  ASSERT_TRUE(list.allTaken());
  ASSERT_TRUE(waitUntilBlockedIn(first.pid(), "pipe_read"));
  for (const char* output : {"OUT.TXT", "out.txt"}) {
    SCOPED_TRACE(output);
    Program second(launch({"SECOND.LST", output}));
    EXPECT_EQ(second.wait().status, 70);
    EXPECT_EQ(visible(second.shown()), visible(failureLine("Permission denied", "0203")));
    EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(keeps.substr(0, kWriteBlock)));
  }
  list.send("\x1a");
  EXPECT_EQ(first.wait().status, 0);
  EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(keeps + outputEntry + keepEntry));
}

// A stop signal while the program waits for the next list line: the read is given up, and the
// entries written so far stay.
TEST_F(ChangingFiles, AStopSignalWhileWaitingForAListLineEndsAtOnce) {
  const std::string firstEntry = listingOf("WADS/KEEP.TXT\r\n", "OUT.TXT");
  for (int stop : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(stop));
    const ListPipe list(dir.at("LIST.LST"));
    Program program(launch({"LIST.LST", "OUT.TXT"}));
    list.send("WADS/KEEP.TXT\r\n");
    ASSERT_TRUE(list.allTaken());
    // Waiting in the read itself, not only between entries.
    ASSERT_TRUE(waitUntilBlockedIn(program.pid(), "pipe_read"));
    kill(program.pid(), stop);
    const Ending ending = program.wait(10s);
    EXPECT_FALSE(ending.timedOut);
    EXPECT_EQ(ending.signal, stop) << ending.status;
    EXPECT_EQ(visible(program.shown()), "");
    EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(firstEntry));
  }
}

TEST_F(Faults, OutputPathsThatCannotBeWrittenLeaveEverythingAsItWas) {
  const struct {
    const char* what;
    std::string output;
    bool asNobody;
    int status;
    std::string message;
  } cases[] = {
      {"a missing directory", "NODIR/OUT.TXT", false, 76, "Path not found"},
      {"a file where a directory should be", "PLAIN.TXT/OUT.TXT", false, 76, "Path not found"},
      {"a directory", "WADS", false, 75, "Path/File access error"},
      {"a read-only directory", "READONLY/OUT.TXT", true, 75, "Path/File access error"},
      {"a read-only file", "RO.TXT", true, 75, "Path/File access error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("LIST.LST", "WADS\\KEEP.TXT\r\n");
    dir.write("PLAIN.TXT", "plain\r\n");
    dir.write("RO.TXT", "read only\r\n");
    std::filesystem::create_directories(dir.at("READONLY"));
    Launch l = launch({"LIST.LST", c.output});
    if (c.asNobody) {
      if (const std::string whyNot = dropRights(l); !whyNot.empty()) {
        GTEST_SKIP() << "cannot take the program's rights away: " << whyNot;
      }
      chmod(dir.at("READONLY").c_str(), 0555);
      chmod(dir.at("RO.TXT").c_str(), 0444);
    }
    Program program(l);
    const Ending ending = program.wait();
    EXPECT_EQ(ending.status, c.status);
    EXPECT_EQ(visible(program.shown()), visible(failureLine(c.message, "0203")));
    EXPECT_EQ(dir.read("LIST.LST"), "WADS\\KEEP.TXT\r\n");
    EXPECT_EQ(dir.read("PLAIN.TXT"), "plain\r\n");
    EXPECT_EQ(dir.read("RO.TXT"), "read only\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.at("READONLY")));
    chmod(dir.at("READONLY").c_str(), 0755);
    chmod(dir.at("RO.TXT").c_str(), 0644);
  }
}

TEST_F(Faults, TheListFileUnderAnyOtherNameIsNotWritten) {
  const std::string list = "WADS\\KEEP.TXT\r\n";
  dir.write("LIST.LST", list);
  std::filesystem::create_symlink("LIST.LST", dir.at("LINK.LST"));
  std::filesystem::create_hard_link(dir.at("LIST.LST"), dir.at("HARD.LST"));
  std::filesystem::create_directory_symlink(dir.path(), dir.at("HERE"));
  std::string dosPath = "C:" + dir.path() + "\\LIST.LST";
  for (char& c : dosPath) {
    c = c == '/' ? '\\' : c;
  }
  for (const std::string& output :
       {std::string("list.lst"), std::string("./LIST.LST"), std::string(".\\List.Lst"),
        std::string("WADS/../LIST.LST"), std::string("C:LIST.LST"), dir.at("LIST.LST"), dosPath,
        std::string("LINK.LST"), std::string("HARD.LST"), std::string("HERE/LIST.LST")}) {
    SCOPED_TRACE(output);
    Program program(launch({"LIST.LST", output}));
    const Ending ending = program.wait();
    EXPECT_EQ(ending.status, 55);
    EXPECT_EQ(visible(program.shown()), visible(failureLine("File already open", "0203")));
    EXPECT_EQ(dir.read("LIST.LST"), list);
  }
  // Nothing was created beside the list under the other spellings.
  EXPECT_FALSE(dir.exists("list.lst"));
  EXPECT_FALSE(dir.exists(".\\List.Lst"));
}

// The heading, and the entries of a listing that names the same file on every line: one block
// for plain text, rows in two alternating colours for HTML.
struct ListingParts {
  std::string heading;
  std::string entries[2];
  std::string closing;
};

// How many whole entries `listing` holds after its heading, or -1 when it is anything else than
// the heading and whole entries. With `cutAllowed`, the last entry may also be cut anywhere.
long wholeEntries(const std::string& listing, const ListingParts& parts, bool cutAllowed = false) {
  if (!listing.starts_with(parts.heading)) {
    return -1;
  }
  std::size_t at = parts.heading.size();
  long count = 0;
  while (at < listing.size()) {
    const std::string& entry = parts.entries[count % 2];
    const std::size_t left = listing.size() - at;
    if (cutAllowed && left < entry.size()) {
      return listing.compare(at, left, entry, 0, left) == 0 ? count : -1;
    }
    if (listing.compare(at, entry.size(), entry) != 0) {
      return -1;
    }
    at += entry.size();
    ++count;
  }
  return count;
}

// SIGINT, SIGTERM or SIGHUP in the middle of a listing of 200,000 entries: the program stops
// before the next entry, writes out every line it accepted, so that the listing ends with a
// whole entry and without a closing line, shows nothing, and then dies by the signal.
// SIGKILL cannot be handled: the file then holds the whole blocks written so far, and only the
// lines waiting for the next block are lost.
TEST_F(Faults, AStopSignalInTheMiddleOfALongListingKeepsEveryWholeEntry) {
  constexpr long kEntries = 200000;
  testing::adoptOrphans();
  const struct {
    int stop;
    const char* output;
  } cases[] = {
      {SIGINT, "OUT.TXT"}, {SIGTERM, "OUT.HTM"}, {SIGHUP, "OUT.TXT"}, {SIGKILL, "OUT.HTM"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.stop)) + ", " + c.output);
    dir.write("EMPTY.LST", "");
    Program heading(launch({"EMPTY.LST", c.output}));
    ASSERT_EQ(heading.wait().status, 62);
    ListingParts parts;
    parts.heading = dir.read(c.output);
    const std::string one = listingOf("WADS\\KEEP.TXT\r\n", c.output);
    const std::string two = listingOf("WADS\\KEEP.TXT\r\nWADS\\KEEP.TXT\r\n", c.output);
    const std::size_t rowEnd = one.rfind("\r\n", one.size() - 3);
    parts.closing = std::string(c.output).ends_with(".HTM") ? one.substr(rowEnd + 2) : "";
    parts.entries[0] =
        one.substr(parts.heading.size(), one.size() - parts.heading.size() - parts.closing.size());
    parts.entries[1] = two.substr(one.size() - parts.closing.size(), two.size() - one.size());
    ASSERT_EQ(wholeEntries(two.substr(0, two.size() - parts.closing.size()), parts), 2);

    std::string list;
    for (long i = 0; i < kEntries; ++i) {
      list += "WADS\\KEEP.TXT\r\n";
    }
    dir.write("LONG.LST", list);
    Program program(launch({"LONG.LST", c.output}));
    ASSERT_TRUE(waitUntil([&] {
      std::error_code ignored;
      return std::filesystem::file_size(dir.at(c.output), ignored) >= 64 * 1024 && !ignored;
    }));
    kill(program.pid(), c.stop);
    const Ending ending = program.wait();
    EXPECT_EQ(visible(program.shown()), "");
    const std::string listing = dir.read(c.output);
    // The read-ahead's helper is ended and waited for by the program; only a program killed
    // outright leaves it to end by itself, which it does at once.
    const testing::Children left = testing::reapChildren(c.stop == SIGKILL ? 5s : 0s);
    EXPECT_EQ(left.running, 0) << "a helper outlived the run";
    if (c.stop == SIGKILL) {
      EXPECT_EQ(ending.signal, SIGKILL);
      EXPECT_EQ(listing.size() % kWriteBlock, 0u);
      EXPECT_GT(wholeEntries(listing, parts, /*cutAllowed=*/true), 0);
      continue;
    }
    EXPECT_EQ(left.ended, 0) << "the program did not wait for its helper";
    EXPECT_EQ(ending.signal, c.stop) << ending.status;
    const long entries = wholeEntries(listing, parts);
    EXPECT_GT(entries, 0) << "the listing does not end with a whole entry: ..."
                          << visible(listing.substr(listing.size() - 200));
    EXPECT_LT(entries, kEntries);
  }
}

// The terminal the program was started from, as a pseudo-terminal that the test holds, showing
// the bytes as the program wrote them.
struct Terminal : PseudoTerminal {
  Terminal() {
    if (!ready()) {
      ADD_FAILURE() << "no pseudo-terminal";
      return;
    }
    showAsWritten();
  }
};

// At a terminal a failure waits for a key in raw mode. A stop signal in that wait counts as the
// key; either way the terminal is given back as it was found.
TEST_F(Faults, AtATerminalTheKeyWaitEndsOnAKeyOrAStopSignalAndGivesTheTerminalBack) {
  for (int stop : {0, SIGINT, SIGTERM}) {
    SCOPED_TRACE(stop == 0 ? "a key" : strsignal(stop));
    Terminal terminal;
    const termios before = terminal.settings();
    Launch l = launch({"MISSING.LST", "OUT.TXT"});
    l.input = terminal.slave();
    l.output = terminal.slave();
    Program program(l);
    ASSERT_TRUE(waitUntil([&] {
      return terminal.shown().find("Hit any key to return to system") != std::string::npos &&
             !terminal.echoes();
    })) << visible(terminal.shown());
    // Past the pause, in which keys typed ahead are thrown away, waiting for the key.
    ASSERT_TRUE(waitUntilBlockedIn(program.pid(), "poll"));
    if (stop == 0) {
      terminal.type("x");
    } else {
      kill(program.pid(), stop);
    }
    const Ending ending = program.wait(10s);
    EXPECT_FALSE(ending.timedOut);
    EXPECT_EQ(ending.status, 53);
    EXPECT_EQ(visible(terminal.shown()), visible(failureLine("File not found", "0101") +
                                                 "\r\nHit any key to return to system\r\n"));
    EXPECT_TRUE(sameSettings(terminal.settings(), before));
    EXPECT_FALSE(dir.exists("OUT.TXT"));
  }
}

// A stop signal in a listing run at a terminal: no key is awaited, every accepted line is
// written, so that the listing ends with a whole entry, the terminal is as found, and then the
// program dies by the signal, as a shell loop around it needs to end at the first Ctrl-C.
TEST_F(Faults, AtATerminalAStopSignalInAListingEndsByItWithTheTerminalGivenBack) {
  std::string list;
  for (int i = 0; i < 200000; ++i) {
    list += "WADS\\KEEP.TXT\r\n";
  }
  dir.write("LONG.LST", list);
  const std::string entryEnd = "\r\n" + testing::kHistoricSeparator + "\r\n";
  for (const int stop : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(stop));
    std::filesystem::remove(dir.at("OUT.TXT"));
    Terminal terminal;
    const termios before = terminal.settings();
    Launch l = launch({"LONG.LST", "OUT.TXT"});
    l.input = terminal.slave();
    l.output = terminal.slave();
    Program program(l);
    ASSERT_TRUE(waitUntil([&] {
      std::error_code ignored;
      return std::filesystem::file_size(dir.at("OUT.TXT"), ignored) >= 4096 && !ignored;
    }));
    kill(program.pid(), stop);
    const Ending ending = program.wait(10s);
    EXPECT_FALSE(ending.timedOut);
    EXPECT_EQ(ending.status, -1);
    EXPECT_EQ(ending.signal, stop) << ending.status;
    EXPECT_EQ(visible(terminal.shown()), "");
    EXPECT_TRUE(sameSettings(terminal.settings(), before));
    const std::string listing = dir.read("OUT.TXT");
    EXPECT_GT(listing.size(), kWriteBlock);
    EXPECT_TRUE(listing.ends_with(entryEnd)) << visible(listing.substr(listing.size() - 100));
  }
}

// One Ctrl-C ends a shell loop that runs the program again and again: bash goes on after a
// child that exits, whatever its status, and ends its loop, and itself, only for one that the
// interrupt killed. Typed in a tmux pane, whose terminal sends SIGINT to the pane's processes.
// How bash ended is told by a Python parent that waits for it, since tmux may mark the pane
// dead before it has reaped bash, and then never say how bash ended.
TEST_F(Faults, AtATerminalOneCtrlCEndsAShellLoopAroundTheProgram) {
  const std::unique_ptr<testing::TmuxPane> pane = testing::TmuxPane::in(dir);
  if (!pane) {
    GTEST_SKIP() << "tmux is not installed";
  }
  if (access("/bin/bash", X_OK) != 0 || system("python3 -c '' 2>/dev/null") != 0) {
    GTEST_SKIP() << "no bash or no python3";
  }
  std::string list;
  for (int i = 0; i < 200000; ++i) {
    list += "WADS\\KEEP.TXT\r\n";
  }
  dir.write("LONG.LST", list);
  dir.write("loop.sh", "for run in 1 2 3; do '" + wadrollBinary() +
                           "' LONG.LST OUT.TXT; echo \"run $run: $?\" >> runs; done\n");
  // The parent outlives the interrupt (its handler does nothing) and writes bash's status as
  // Python gives it: -2 for a death by SIGINT.
  dir.write("parent.py",
            "import os, signal, subprocess\n"
            "signal.signal(signal.SIGINT, lambda *_: None)\n"
            "status = subprocess.Popen(['/bin/bash', 'loop.sh']).wait()\n"
            "open('ended.part', 'w').write(str(status))\n"
            "os.rename('ended.part', 'ended')\n");
  ASSERT_TRUE(pane->start(80, 25, "exec python3 parent.py"));
  ASSERT_TRUE(waitUntil([&] {
    std::error_code ignored;
    return std::filesystem::file_size(dir.at("OUT.TXT"), ignored) >= kWriteBlock && !ignored;
  }));
  pane->sendKeys({"C-c"});
  ASSERT_TRUE(waitUntil([&] { return dir.exists("ended"); }, 60s));
  EXPECT_FALSE(dir.exists("runs")) << dir.read("runs");
  EXPECT_EQ(dir.read("ended"), std::to_string(-SIGINT));
}

// A listing that lasts more than a second shows its progress on standard error when that is a
// terminal, in one line drawn in place, and erases it before anything else is shown: the end
// of the listing, or a failure's message on the same terminal. The first description file is a
// named pipe that the test fills only after a second and a bit.
TEST_F(Faults, AtATerminalALongListingShowsItsProgressAndErasesItFirst) {
  const std::string erase = "\r\x1b[K";
  std::string keeps;
  for (int i = 0; i < 40; ++i) {
    keeps += "WADS\\KEEP.TXT\r\n";
  }
  const struct {
    const char* what;
    std::string list;
    bool messagesOnTheTerminal;  // standard output is the terminal too
    int status;
    std::string after;  // what the terminal shows after the erasing
  } cases[] = {
      {"a whole listing", "SLOW.PIPE\r\n" + keeps, false, 0, ""},
      {"a failure", "SLOW.PIPE\r\n" + keeps + "GONE.TXT\r\n", true, 53,
       failureLine("File not found", "0102") +
           "wadroll: GONE.TXT (list line 42): File not found\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(mkfifo(dir.at("SLOW.PIPE").c_str(), 0600), 0);
    // Held open for reading and writing, so that the listing's read waits for the data.
    const int pipe = open(dir.at("SLOW.PIPE").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    dir.write("SLOW.LST", c.list);
    Terminal terminal;
    Launch l = launch({"SLOW.LST", "OUT.TXT"});
    l.errors = terminal.slave();
    if (c.messagesOnTheTerminal) {
      l.output = terminal.slave();
    }
    Program program(l);
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(visible(terminal.shown()), "") << "shown before a listed entry";
    ASSERT_EQ(write(pipe, kKeep.data(), kKeep.size()), static_cast<ssize_t>(kKeep.size()));
    close(pipe);
    const Ending ending = program.wait();
    EXPECT_EQ(ending.status, c.status);
    const std::string shown = terminal.shown();
    const std::string progress = "\r32 entries listed, 0.0 of 0.0 MB of the list read (";
    EXPECT_TRUE(shown.starts_with(progress)) << visible(shown);
    const std::size_t drawn = shown.find("\x1b[K");
    ASSERT_NE(drawn, std::string::npos) << visible(shown);
    EXPECT_EQ(visible(shown.substr(drawn + 3)), visible(erase + c.after));
    std::filesystem::remove(dir.at("SLOW.PIPE"));
  }
}

// A pipe whose ends the test holds, for the program's standard input or output.
class Pipe {
 public:
  Pipe() {
    if (pipe2(ends_, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "no pipe";
    }
  }
  ~Pipe() {
    closeReadEnd();
    closeWriteEnd();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int readEnd() const { return ends_[0]; }
  int writeEnd() const { return ends_[1]; }
  void closeReadEnd() { closeEnd(0); }
  void closeWriteEnd() { closeEnd(1); }

  // Fills the pipe until a write would wait.
  void fill() const {
    fcntl(ends_[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'f');
    while (write(ends_[1], block.data(), block.size()) > 0) {
    }
    fcntl(ends_[1], F_SETFL, 0);
  }

  bool holdsData() const {
    int waiting = 0;
    return ioctl(ends_[0], FIONREAD, &waiting) == 0 && waiting > 0;
  }

 private:
  void closeEnd(int end) {
    if (ends_[end] >= 0) {
      close(ends_[end]);
      ends_[end] = -1;
    }
  }
  int ends_[2] = {-1, -1};
};

// A failure message that cannot be shown, because standard output is closed, leads nowhere
// (the broken pipe of `wadroll ... | head -c1`) or is full and never read, ends the run all the
// same: with its number, the files closed and every accepted line in the listing. With standard
// output closed, no file the program opens takes its number.
TEST_F(Faults, AFailureEndsTheSameWhenItsMessageCannotBeShown) {
  const std::string firstEntry = listingOf("WADS/KEEP.TXT\r\n", "OUT.TXT");
  enum class Output { Closed, ClosedWithInput, Broken, Full };
  for (Output output : {Output::Closed, Output::ClosedWithInput, Output::Broken, Output::Full}) {
    SCOPED_TRACE(static_cast<int>(output));
    dir.write("LIST.LST", "WADS/KEEP.TXT\r\nWADS/GONE.TXT\r\n");
    Pipe pipe;
    Launch l = launch({"LIST.LST", "OUT.TXT"});
    l.output =
        output == Output::Closed || output == Output::ClosedWithInput ? kClosed : pipe.writeEnd();
    if (output == Output::ClosedWithInput) {
      l.input = kClosed;
    }
    if (output == Output::Broken) {
      pipe.closeReadEnd();
    }
    if (output == Output::Full) {
      pipe.fill();
    }
    Program program(l);
    pipe.closeWriteEnd();
    if (output == Output::Full) {
      // The message waits for room in the pipe; a stop signal gives it up.
      ASSERT_TRUE(waitUntilBlockedIn(program.pid(), "pipe_write"));
      kill(program.pid(), SIGTERM);
    }
    const Ending ending = program.wait(10s);
    EXPECT_FALSE(ending.timedOut);
    EXPECT_EQ(ending.status, 53);
    EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(firstEntry));
    EXPECT_EQ(dir.read("LIST.LST"), "WADS/KEEP.TXT\r\nWADS/GONE.TXT\r\n");
  }
}

// The banner screen writes to standard output until a key comes. When nobody reads standard
// output any more it ends, with the status of the broken pipe, 128 + SIGPIPE, and gives a
// terminal keyboard back as found; when standard output is full it waits, and a stop signal
// ends it.
TEST_F(Faults, TheBannerScreenEndsWhenItsOutputIsGoneWaitsForAPipesByteAndStopsWhenFull) {
  const auto banner = [this](int keys, const Pipe& screen) {
    Launch l = launch({"X", "Y", "/C98"});
    l.input = keys;
    l.output = screen.writeEnd();
    return l;
  };
  {
    SCOPED_TRACE("keys from a terminal");
    Terminal terminal;
    const termios before = terminal.settings();
    Pipe screen;
    Program program(banner(terminal.slave(), screen));
    screen.closeWriteEnd();
    ASSERT_TRUE(waitUntil([&] { return screen.holdsData(); }));
    char first[6] = {};
    ASSERT_EQ(read(screen.readEnd(), first, sizeof first), 6);
    EXPECT_EQ(visible(std::string(first, sizeof first)), "C'98\\r\\n");
    screen.closeReadEnd();
    const Ending ending = program.wait(10s);
    EXPECT_FALSE(ending.timedOut);
    EXPECT_EQ(ending.status, 128 + SIGPIPE);
    EXPECT_TRUE(sameSettings(terminal.settings(), before));
  }
  {
    // Keys from a pipe come as from a file: after its first mark the banner waits for the
    // pipe's byte, writing nothing more, and that byte ends it.
    SCOPED_TRACE("keys from a silent pipe");
    Pipe keys;
    Pipe screen;
    Program program(banner(keys.readEnd(), screen));
    screen.closeWriteEnd();
    ASSERT_TRUE(waitUntilBlockedIn(program.pid(), "poll"));
    ASSERT_EQ(write(keys.writeEnd(), "k", 1), 1);
    const Ending ending = program.wait(10s);
    EXPECT_FALSE(ending.timedOut);
    EXPECT_EQ(ending.status, 0);
    char shown[16] = {};
    const ssize_t got = read(screen.readEnd(), shown, sizeof shown);
    ASSERT_GT(got, 0);
    EXPECT_EQ(visible(std::string(shown, static_cast<std::size_t>(got))), "C'98\\r\\n");
  }
  Pipe keys;
  Pipe screen;
  screen.fill();
  Program program(banner(keys.readEnd(), screen));
  ASSERT_TRUE(waitUntilBlockedIn(program.pid(), "pipe_write"));
  kill(program.pid(), SIGINT);
  const Ending ending = program.wait(10s);
  EXPECT_FALSE(ending.timedOut);
  EXPECT_EQ(ending.signal, SIGINT) << ending.status;
}

// Data from a pipe ends at Ctrl-Z, as a disk file's does: a list piped into /dev/stdin, and a
// description file that is a named pipe whose title holds the mark. Only a character device
// gives Ctrl-Z as data.
TEST_F(Faults, APipeEndsAtCtrlZAsADiskFileDoes) {
  const std::string keepOnly = listingOf("WADS/KEEP.TXT\r\n", "OUT.TXT");
  Pipe input;
  const std::string list = "WADS/KEEP.TXT\r\n\x1aWADS/GONE.TXT\r\n";
  ASSERT_EQ(write(input.writeEnd(), list.data(), list.size()), static_cast<ssize_t>(list.size()));
  input.closeWriteEnd();
  Launch l = launch({"/dev/stdin", "OUT.TXT"});
  l.input = input.readEnd();
  Program fromStandardInput(l);
  EXPECT_EQ(fromStandardInput.wait(10s).status, 0);
  EXPECT_EQ(visible(fromStandardInput.shown()), "");
  EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(keepOnly));

  // The writer keeps its end open: without the mark the entry would wait for more data.
  const ListPipe description(dir.at("WADS/PIPE.TXT"));
  description.send(labelled("Title",
                            "A\x1a"
                            "B") +
                   "\r\n");
  dir.write("PIPE.LST", "WADS/PIPE.TXT\r\n");
  Program fromNamedPipe(launch({"PIPE.LST", "OUT.TXT"}));
  const Ending ending = fromNamedPipe.wait(10s);
  EXPECT_FALSE(ending.timedOut);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(visible(dir.read("OUT.TXT")),
            visible(crlfLines({"WadRoll wad data listings:", "", "A ()", "WADS/PIPE.TXT", "- ",
                               std::string(25, '\xC4')})));
}

// What a pipe's read end holds now, without waiting for more.
std::string takeWaiting(int fd) {
  fcntl(fd, F_SETFL, O_NONBLOCK);
  std::string taken;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    taken.append(buffer, static_cast<std::size_t>(got));
  }
  return taken;
}

// The output keeps its old contents until its first block goes out: a run killed before that
// block leaves the old file as it was, whether it was longer or shorter than the new one would
// be.
TEST_F(Faults, AKilledRunLeavesTheOldOutputAsItWasBeforeItsFirstBlock) {
  for (const char* output : {"OUT.TXT", "OUT.HTM"}) {
    for (const std::size_t oldSize : {std::size_t{100}, std::size_t{100000}}) {
      SCOPED_TRACE(std::string(output) + ", old size " + std::to_string(oldSize));
      const std::string old(oldSize, 'o');
      dir.write(output, old);
      const ListPipe list(dir.at("LIST.LST"));
      Program program(launch({"LIST.LST", output}));
      list.send("WADS/KEEP.TXT\r\n");
      ASSERT_TRUE(list.allTaken());
      ASSERT_TRUE(waitUntilBlockedIn(program.pid(), "pipe_read"));
      kill(program.pid(), SIGKILL);
      EXPECT_EQ(program.wait().signal, SIGKILL);
      EXPECT_EQ(dir.read(output), old);
    }
  }
}

// A listing whose output is a pipe that nobody reads any more ends as SIGPIPE ends a program:
// status 141, and nothing more shown, on standard output or standard error. The output is
// standard output itself (CONS:, and /dev/stdout by name) or a named pipe; its reader takes the
// first bytes and goes, as `| head -c 10` does.
TEST_F(Faults, AListingIntoAPipeThatNobodyReadsAnyMoreEndsAsABrokenPipe) {
  std::string list;
  for (int line = 0; line < 20000; ++line) {
    list += "WADS/KEEP.TXT\r\n";
  }
  dir.write("BIG.LST", list);
  for (const char* output : {"CONS:", "/dev/stdout", "OUT.PIPE"}) {
    SCOPED_TRACE(output);
    Pipe screen;
    Pipe errors;
    int named = -1;
    Launch l = launch({"BIG.LST", output});
    l.errors = errors.writeEnd();
    if (std::string_view(output) == "OUT.PIPE") {
      ASSERT_EQ(mkfifo(dir.at("OUT.PIPE").c_str(), 0600), 0);
      named = open(dir.at("OUT.PIPE").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(named, 0);
    } else {
      l.output = screen.writeEnd();
    }
    Program program(l);
    screen.closeWriteEnd();
    errors.closeWriteEnd();
    const int reader = named >= 0 ? named : screen.readEnd();
    char first[10];
    ASSERT_TRUE(waitUntil([&] { return read(reader, first, sizeof first) == sizeof first; }));
    EXPECT_EQ(std::string(first, sizeof first), "WadRoll wa");
    if (named >= 0) {
      close(named);
      std::filesystem::remove(dir.at("OUT.PIPE"));
    } else {
      screen.closeReadEnd();
    }
    const Ending ending = program.wait(20s);
    EXPECT_FALSE(ending.timedOut);
    EXPECT_EQ(ending.status, 128 + SIGPIPE);
    EXPECT_EQ(visible(program.shown()), "");
    EXPECT_EQ(visible(takeWaiting(errors.readEnd())), "");
  }
}

// A named pipe, as the list file or as a description file, that the run opens before any
// writer has come is waited for, as a file's data would be: the writer that comes later is
// read whole. Its data may hold zero bytes, which count against the longest line no more than on
// a disk file: the entry is the one the same bytes give from a disk file. A stop signal ends the
// wait at once, with the entries before it kept.
TEST_F(Faults, ANamedPipeOpenedBeforeItsWriterWaitsForIt) {
  const std::string keepOnly = listingOf("WADS/KEEP.TXT\r\n", "OUT.TXT");
  const std::string description =
      labelled("Title", std::string(25, 'd')) + std::string(32716, '\0') + "\r\n" + kKeep;
  dir.write("WADS/LATE.TXT", description);
  const std::string withLate = listingOf("WADS/KEEP.TXT\r\nWADS/LATE.TXT\r\n", "OUT.TXT");
  std::filesystem::remove(dir.at("WADS/LATE.TXT"));
  const std::string heading = "WadRoll wad data listings:\r\n\r\n";
  const struct {
    const char* what;
    std::string list;  // the list file's bytes; empty: the list is the named pipe
    std::string pipe;
    std::string sent;  // what the late writer sends
    std::string expected;
  } cases[] = {
      {"the list file", "", "LATE.LST", "WADS/KEEP.TXT\r\n", keepOnly},
      {"a description file", "WADS/KEEP.TXT\r\nWADS/LATE.TXT\r\n", "WADS/LATE.TXT", description,
       withLate},
  };
  for (const auto& c : cases) {
    for (const int stop : {0, SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(c.what) + (stop == 0 ? "" : std::string(", ") + strsignal(stop)));
      ASSERT_EQ(mkfifo(dir.at(c.pipe).c_str(), 0600), 0);
      const std::string list = c.list.empty() ? c.pipe : "LIST.LST";
      if (!c.list.empty()) {
        dir.write("LIST.LST", c.list);
      }
      Program program(launch({list, "OUT.TXT"}));
      ASSERT_TRUE(waitUntilBlockedIn(program.pid(), "poll"));
      std::this_thread::sleep_for(100ms);
      if (stop != 0) {
        kill(program.pid(), stop);
      } else {
        std::thread late([&] {
          const int writer = open(dir.at(c.pipe).c_str(), O_WRONLY | O_CLOEXEC);
          ASSERT_GE(writer, 0);
          EXPECT_EQ(write(writer, c.sent.data(), c.sent.size()),
                    static_cast<ssize_t>(c.sent.size()));
          close(writer);
        });
        late.join();
      }
      const Ending ending = program.wait(10s);
      EXPECT_FALSE(ending.timedOut);
      EXPECT_EQ(ending.status, stop == 0 ? 0 : -1);
      EXPECT_EQ(ending.signal, stop);
      EXPECT_EQ(visible(program.shown()), "");
      const std::string before = c.list.empty() ? heading : keepOnly;
      EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(stop == 0 ? c.expected : before));
      std::filesystem::remove(dir.at(c.pipe));
    }
  }
}

// A program in another process that holds a lock on a file until its standard input closes,
// through python3: the kinds of lock of the table below, and SQLite's write transaction.
constexpr const char* kLockHolder = R"python(
import fcntl, os, sqlite3, struct, sys
kind, path = sys.argv[1], sys.argv[2]
def ofd(lock_type, start, length):
    return struct.pack("hhqqi4x", lock_type, os.SEEK_SET, start, length, 0)
if kind == "sqlite":
    connection = sqlite3.connect(path, isolation_level=None)
    connection.execute("BEGIN IMMEDIATE")
    connection.execute("INSERT INTO t VALUES (1)")
else:
    fd = os.open(path, os.O_RDWR)
    if kind == "flock shared":
        fcntl.flock(fd, fcntl.LOCK_SH)
    elif kind == "flock exclusive":
        fcntl.flock(fd, fcntl.LOCK_EX)
    elif kind == "lockf on bytes 10 to 19":
        fcntl.lockf(fd, fcntl.LOCK_EX, 10, 10)
    elif kind == "lockf on the whole file":
        fcntl.lockf(fd, fcntl.LOCK_EX)
    elif kind == "lockf shared on bytes 0 to 9, exclusive on 100 to 109":
        fcntl.lockf(fd, fcntl.LOCK_SH, 10, 0)
        fcntl.lockf(fd, fcntl.LOCK_EX, 10, 100)
    elif kind == "F_OFD_SETLK write lock":
        fcntl.fcntl(fd, fcntl.F_OFD_SETLK, ofd(fcntl.F_WRLCK, 0, 0))
    elif kind == "F_OFD_SETLK read lock":
        fcntl.fcntl(fd, fcntl.F_OFD_SETLK, ofd(fcntl.F_RDLCK, 0, 0))
    else:
        sys.exit(3)
print("held", flush=True)
sys.stdin.read()
)python";

// A description file on which another program holds a lock: refused with 70 "Permission
// denied" for an exclusive lock of any kind, whole-file or record, on any part of the file;
// read for a shared one, which never keeps a reader out. Another run's output, which it holds
// locked from its opening to its close, is refused too. Once the holder has gone, each file is
// read.
TEST_F(Faults, ADescriptionFileIsRefusedWhileAnotherProgramHoldsAnExclusiveLockOnIt) {
  const std::string python = "/usr/bin/python3";
  if (testing::runProcess({python, "-c", "import fcntl, sqlite3"}).exitStatus != 0) {
    GTEST_SKIP() << "python3 with its sqlite3 module is not there";
  }
  const struct {
    const char* holder;
    int status;
  } cases[] = {
      {"flock shared", 0},
      {"flock exclusive", 70},
      {"lockf on bytes 10 to 19", 70},
      {"lockf on the whole file", 70},
      {"lockf shared on bytes 0 to 9, exclusive on 100 to 109", 70},
      {"F_OFD_SETLK write lock", 70},
      {"F_OFD_SETLK read lock", 0},
      {"sqlite", 70},
  };
  const std::string refused = failureLine("Permission denied", "0102");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    const bool sqlite = std::string_view(c.holder) == "sqlite";
    const std::string file = sqlite ? "WADS/BASE.DB" : "WADS/KEEP.TXT";
    if (sqlite) {
      ASSERT_EQ(testing::runProcess({python, "-c",
                                     "import sqlite3, sys\n"
                                     "sqlite3.connect(sys.argv[1]).execute('CREATE TABLE t (x)')",
                                     dir.at(file)})
                    .exitStatus,
                0);
    }
    dir.write("LIST.LST", file + "\r\n");
    const std::string expected = listingOf(file + "\r\n", "OUT.TXT");
    Pipe keep;
    Pipe told;
    const pid_t holder = testing::startChild({{python, "-c", kLockHolder, c.holder, dir.at(file)},
                                              "",
                                              keep.readEnd(),
                                              told.writeEnd(),
                                              kInherit,
                                              std::nullopt,
                                              false,
                                              {}});
    keep.closeReadEnd();
    told.closeWriteEnd();
    std::string held;
    for (char byte = 0; byte != '\n' && read(told.readEnd(), &byte, 1) == 1;) {
      held += byte;
    }
    ASSERT_EQ(held, "held\n");
    Program locked(launch({"LIST.LST", "OUT.TXT"}));
    EXPECT_EQ(locked.wait().status, c.status);
    EXPECT_EQ(visible(locked.shown()), c.status == 0 ? "" : visible(refused));
    EXPECT_EQ(
        visible(dir.read("OUT.TXT")),
        visible(c.status == 0 ? expected : std::string("WadRoll wad data listings:\r\n\r\n")));
    keep.closeWriteEnd();
    EXPECT_EQ(testing::waitForChild(holder, 10s).status, 0);
    Program free(launch({"LIST.LST", "OUT.TXT"}));
    EXPECT_EQ(free.wait().status, 0);
    EXPECT_EQ(visible(dir.read("OUT.TXT")), visible(expected));
  }

  // Another run holding its output, while it waits for its first list line.
  const ListPipe list(dir.at("HOLD.LST"));
  Program holding(launch({"HOLD.LST", "WADS/HELD.TXT"}));
  ASSERT_TRUE(waitUntilBlockedIn(holding.pid(), "poll"));
  ASSERT_TRUE(dir.exists("WADS/HELD.TXT"));
  dir.write("LIST.LST", "WADS/HELD.TXT\r\n");
  Program other(launch({"LIST.LST", "OUT.TXT"}));
  EXPECT_EQ(other.wait().status, 70);
  EXPECT_EQ(visible(other.shown()), visible(refused));
  list.send("WADS/KEEP.TXT\r\n\x1a");
  EXPECT_EQ(holding.wait().status, 0);
  Program after(launch({"LIST.LST", "OUT.TXT"}));
  EXPECT_EQ(after.wait().status, 0);
}

}  // namespace
}  // namespace wadroll
