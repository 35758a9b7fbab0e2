#include "sources/found_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/real_collection_files.h"
#include "support/temp_dir.h"
#include "testing/memory_collection_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/process.h"
#endif

namespace wadroll {
namespace {

using testing::TempDir;

// Everything the search hands on, one line each, in order.
class Recorded : public FoundFiles {
 public:
  void found(const FoundFile& file) override {
    lines.push_back((file.named ? "named " : "found ") + file.path +
                    (file.archive.empty() ? "" : " with " + file.archive) +
                    (file.wad.empty() ? "" : " and " + file.wad));
  }
  void problem(const std::string& path, const std::string& message) override {
    lines.push_back("problem " + path + ": " + message);
  }
  void passedOver(const std::string& path) override { lines.push_back("passed " + path); }

  std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

// A path as the search hands it out: with '/' also where the system writes '\\'.
std::string slashed(std::string path) {
#ifdef _WIN32
  std::replace(path.begin(), path.end(), '\\', '/');
#endif
  return path;
}

// The tests run in a fresh directory that is also the current one, so that paths can be given
// relative to it, as a user types them.
class FoundFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  Lines find(const std::vector<std::string>& paths) {
    Recorded recorded;
    counts = findFiles(paths, files, recorded);
    return recorded.lines;
  }

  // False where the system does not let this user make symbolic links.
  bool link(const std::string& target, const std::string& name) {
    std::error_code error;
    std::filesystem::create_symlink(target, dir.at(name), error);
    return !error;
  }

  TempDir dir;
  RealCollectionFiles files;
  FindCounts counts;

