#include "reading/archives/archive_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "reading/archives/description_member.h"
#include "support/archive_fixtures.h"
#include "support/real_collection_files.h"
#include "platform/testing/memory_collection_files.h"

namespace wadroll {
namespace {

using testing::PlainMember;
using testing::ZipMember;
using testing::zipOf;

constexpr std::size_t kMost = std::size_t{1} << 20;

const std::string kKeepText =
    "Title                   : Castle Keep\r\nAuthor                  : Ann\r\n";
const std::string kWad = std::string("PWAD\0\0\0\0\x0C\0\0\0", 12);

struct ArchiveCase {
  std::string label;
  std::string archiveName;
  std::string bytes;
  std::string member;  // the description read; empty: none
  std::string text;    // what it reads
  bool cut = false;
  bool readProblem = false;
  bool listingProblem = false;
  bool encrypted = false;
};

void PrintTo(const ArchiveCase& c, std::ostream* out) { *out << c.label; }

std::vector<ArchiveCase> archiveCases() {
  const std::string bomb(std::size_t{64} << 20, 'A');
  const std::string whole = zipOf({{"keep.wad", kWad}, {"keep.txt", kKeepText, true}});
  return {
      {"ZipDeflated", "keep.zip", whole, "keep.txt", kKeepText},
      {"ZipStored", "keep.zip", zipOf({{"keep.txt", kKeepText}, {"keep.wad", kWad}}), "keep.txt",
       kKeepText},
      {"Pk3", "castle.pk3", zipOf({{"maps/map01.wad", kWad, true}, {"castle.txt", kKeepText, true}}),
       "castle.txt", kKeepText},
      {"SevenZip", "keep.7z",
       testing::sevenZipOf({{"keep.wad", kWad}, {"keep.txt", kKeepText}}), "keep.txt", kKeepText},
      {"TarGz", "keep.tar.gz", testing::tarGzOf({{"keep/keep.wad", kWad}, {"keep/keep.txt", kKeepText}}),
       "keep/keep.txt", kKeepText},
      {"Rar", "keep.rar", testing::rarOf({{"keep.wad", kWad}, {"keep.txt", kKeepText}}),
       "keep.txt", kKeepText},
      {"DescriptionInASubfolder", "release.zip",
       zipOf({{"keep.wad", kWad}, {"docs/notes.txt", "notes"}, {"docs/keep.txt", kKeepText}}),
       "docs/keep.txt", kKeepText},
      {"TwoTextsTheTemplateWins", "release.zip",
       zipOf({{"readme.txt", "Just unzip it."}, {"levels.txt", kKeepText}}), "levels.txt",
       kKeepText},
      {"NoText", "keep.zip", zipOf({{"keep.wad", kWad}}), "", ""},
      {"UpperCaseName", "keep.zip", zipOf({{"KEEP.WAD", kWad}, {"KEEP.TXT", kKeepText}}),
       "KEEP.TXT", kKeepText},
      {"Utf8NameFlagged", "café.zip", zipOf({{"café.txt", kKeepText, false, true}}), "café.txt",
       kKeepText},
      {"Utf8NameUnflagged", "café.zip", zipOf({{"café.txt", kKeepText, false, false}}),
       "café.txt", kKeepText},
      {"Cp437NameUnflagged", "x.zip", zipOf({{"caf\x82.txt", kKeepText}}), "café.txt", kKeepText},
      {"Bomb", "keep.zip", zipOf({{"keep.txt", bomb, true}}), "keep.txt", bomb.substr(0, kMost),
       true},
      {"Encrypted", "keep.zip", zipOf({{"keep.txt", kKeepText, false, false, true}}), "keep.txt",
       "", false, true, false, true},
      // Cut inside the description's data: the zip's directory at its end is gone, and the
      // members are found from their own headers.
      {"Truncated", "keep.zip", whole.substr(0, whole.find("keep.txt") + 13), "keep.txt", "",
       false, true, true},
      {"TruncatedBeforeAnyMember", "keep.zip", whole.substr(0, 20), "", "", false, false, true},
      {"NotAnArchive", "keep.zip", kKeepText, "", "", false, false, true},
  };
}

// Names beyond ASCII reach libarchive's UTF-8 only through a UTF-8 character type, as the
// program's platform set-up chooses.
class Utf8CharacterType : public ::testing::Environment {
 public:
  void SetUp() override { std::setlocale(LC_CTYPE, "C.UTF-8"); }
};
const auto* const kUtf8CharacterType =
    ::testing::AddGlobalTestEnvironment(new Utf8CharacterType);

class ArchiveReading : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(ArchiveReading, FindsAndReadsTheDescriptionMember) {
  const ArchiveCase& c = GetParam();
  const ArchiveInput input = ArchiveInput::memory(c.bytes);
  const ArchiveListing listing = listArchive(input, 100);
  EXPECT_EQ(!listing.problem.empty(), c.listingProblem) << listing.problem;
  const auto reads = [&](std::size_t index) {
    const MemberData data = readMember(input, listing.members[index].position, kMost);
    return data.bytes.find("Title") != std::string::npos;
  };
  const auto chosen = descriptionMember(c.archiveName, listing.members, reads);
  if (c.member.empty()) {
    EXPECT_FALSE(chosen.has_value());
    return;
  }
  ASSERT_TRUE(chosen.has_value());
  const ArchiveMember& member = listing.members[*chosen];
  EXPECT_EQ(member.name, c.member);
  const MemberData data = readMember(input, member.position, kMost);
  if (!c.readProblem) {
    EXPECT_EQ(data.bytes == c.text, true) << data.bytes.size() << " bytes read";
  }
  EXPECT_EQ(data.cut, c.cut);
  EXPECT_EQ(!data.problem.empty(), c.readProblem) << data.problem;
  EXPECT_EQ(member.encrypted, c.encrypted);
}

INSTANTIATE_TEST_SUITE_P(Archives, ArchiveReading, ::testing::ValuesIn(archiveCases()),
                         [](const auto& info) { return info.param.label; });

TEST(ArchiveListing, StopsAtTheBoundOfMembers) {
  std::vector<ZipMember> members;
  for (int n = 0; n < 50; ++n) {
    members.push_back({"m" + std::to_string(n) + ".txt", "x"});
  }
  const std::string bytes = zipOf(members);
  const ArchiveListing listing = listArchive(ArchiveInput::memory(bytes), 10);
  EXPECT_EQ(listing.members.size(), 10U);
  EXPECT_TRUE(listing.moreMembers);
  EXPECT_EQ(listing.members.back().name, "m9.txt");
  EXPECT_FALSE(listArchive(ArchiveInput::memory(bytes), 50).moreMembers);
}

TEST(ArchiveListing, ReadsTheFirstTextsOnItsWayAndNothingElse) {
  const std::string bytes = testing::tarGzOf({{"a.TXT", "first"},
                                              {"keep.wad", kWad},
                                              {"b.txt", std::string(100, 'b')},
                                              {"c.txt", "third"}});
  const ArchiveListing listing = listArchive(ArchiveInput::memory(bytes), 10, {2, 10});
  ASSERT_EQ(listing.members.size(), 4U);
  EXPECT_TRUE(listing.members[0].read);
  EXPECT_EQ(listing.members[0].data.bytes, "first");
  EXPECT_FALSE(listing.members[1].read);
  EXPECT_TRUE(listing.members[2].read);
  EXPECT_EQ(listing.members[2].data.bytes, std::string(10, 'b'));
  EXPECT_TRUE(listing.members[2].data.cut);
  EXPECT_FALSE(listing.members[3].read);
  EXPECT_TRUE(listing.problem.empty());
}

// What one pass inflates is bounded (here by 1 MiB): a format read in order is listed no
// further than the bound, the members found before it kept; a zip, whose members are found by
// seeking, is listed whole, and inflates only what is read.
TEST(ArchiveListing, InflatesNoMoreThanItsBound) {
  const std::string zeros(std::size_t{3} << 20, '\0');
  const ArchiveBounds bounds{.leastInflated = std::size_t{1} << 20, .inflatedPerByte = 0};
  const std::string stopped =
      "stopped before inflating more than 1 MiB: the members after bomb.dat were not looked at";
  struct Case {
    std::string label;
    std::string bytes;
    std::vector<std::string> names;
    std::string text;  // what keep.txt reads; none when it was not reached
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"tar.gz, the bomb first",
       testing::tarGzOf({{"bomb.dat", zeros}, {"keep.txt", kKeepText}}), {"bomb.dat"}, "",
       {stopped}},
      {"tar.gz, the description first",
       testing::tarGzOf({{"keep.txt", kKeepText}, {"bomb.dat", zeros}, {"late.wad", kWad}}),
       {"keep.txt", "bomb.dat"}, kKeepText, {stopped}},
      {"7z", testing::sevenZipOf({{"bomb.dat", zeros}, {"keep.txt", kKeepText}}), {"bomb.dat"},
       "", {stopped}},
      {"zip", zipOf({{"bomb.dat", zeros, true}, {"keep.txt", kKeepText, true}}),
       {"bomb.dat", "keep.txt"}, kKeepText, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ArchiveListing listing =
        listArchive(ArchiveInput::memory(c.bytes), 10, {.texts = 1, .most = kMost, .bounds = bounds});
    std::vector<std::string> names;
    std::string text;
    for (const ArchiveMember& member : listing.members) {
      names.push_back(member.name);
      if (member.name == "keep.txt") {
        text = member.data.bytes;
      }
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(listing.warnings, c.warnings);
    EXPECT_TRUE(listing.problem.empty()) << listing.problem;
  }
  // The bound grows with the archive: a large archive is read whole.
  EXPECT_EQ(ArchiveBounds{}.mostInflated(1000), std::uint64_t{256} << 20);
  EXPECT_EQ(ArchiveBounds{}.mostInflated(std::uint64_t{1} << 30), std::uint64_t{32} << 30);
}

// A member's name past 4 KiB is no file's, and is passed over; the names together are bounded
// too, and the listing ends where they pass it.
TEST(ArchiveListing, BoundsTheMembersNames) {
  const std::string longName = std::string(5000, 'a') + ".txt";
  const std::string bytes = testing::tarGzOf(
      {{longName, "x"}, {"keep.txt", kKeepText}, {longName, "y"}, {"keep.wad", kWad}});
  const ArchiveListing listing = listArchive(ArchiveInput::memory(bytes), 10, {1, kMost});
  ASSERT_EQ(listing.members.size(), 2U);
  EXPECT_EQ(listing.members[0].name, "keep.txt");
  EXPECT_EQ(listing.members[0].data.bytes, kKeepText);
  EXPECT_EQ(listing.members[1].name, "keep.wad");
  EXPECT_EQ(listing.warnings, std::vector<std::string>{
                                  "2 members' names are longer than 4 KiB, and passed over"});

  // Every name counts, those passed over too.
  const std::string first =
      testing::tarGzOf({{"keep.txt", kKeepText}, {longName, "x"}, {"keep.wad", kWad}});
  const ArchiveListing bounded = listArchive(ArchiveInput::memory(first), 10,
                                             {.bounds = {.mostNameBytesInAll = 5000}});
  ASSERT_EQ(bounded.members.size(), 1U);
  EXPECT_EQ(bounded.members[0].name, "keep.txt");
  EXPECT_EQ(bounded.warnings,
            std::vector<std::string>{
                "the members' names pass 5 KiB in all; the rest were not looked at"});
}

// libarchive's tar reader takes a block of zeros for the end of an empty tar, and bids for any
// file of zeros; no add-on comes in an empty archive, so such a file is none.
TEST(ArchiveListing, ZerosAreNoArchive) {
  const std::string zeros(std::size_t{2} << 20, '\0');
  for (const std::string& bytes : {zeros, std::string(512, '\0')}) {
    const ArchiveListing listing = listArchive(ArchiveInput::memory(bytes), 10);
    EXPECT_FALSE(listing.opened);
    EXPECT_EQ(listing.problem, "it begins with zeros, not with an archive's header");
  }
  // An empty tar.gz is zeros inside its stream.
  const ArchiveListing empty = listArchive(ArchiveInput::memory(testing::tarGzOf({})), 10);
  EXPECT_FALSE(empty.opened);
  EXPECT_EQ(empty.problem, "it begins with zeros, not with an archive's header");
}

// A tar keeps a file of two names once, the second a hard link to the first: its data is the
// first one's, as the listing read it, or else read where the first one is.
TEST(ArchiveListing, AHardLinkReadsAsItsTarget) {
  const std::string bytes = testing::tarGzOf({{"docs/keep.txt", kKeepText},
                                              {"keep.txt", "", "docs/keep.txt"},
                                              {"keep.dat", kKeepText},
                                              {"other.txt", "", "keep.dat"},
                                              {"gone.txt", "", "gone.dat"}});
  const ArchiveInput input = ArchiveInput::memory(bytes);
  const ArchiveListing listing = listArchive(input, 10, {4, kMost});
  ASSERT_EQ(listing.members.size(), 5U);
  EXPECT_TRUE(listing.members[1].read);
  EXPECT_EQ(listing.members[1].data.bytes, kKeepText);
  EXPECT_FALSE(listing.members[3].read);
  EXPECT_EQ(listing.members[3].size, kKeepText.size());
  EXPECT_EQ(readMember(input, listing.members[3].position, kMost).bytes, kKeepText);
  EXPECT_EQ(listing.members[4].data.problem, "a hard link to gone.dat, which is not in the archive");
}

// libarchive fails on some 7z archives that 7-Zip reads (docs/robustness.md): its words are
// said to be its own.
TEST(ArchiveListing, SaysThatLibarchiveCouldNotReadA7z) {
  const std::string whole = testing::sevenZipOf({{"keep.txt", kKeepText}, {"keep.wad", kWad}});
  const std::string cut = whole.substr(0, whole.size() - 20);
  const ArchiveListing listing = listArchive(ArchiveInput::memory(cut), 10, {1, kMost});
  EXPECT_TRUE(listing.problem.starts_with("libarchive could not read this 7-Zip archive ("))
      << listing.problem;
  const std::string tarGz = testing::tarGzOf({{"keep.txt", kKeepText}});
  const ArchiveListing other =
      listArchive(ArchiveInput::memory(tarGz.substr(0, tarGz.size() - 8)), 10, {1, kMost});
  EXPECT_FALSE(other.problem.starts_with("libarchive")) << other.problem;
}

TEST(ArchiveListing, ReadsAFileByItsPathAndKnowsItsSize) {
  const std::string bytes = zipOf({{"keep.txt", kKeepText}});
  const std::string path = ::testing::TempDir() + "wadroll-archive-test.zip";
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  RealCollectionFiles files;
  ArchiveFiles archives(files);
  const ArchiveListing listing = archives.list(path, 10);
  std::remove(path.c_str());
  EXPECT_TRUE(listing.opened);
  EXPECT_EQ(listing.size, bytes.size());
  ASSERT_EQ(listing.members.size(), 1U);
  EXPECT_FALSE(archives.list(path, 10).opened);
}

// The archives of a collection are opened through its files: the formats that are read from
// their end (a zip's central directory, a 7z's header) seek in what was opened, and whatever
// the files refuse to open never reaches libarchive.
TEST(ArchiveListing, ReadsThroughTheCollectionsFiles) {
  MemoryCollectionFiles files;
  files.add("keep.zip", zipOf({{"keep.txt", kKeepText}, {"keep.wad", "PWAD"}}));
  files.add("keep.7z", testing::sevenZipOf({{"keep.txt", kKeepText}, {"keep.wad", "PWAD"}}));
  files.add("keep.tar.gz", testing::tarGzOf({{"keep.txt", kKeepText}, {"keep.wad", "PWAD"}}));
  files.addProblem("pipe.zip", ReadProblem::NotAFile, "Not a regular file");
  files.addFolder("folder.zip");
  ArchiveFiles archives(files);
  for (const char* path : {"keep.zip", "keep.7z", "keep.tar.gz"}) {
    SCOPED_TRACE(path);
    const ArchiveListing listing = archives.list(path, 10, {1, 100});
    EXPECT_TRUE(listing.opened) << listing.problem;
    EXPECT_EQ(listing.size, files.contents(path)->size());
    ASSERT_EQ(listing.members.size(), 2U);
    EXPECT_EQ(listing.members[0].data.bytes, kKeepText);
    const MemberData wad = archives.read(path, listing.members[1].position, 100, 1);
    EXPECT_EQ(wad.bytes, "WAD");
    EXPECT_EQ(wad.problem, "");
  }
  const struct {
    const char* path;
    const char* problem;
  } refused[] = {{"pipe.zip", "Not a regular file"},
                 {"folder.zip", "Is a directory"},
                 {"gone.zip", "No such file or directory"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.path);
    const ArchiveListing listing = archives.list(c.path, 10);
    EXPECT_FALSE(listing.opened);
    EXPECT_EQ(listing.problem, c.problem);
    EXPECT_EQ(archives.read(c.path, 0, 10, 0).problem, c.problem);
  }
}

// An archive that cannot be opened is told in the system's words, the same on POSIX and on
// Windows, whatever the name of its folder: the collection's files open it, not libarchive.
TEST(ArchiveListing, TellsWhyAFileCannotBeOpenedInTheSystemsWords) {
  const std::string name = "T\xc3\xa9" "l\xc3\xa9" "chargements";  // "Téléchargements"
  RealCollectionFiles files;
  ArchiveFiles archives(files);
  const ArchiveListing listing = archives.list(::testing::TempDir() + name + "/missing.zip", 10);
  EXPECT_FALSE(listing.opened);
  EXPECT_EQ(listing.problem, "No such file or directory");
}

TEST(ArchiveRecognition, TellsAnArchiveByItsFirstBytes) {
  EXPECT_TRUE(looksLikeArchive(zipOf({{"a.txt", "x"}})));
  EXPECT_TRUE(looksLikeArchive(testing::sevenZipOf({{"a.txt", "x"}})));
  EXPECT_TRUE(looksLikeArchive(testing::tarGzOf({{"a.txt", "x"}})));
  EXPECT_TRUE(looksLikeArchive(testing::rarOf({{"a.txt", "x"}})));
  std::string tar(512, '\0');
  tar.replace(257, 5, "ustar");
  EXPECT_TRUE(looksLikeArchive(tar));
  EXPECT_FALSE(looksLikeArchive(kKeepText));
  EXPECT_FALSE(looksLikeArchive("PK"));
  EXPECT_FALSE(looksLikeArchive(""));
}

TEST(ArchiveNames, KnowsTheEndingsAndTheBaseName) {
  for (const char* name :
       {"a.zip", "A.PK3", "a.7z", "a.pk7", "a.rar", "A.RAR", "a.tar.gz", "a.TGZ", "a.tar.xz"}) {
    EXPECT_TRUE(hasArchiveName(name)) << name;
  }
  for (const char* name : {"a.txt", "a.wad", ".zip", "zip", "a.gz", ".rar"}) {
    EXPECT_FALSE(hasArchiveName(name)) << name;
  }
  EXPECT_EQ(archiveBaseName("maps/Keep.tar.gz"), "Keep");
  EXPECT_EQ(archiveBaseName("keep.v2.zip"), "keep.v2");
  EXPECT_EQ(archiveBaseName("Keep.RAR"), "Keep");
  EXPECT_EQ(archiveBaseName("keep"), "keep");
}

}  // namespace
}  // namespace wadroll
