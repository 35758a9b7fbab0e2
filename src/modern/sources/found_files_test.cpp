#include "modern/sources/found_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/real_collection_files.h"
#include "support/temp_dir.h"
#include "platform/testing/memory_collection_files.h"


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
  void walkedAlready(const std::string& path) override { lines.push_back("walked " + path); }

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

// Most tests walk folders held by the double, from its current folder "/home/me", as a user
// types paths relative to theirs.
class FoundFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { files.setCurrentFolder("/home/me"); }

  Lines find(const std::vector<std::string>& paths) {
    Recorded recorded;
    counts = findFiles(paths, files, recorded);
    return recorded.lines;
  }

  void write(const std::string& path) { files.add(path, ""); }

  MemoryCollectionFiles files;
  FindCounts counts;
};

TEST_F(FoundFilesTest, WalksAFolderInNaturalOrderUnderTheNameGiven) {
  write("maps/map10.txt");
  write("maps/map2.txt");
  write("maps/MAP1.TXT");
  write("maps/Map3.Txt");
  write("maps/map2/inner.txt");
  write("maps/map2/deeper/e1m1.txt");
  write("maps/map2/readme.md");
  write("maps/empty/.keep");
  write("maps/map10.wad");
  write("maps/.txt");
  files.addFolder("maps/nothing");
  // An output being written here, by this program, is none of the collection's files.
  write("maps/.list.txt.AbCdEf.wadroll-part");
  // Pipes, devices and sockets are passed over without a word, but where a description is
  // meant: reading it then says why it is not one.
  files.addProblem("maps/fifo", ReadProblem::NotAFile, "Not a regular file");
  files.addProblem("maps/fifo.txt", ReadProblem::NotAFile, "Not a regular file");
  // A subfolder is walked where its name falls among the files: "map2" before "map2.txt".
  EXPECT_EQ(find({"maps"}),
            (Lines{"passed maps/.txt", "passed maps/empty/.keep", "found maps/fifo.txt",
                   "found maps/MAP1.TXT", "found maps/map2/deeper/e1m1.txt",
                   "found maps/map2/inner.txt", "passed maps/map2/readme.md",
                   "found maps/map2.txt", "found maps/Map3.Txt",
                   "found maps/map10.txt and maps/map10.wad"}));
  EXPECT_EQ(counts.foldersWalked, 5U);
  EXPECT_EQ(find({"maps/"}).front(), "passed maps/.txt");
  EXPECT_EQ(find({"./maps/map2/deeper"}), Lines{"found ./maps/map2/deeper/e1m1.txt"});
  EXPECT_EQ(find({"/home/me/maps/map2/deeper"}),
            Lines{"found /home/me/maps/map2/deeper/e1m1.txt"});
}

TEST_F(FoundFilesTest, FindsArchivesAndPairsArchivesAndWadsWithTheDescriptionOfTheirName) {
  write("idgames/keep.txt");
  write("idgames/KEEP.ZIP");
  // Of two archives of the name the first in the folder's order is the pair; the other is an
  // add-on of its own.
  write("idgames/keep.7z");
  write("idgames/mines.tar.gz");
  write("idgames/mines.txt");
  write("idgames/lone.pk3");
  write("idgames/lone.wad");
  // A WAD of the description's name, letter case ignored, is its WAD.
  write("idgames/Mines.WAD");
  write("idgames/sub/keep.zip");  // another folder: no pair
  write("idgames/sub/mines.wad");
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
  write("maps/a/x.txt");
  write("maps/z.txt");
  write("elsewhere/o.txt");
  files.addLink("maps/a/up", "..");
  files.addLink("maps/a/round", "../../maps");
  files.addLink("maps/a/self", "self");
  files.addLink("maps/linked", "../elsewhere");
  files.addLink("maps/gone.txt", "nowhere.txt");
  files.addLink("maps/gone.wad", "nowhere.wad");
  files.addLink("maps/o.txt", "../elsewhere/o.txt");
  EXPECT_EQ(find({"maps"}),
            (Lines{"walked maps/a/round",
                   "problem maps/a/self: Too many levels of symbolic links",
                   "walked maps/a/up", "found maps/a/x.txt",
                   "problem maps/gone.txt: No such file or directory", "found maps/linked/o.txt",
                   "found maps/o.txt", "found maps/z.txt"}));
  EXPECT_EQ(counts.foldersWalked, 3U);
  // A link given on the command line is walked under the name given.
  files.addLink("short", "elsewhere");
  EXPECT_EQ(find({"short"}), Lines{"found short/o.txt"});
}

// A folder is walked once in a run, under the first way that leads there, however many links
// lead to it and whichever paths are given.
TEST_F(FoundFilesTest, WalksEachFolderOnceHoweverManyWaysLeadThere) {
  write("two/a/x.txt");
  write("two/b/y.txt");
  files.addLink("two/a/to-b", "../b");
  files.addLink("two/b/to-a", "../a");
  EXPECT_EQ(find({"two"}), (Lines{"walked two/a/to-b/to-a", "found two/a/to-b/y.txt",
                                  "found two/a/x.txt", "walked two/b"}));
  EXPECT_EQ(counts.foldersWalked, 3U);
  EXPECT_EQ(find({"two/b", "two/a", "two/b/to-a", "two/b"}),
            (Lines{"walked two/b/to-a/to-b", "found two/b/to-a/x.txt", "found two/b/y.txt",
                   "walked two/a", "walked two/b/to-a", "walked two/b"}));
  // Each folder linking twice to the next: 2^12 ways to the last one, which is walked once.
  write("chain/c12/last.txt");
  for (int level = 0; level < 12; ++level) {
    const std::string next = "../c" + std::to_string(level + 1);
    files.addLink("chain/c" + std::to_string(level) + "/one", next);
    files.addLink("chain/c" + std::to_string(level) + "/two", next);
  }
  const Lines chain = find({"chain/c0"});
  ASSERT_EQ(chain.size(), 13U);
  EXPECT_EQ(chain[0], "found chain/c0/one/one/one/one/one/one/one/one/one/one/one/one/last.txt");
  EXPECT_EQ(chain[1], "walked chain/c0/one/one/one/one/one/one/one/one/one/one/one/two");
  EXPECT_EQ(chain[12], "walked chain/c0/two");
  EXPECT_EQ(counts.foldersWalked, 13U);
}