 private:
  std::filesystem::path previous_;
};

TEST_F(FoundFilesTest, WalksAFolderInNaturalOrderUnderTheNameGiven) {
  dir.write("maps/map10.txt", "");
  dir.write("maps/map2.txt", "");
  dir.write("maps/MAP1.TXT", "");
  dir.write("maps/Map3.Txt", "");
  dir.write("maps/map2/inner.txt", "");
  dir.write("maps/map2/deeper/e1m1.txt", "");
  dir.write("maps/map2/readme.md", "");
  dir.write("maps/empty/.keep", "");
  dir.write("maps/map10.wad", "");
  dir.write("maps/.txt", "");
  // An output being written here, by this program, is none of the collection's files.
  dir.write("maps/.list.txt.AbCdEf.wadroll-part", "");
  // A subfolder is walked where its name falls among the files: "map2" before "map2.txt".
  EXPECT_EQ(find({"maps"}),
            (Lines{"passed maps/.txt", "passed maps/empty/.keep", "found maps/MAP1.TXT",
                   "found maps/map2/deeper/e1m1.txt", "found maps/map2/inner.txt",
                   "passed maps/map2/readme.md", "found maps/map2.txt", "found maps/Map3.Txt",
                   "found maps/map10.txt and maps/map10.wad"}));
  EXPECT_EQ(counts.foldersWalked, 4U);
  EXPECT_EQ(find({"maps/"}).front(), "passed maps/.txt");
  EXPECT_EQ(find({"./maps/map2/deeper"}), Lines{"found ./maps/map2/deeper/e1m1.txt"});
  EXPECT_EQ(find({dir.path() + "/maps/map2/deeper"}),
            Lines{"found " + slashed(dir.path()) + "/maps/map2/deeper/e1m1.txt"});
}

TEST_F(FoundFilesTest, FindsArchivesAndPairsArchivesAndWadsWithTheDescriptionOfTheirName) {
  dir.write("idgames/keep.txt", "");
  dir.write("idgames/KEEP.ZIP", "");
  // Of two archives of the name the first in the folder's order is the pair; the other is an
  // add-on of its own.
  dir.write("idgames/keep.7z", "");
  dir.write("idgames/mines.tar.gz", "");
  dir.write("idgames/mines.txt", "");
  dir.write("idgames/lone.pk3", "");
  dir.write("idgames/lone.wad", "");
  // A WAD of the description's name, letter case ignored, is its WAD.
  dir.write("idgames/Mines.WAD", "");
  dir.write("idgames/sub/keep.zip", "");  // another folder: no pair
  dir.write("idgames/sub/mines.wad", "");
  EXPECT_EQ(find({"idgames"}),
            (Lines{"found idgames/keep.txt with idgames/keep.7z", "found idgames/KEEP.ZIP",
                   "found idgames/lone.pk3", "passed idgames/lone.wad",
                   "found idgames/mines.txt with idgames/mines.tar.gz and idgames/Mines.WAD",
                   "found idgames/sub/keep.zip",
                   "passed idgames/sub/mines.wad"}));
  // A file named is read as it is, alone.
  EXPECT_EQ(find({"idgames/keep.txt"}), Lines{"named idgames/keep.txt"});
}

TEST_F(FoundFilesTest, FollowsLinksButNotBackUpAndGoesOnPastWhatIsBroken) {
  dir.write("maps/a/x.txt", "");
  dir.write("maps/z.txt", "");
  dir.write("elsewhere/o.txt", "");
  if (!link("..", "maps/a/up")) {
    GTEST_SKIP() << "symbolic links cannot be made here";
  }
  ASSERT_TRUE(link("../../maps", "maps/a/round"));
  ASSERT_TRUE(link("self", "maps/a/self"));
  ASSERT_TRUE(link("../elsewhere", "maps/linked"));
  ASSERT_TRUE(link("nowhere.txt", "maps/gone.txt"));
  ASSERT_TRUE(link("nowhere.wad", "maps/gone.wad"));
  ASSERT_TRUE(link("../elsewhere/o.txt", "maps/o.txt"));
  EXPECT_EQ(find({"maps"}),
            (Lines{"problem maps/a/round: Too many levels of symbolic links",
                   "problem maps/a/self: Too many levels of symbolic links",
                   "problem maps/a/up: Too many levels of symbolic links", "found maps/a/x.txt",
                   "problem maps/gone.txt: No such file or directory", "found maps/linked/o.txt",
                   "found maps/o.txt", "found maps/z.txt"}));
  EXPECT_EQ(counts.foldersWalked, 3U);
}

// Whatever is not a folder is handed on as named, missing or not: reading it tells why it
// cannot be read, in the words used for every file.
TEST_F(FoundFilesTest, TakesNamedPathsInTheirOrder) {
  dir.write("maps/e1.txt", "");
  dir.write("notes.md", "");
  dir.write("@odd.txt", "");
  EXPECT_EQ(
      find({"notes.md", "missing.txt", "maps", "maps/e1.txt", "maps/e1.txt/x", "./@odd.txt", "@"}),
      (Lines{"named notes.md", "named missing.txt", "found maps/e1.txt", "named maps/e1.txt",
             "named maps/e1.txt/x", "named ./@odd.txt", "named @"}));
}

// The command line's own paths are told from those a list names, and those of its lists and
// folders that cannot be read are counted: a run whose every path leads nowhere writes nothing.
TEST_F(FoundFilesTest, CountsTheGivenListsAndFoldersThatCannotBeRead) {
  dir.write("maps/e1.txt", "");
  dir.write("wads.lst", "maps/e1.txt\nmissing.txt\n");
  std::vector<std::string> given;
  class Given : public Recorded {
   public:
    explicit Given(std::vector<std::string>& given) : given_(given) {}
    void found(const FoundFile& file) override {
      if (file.given) {
        given_.push_back(file.path);
      }
    }

   private:
    std::vector<std::string>& given_;
  };
  const struct {
    std::vector<std::string> paths;
    std::size_t unread;
    std::vector<std::string> given;
  } cases[] = {
      {{"maps", "@wads.lst", "maps/e1.txt"}, 0, {"maps/e1.txt"}},
      {{"Mpas"}, 0, {"Mpas"}},  // a missing path is a file to the search: its reading tells
      {{"@missing.lst", "@maps", "maps"}, 2, {}},
      {{"@missing.lst", "missing.txt"}, 1, {"missing.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paths.front());
    given.clear();
    Given sink(given);
    EXPECT_EQ(findFiles(c.paths, files, sink).givenUnread, c.unread);
    EXPECT_EQ(given, c.given);
  }
}

TEST_F(FoundFilesTest, ReadsAListRelativeToItsOwnFolder) {
  dir.write("lists/a.txt", "");
  dir.write("lists/readme.md", "");
  dir.write("lists/sub/b.txt", "");
  dir.write("lists/sub/c.TXT", "");
  dir.write("abs/d.txt", "");
  dir.write("lists/wads.lst",
            "\xEF\xBB\xBF"
            "a.txt\r\n"
            "# a comment\r\n"
            "\r\n"
            "   \t\r\n"
            "  readme.md \t\r\n"
            "sub\r\n"
            "missing.txt\r\n" +
                dir.at("abs/d.txt") + "\n" + "  # indented comment\n" + "sub/b.txt");
  EXPECT_EQ(find({"@lists/wads.lst"}),
            (Lines{"named lists/a.txt", "named lists/readme.md", "found lists/sub/b.txt",
                   "found lists/sub/c.TXT", "named lists/missing.txt",
                   "named " + slashed(dir.at("abs/d.txt")), "named lists/sub/b.txt"}));
  EXPECT_EQ(counts.listsRead, 1U);
  EXPECT_EQ(counts.foldersWalked, 1U);

  std::filesystem::current_path(dir.at("lists"));
  EXPECT_EQ(find({"@wads.lst"})[0], "named a.txt");
  EXPECT_EQ(find({"@./wads.lst"})[0], "named ./a.txt");
}

// Names in any script, given and found: UTF-8 in and out, whatever the system keeps them in.
TEST_F(FoundFilesTest, KeepsNamesWithBlanksAndLettersOfAnyScript) {
  const std::string folder = "My Wads \xc3\x96\xd0\x96";
  const std::string file = "Fj\xc3\xb6ll \xf0\x9f\x91\xbe.txt";
  const auto utf8Path = [](const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
  };
  std::filesystem::create_directories(utf8Path(folder));
  std::ofstream(utf8Path(folder + "/" + file)) << "";
  std::ofstream(utf8Path(folder + "/list.lst")) << file << "\n";
  EXPECT_EQ(find({folder, "@" + folder + "/list.lst", folder + "/" + file}),
            (Lines{"found " + folder + "/" + file, "passed " + folder + "/list.lst",
                   "named " + folder + "/" + file, "named " + folder + "/" + file}));
}

TEST_F(FoundFilesTest, TellsWhyAListCannotBeRead) {
  dir.write("folder.lst/x", "");
  EXPECT_EQ(find({"@missing.lst", "@folder.lst"}),
            (Lines{"problem missing.lst: No such file or directory",
                   "problem folder.lst: Is a directory"}));
  EXPECT_EQ(counts.listsRead, 0U);
  // The list is read through the collection's files, so whatever they refuse is refused.
  MemoryCollectionFiles memory;
  memory.addProblem("big.lst", ReadProblem::TooLarge, "File too large");
  Recorded recorded;
  findFiles({"@big.lst"}, memory, recorded);
  EXPECT_EQ(recorded.lines, Lines{"problem big.lst: File too large"});
}

#ifndef _WIN32
TEST_F(FoundFilesTest, GoesOnPastAFolderItMayNotRead) {
  if (geteuid() == 0 && !testing::canRunAsNobody()) {
    GTEST_SKIP() << "runs as root and cannot drop to the user nobody, whom mode 000 would stop";
  }
  dir.write("maps/a.txt", "");
  dir.write("maps/locked/x.txt", "");
  dir.write("maps/z.txt", "");
  ASSERT_EQ(chmod(dir.at("maps/locked").c_str(), 0), 0);
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string report;
    if (geteuid() == 0 && !testing::becomeNobody()) {
      report = "cannot become nobody";
    } else {
      for (const std::string& line : find({"maps"})) {
        report += line + "\n";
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
  EXPECT_EQ(report, "found maps/a.txt\nproblem maps/locked: Permission denied\nfound maps/z.txt\n");
}
#endif

TEST(CandidateNames, AreTxtFilesAndArchivesInAnyLetterCase) {
  for (const char* name : {"a.txt", "A.TXT", "map01.Txt", "x.tXt", "..txt", "a.zip", "A.PK3",
                           "a.7z", "a.pk7", "a.tar.gz"}) {
    EXPECT_TRUE(isCandidateName(name)) << name;
  }
  for (const char* name :
       {".txt", "txt", "a.txt.bak", "a.tx", "a_txt", "a.text", "", "a.wad", ".zip", "a.gz"}) {
    EXPECT_FALSE(isCandidateName(name)) << name;
  }
}

}  // namespace
}  // namespace wadroll