// Whatever is not a folder is handed on as named, missing or not: reading it tells why it
// cannot be read, in the words used for every file.
TEST_F(FoundFilesTest, TakesNamedPathsInTheirOrder) {
  write("maps/e1.txt");
  write("notes.md");
  write("@odd.txt");
  EXPECT_EQ(
      find({"notes.md", "missing.txt", "maps", "maps/e1.txt", "maps/e1.txt/x", "./@odd.txt", "@"}),
      (Lines{"named notes.md", "named missing.txt", "found maps/e1.txt", "named maps/e1.txt",
             "named maps/e1.txt/x", "named ./@odd.txt", "named @"}));
}

// The command line's own paths are told from those a list names, and those of its lists and
// folders that cannot be read are counted: a run whose every path leads nowhere writes nothing.
TEST_F(FoundFilesTest, CountsTheGivenListsAndFoldersThatCannotBeRead) {
  write("maps/e1.txt");
  files.add("wads.lst", "maps/e1.txt\nmissing.txt\n");
  files.addFolder("locked");
  files.failListing("locked", ReadProblem::NotAllowed, "Permission denied");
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
      {{"locked", "maps"}, 1, {}},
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
  write("lists/a.txt");
  write("lists/readme.md");
  write("lists/sub/b.txt");
  write("lists/sub/c.TXT");
  write("/abs/d.txt");
  files.add("lists/wads.lst",
            "\xEF\xBB\xBF"
            "a.txt\r\n"
            "# a comment\r\n"
            "\r\n"
            "   \t\r\n"
            "  readme.md \t\r\n"
            "sub\r\n"
            "missing.txt\r\n"
            "/abs/d.txt\n"
            "  # indented comment\n"
            "sub/b.txt");
  EXPECT_EQ(find({"@lists/wads.lst"}),
            (Lines{"named lists/a.txt", "named lists/readme.md", "found lists/sub/b.txt",
                   "found lists/sub/c.TXT", "named lists/missing.txt", "named /abs/d.txt",
                   "named lists/sub/b.txt"}));
  EXPECT_EQ(counts.listsRead, 1U);
  EXPECT_EQ(counts.foldersWalked, 1U);

  files.setCurrentFolder("/home/me/lists");
  EXPECT_EQ(find({"@wads.lst"})[0], "named a.txt");
  EXPECT_EQ(find({"@./wads.lst"})[0], "named ./a.txt");
}

TEST_F(FoundFilesTest, TellsWhyAListCannotBeRead) {
  write("folder.lst/x");
  files.addProblem("big.lst", ReadProblem::TooLarge, "File too large");
  EXPECT_EQ(find({"@missing.lst", "@folder.lst", "@big.lst"}),
            (Lines{"problem missing.lst: No such file or directory",
                   "problem folder.lst: Is a directory", "problem big.lst: File too large"}));
  EXPECT_EQ(counts.listsRead, 0U);
}

// A folder that cannot be listed is told in the system's words, and the walk goes on past it;
// one whose listing breaks off part way is walked as far as it was listed.
TEST_F(FoundFilesTest, GoesOnPastAFolderItCannotList) {
  write("maps/a.txt");
  write("maps/locked/x.txt");
  write("maps/cut/y.txt");
  write("maps/z.txt");
  files.failListing("maps/locked", ReadProblem::NotAllowed, "Permission denied");
  files.failListing("maps/cut", ReadProblem::Other, "Input/output error", /*partWay=*/true);
  EXPECT_EQ(find({"maps"}),
            (Lines{"found maps/a.txt", "problem maps/cut: Input/output error",
                   "found maps/cut/y.txt", "problem maps/locked: Permission denied",
                   "found maps/z.txt"}));
  EXPECT_EQ(counts.foldersWalked, 2U);
  EXPECT_EQ(counts.givenUnread, 0U);
  EXPECT_EQ(find({"maps/locked"}), Lines{"problem maps/locked: Permission denied"});
  EXPECT_EQ(counts.givenUnread, 1U);
}

// The real files, where names in any script go to the system and back: UTF-8 in and out,
// whatever the system keeps them in.
TEST(FoundFilesOnDisk, KeepNamesWithBlanksAndLettersOfAnyScript) {
  const TempDir dir;
  const std::string folder = dir.path() + "/My Wads \xc3\x96\xd0\x96";
  const std::string file = "Fj\xc3\xb6ll \xf0\x9f\x91\xbe.txt";
  const auto utf8Path = [](const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
  };
  std::filesystem::create_directories(utf8Path(folder));
  std::ofstream(utf8Path(folder + "/" + file)) << "";
  std::ofstream(utf8Path(folder + "/list.lst")) << file << "\n";
  RealCollectionFiles files;
  Recorded recorded;
  findFiles({folder, "@" + folder + "/list.lst", folder + "/" + file}, files, recorded);
  const std::string shown = slashed(folder);
  EXPECT_EQ(recorded.lines,
            (Lines{"found " + shown + "/" + file, "passed " + shown + "/list.lst",
                   "named " + slashed(folder + "/" + file), "named " + shown + "/" + file}));
}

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
