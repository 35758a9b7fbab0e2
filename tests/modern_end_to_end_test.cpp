// The modern form as a collector uses it from the built program: a folder of real description
// files, files that cannot be read among good ones, and the old output kept through every kind
// of failure, a stop and a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "reading/charset/text_decoding.h"
#include "support/archive_fixtures.h"
#include "support/description_files.h"
#include "support/generated_descriptions.h"
#include "support/process.h"
#include "support/real_corpus.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using namespace std::chrono_literals;
using testing::kCastleKeep;
using testing::ProcessOptions;
using testing::runProcess;
using testing::TempDir;
using testing::wadrollBinary;

constexpr uid_t kNobody = 65534;

std::vector<nlohmann::json> jsonLines(const std::string& text) {
  std::vector<nlohmann::json> records;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    records.push_back(nlohmann::json::parse(line));
  }
  return records;
}

std::string decoded(std::string_view text, TextEncoding encoding) {
  std::string utf8;
  appendAsUtf8(utf8, text, encoding);
  return utf8;
}

// The files of `dir` whose names start with `prefix`: what a run left beside its output.
std::vector<std::string> namesStartingWith(const TempDir& dir, std::string_view prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) {
      names.push_back(name);
    }
  }
  return names;
}

// The corpus's own notes (SOURCES.tsv) say which of its files are not the template.
std::set<std::string> notTemplates(const std::filesystem::path& corpus) {
  std::set<std::string> names;
  std::istringstream in(testing::fileBytes((corpus / "SOURCES.tsv").string()));
  for (std::string line; std::getline(in, line);) {
    if (line.find("NOT the template") != std::string::npos) {
      names.insert(line.substr(0, line.find('\t')));
    }
  }
  return names;
}

TEST(ModernForm, ListsEveryRealDescriptionFileOfAFolderWithTheTitleItGives) {
  const auto corpus = testing::realCorpusDirectory();
  if (!corpus) {
    GTEST_SKIP() << "no corpus of real description files next to the source tree";
  }
  const std::set<std::string> prose = notTemplates(*corpus);
  ASSERT_FALSE(prose.empty());
  std::vector<std::string> templates;
  std::string passedOver;
  for (const std::string& file : testing::realCorpusFiles(*corpus)) {
    const std::string name = std::filesystem::path(file).filename().string();
    if (prose.contains(name)) {
      passedOver += "wadroll: " + file + ": passed over: not a description file\n";
    } else {
      templates.push_back(file);
    }
  }
  passedOver += "wadroll: " + (*corpus / "SOURCES.tsv").string() + ": passed over: not a .txt file\n";
  const auto result =
      runProcess({wadrollBinary(), corpus->string(), "--format", "jsonl", "--verbose"});
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  EXPECT_EQ(result.errors, passedOver);
  // Each record by its path; the folder is walked in natural order, not in the bytes' order.
  std::map<std::string, nlohmann::json> records;
  for (const nlohmann::json& record : jsonLines(result.output)) {
    records[record.at("path").get<std::string>()] = record;
  }
  ASSERT_EQ(records.size(), templates.size());
  for (const std::string& file : templates) {
    const std::string name = std::filesystem::path(file).filename().string();
    SCOPED_TRACE(name);
    ASSERT_TRUE(records.contains(file));
    const nlohmann::json& title = records[file]["title"];
    const auto own = testing::ownFields(testing::expandedLines(testing::fileBytes(file)));
    EXPECT_EQ(title.is_string() ? title.get<std::string>() : "",
              decoded(own.title, testing::judgedEncoding(name)));
  }
}

// Reading files on threads beside the run's own changes no byte: the real corpus walked with a
// missing file, a device and a readme named among its files gives the same output, lines on
// standard error and status with the reading on the run's thread alone (WADROLL_READERS=0), on
// the threads the machine chooses, and on more.
TEST(ModernForm, ReadersBesideTheRunChangeNoByte) {
  const auto corpus = testing::realCorpusDirectory();
  if (!corpus) {
    GTEST_SKIP() << "no corpus of real description files next to the source tree";
  }
  TempDir dir;
  dir.write("readme.txt", "Read me first.\nThanks: everybody\n");
  const std::vector<std::string> command = {
      wadrollBinary(), corpus->string(), "missing.txt", "/dev/zero", "readme.txt",
      corpus->string(), "--verbose", "--format", "html"};
  std::vector<testing::ProcessResult> results;
  for (const char* readers : {"WADROLL_READERS=0", "", "WADROLL_READERS=5"}) {
    ProcessOptions options;
    options.workingDirectory = dir.path();
    if (*readers != '\0') {
      options.environment = {readers};
    }
    results.push_back(runProcess(command, options));
  }
  EXPECT_EQ(results[0].exitStatus, 1);
  EXPECT_NE(results[0].errors.find("wadroll: /dev/zero: not a regular file"), std::string::npos);
  EXPECT_GT(results[0].output.size(), 100000u);
  for (std::size_t i = 1; i < results.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(results[i].exitStatus, results[0].exitStatus);
    EXPECT_EQ(results[i].errors, results[0].errors);
    EXPECT_TRUE(results[i].output == results[0].output);
  }
}

// Good files are listed whatever the others do: a missing one, one its user may not read, a
// device that never ends, a pipe that nobody writes and a readme. A folder named like a file is
// a folder, walked like any other.
TEST(ModernForm, BadFilesAreALineEachAndTheRunGoesOn) {
  TempDir dir;
  dir.write("good.txt", kCastleKeep);
  dir.write("locked.txt", kCastleKeep);
  dir.write("readme.txt", "Read me first.\nThanks: everybody\n");
  std::filesystem::create_directory(dir.at("x.txt"));
  ASSERT_EQ(mkfifo(dir.at("fifo.txt").c_str(), 0644), 0);
  ProcessOptions options;
  options.workingDirectory = dir.path();
  std::string binary = wadrollBinary();
  if (testing::canRunAsNobody()) {
    binary = testing::wadrollBinaryForNobody();
    ASSERT_FALSE(binary.empty());
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chown(dir.path().c_str(), kNobody, kNobody), 0);
    options.asNobody = true;
  }
  ASSERT_EQ(chmod(dir.at("locked.txt").c_str(), 0), 0);
  const auto result =
      runProcess({binary, "good.txt", "missing.txt", "x.txt", "locked.txt", "/dev/zero",
                  "fifo.txt", "readme.txt", "good.txt", "-o", "-"},
                 options);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.errors,
            "wadroll: missing.txt: No such file or directory\n"
            "wadroll: locked.txt: Permission denied\n"
            "wadroll: /dev/zero: not a regular file: a device or a pipe is not read\n"
            "wadroll: fifo.txt: not a regular file: a device or a pipe is not read\n"
            "wadroll: readme.txt: not a description file: fewer than two of the template's "
            "labels\n");
  // The good file, named twice, is listed twice.
  std::size_t shown = 0;
  for (std::size_t at = 0; (at = result.output.find("Castle Keep", at)) != std::string::npos;
       ++at) {
    ++shown;
  }
  EXPECT_EQ(shown, 2u) << result.output;
}

// A pipe named like an archive, beside the description of its name, and links named like
// archives to devices that never end or have nothing, in a folder walked: none is opened, so the
// run never waits on a writer or reads for ever, and the good file is listed. A hang fails on
// the time limit.
TEST(ModernForm, PipesAndDevicesNamedLikeArchivesAreNeverOpened) {
  TempDir dir;
  dir.write("f/keep.txt", kCastleKeep);
  ASSERT_EQ(mkfifo(dir.at("f/keep.zip").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(dir.at("f/alone.pk3").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/urandom", dir.at("f/random.7z").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", dir.at("f/null.tar.gz").c_str()), 0);
  ProcessOptions options;
  options.workingDirectory = dir.path();
  options.timeoutSeconds = 10;
  const auto result = runProcess({wadrollBinary(), "f", "-o", "out.txt"}, options);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.errors,
            "wadroll: f/alone.pk3: not a regular file: a device or a pipe is not read\n"
            "wadroll: f/keep.zip: not a regular file: a device or a pipe is not read\n"
            "wadroll: f/null.tar.gz: not a regular file: a device or a pipe is not read\n"
            "wadroll: f/random.7z: not a regular file: a device or a pipe is not read\n");
  EXPECT_NE(dir.read("out.txt").find("Castle Keep"), std::string::npos);
}

// A name on standard error is shown as the text output shows a path: a C1 control, which some
// terminals obey as an escape sequence, and a bidirectional override, which would show
// "maps/exe.txt" for "maps/<U+202E>txt.exe", as their code points, in a file's name and in an
// archive member's.
TEST(ModernForm, NamesOnStandardErrorCannotSteerTheTerminal) {
  TempDir dir;
  dir.write("csi\xC2\x9B" "2J.txt", "Read me first.\nThanks: everybody\n");
  dir.write("keep.zip", testing::zipOf({{.name = "keep\xE2\x80\xAEtxt.exe.txt",
                                          .data = kCastleKeep,
                                          .utf8Flag = true,
                                          .encrypted = true}}));
  ProcessOptions options;
  options.workingDirectory = dir.path();
  const auto result =
      runProcess({wadrollBinary(), "csi\xC2\x9B" "2J.txt", "\xE2\x81\xA6missing.txt", "keep.zip",
                  "-o", "-"},
                 options);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.errors,
            "wadroll: csi\\u{9B}2J.txt: not a description file: fewer than two of the template's "
            "labels\n"
            "wadroll: \\u{2066}missing.txt: No such file or directory\n"
            "wadroll: keep.zip: keep\\u{202E}txt.exe.txt: encrypted, and not read\n");
}

TEST(ModernForm, AFolderTheOutputCannotBeWrittenInLeavesEverythingAsItWas) {
  TempDir dir;
  dir.write("good.txt", kCastleKeep);
  const auto result = testing::runWadrollIn(dir.path(), {"good.txt", "-o", "nowhere/out.htm"});
  EXPECT_EQ(result.exitStatus, 3);
  // There was no old file to keep, so none is said to be kept.
  EXPECT_EQ(result.errors, "wadroll: nowhere/out.htm: No such file or directory\n");
  EXPECT_EQ(result.output, "");
  EXPECT_FALSE(dir.exists("nowhere"));
}

// The classic shape with a folder first is not read as two paths: it is refused with a hint,
// and nothing is read or written.
TEST(ModernForm, AFolderAndAnOutputNameAreRefusedWithAHint) {
  TempDir dir;
  dir.write("WADS/KEEP.TXT", kCastleKeep);
  dir.write("OUT.TXT", "yesterday");
  for (const char* output : {"OUT.TXT", "NEW.HTM"}) {
    const auto result = testing::runWadrollIn(dir.path(), {"WADS", output});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "wadroll: '" + std::string(output) +
                                 "' looks like the output: write it with -o '" + output +
                                 "'; see 'wadroll --help'\n");
  }
  EXPECT_EQ(dir.read("OUT.TXT"), "yesterday");
  EXPECT_FALSE(dir.exists("NEW.HTM"));
}

// A collection large enough for a run to be stopped in its middle.
class ModernStops : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    collection_ = new TempDir;
    const int count = std::getenv("WADROLL_HUGE_TESTS") != nullptr ? 200000 : 20000;
    ASSERT_EQ(testing::writeGeneratedCollection(collection_->path(), count).size(),
              static_cast<std::size_t>(count));
  }
  static void TearDownTestSuite() {
    delete collection_;
    collection_ = nullptr;
  }

  // Starts a run into out.txt in `dir` and signals it once its output is under way.
  int stoppedRun(const TempDir& dir, int signal) {
    testing::ChildSetup setup;
    setup.argv = {wadrollBinary(), collection_->path(), "-o", "out.txt"};
    setup.directory = dir.path();
    setup.output = testing::kDevNull;
    setup.errors = testing::kDevNull;
    const pid_t child = testing::startChild(setup);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Until its temporary output holds something: the run is then in its middle.
    for (bool started = false; !started && std::chrono::steady_clock::now() < deadline;) {
      for (const std::string& name : namesStartingWith(dir, ".out.txt")) {
        started = started || std::filesystem::file_size(dir.at(name)) > 0;
      }
      std::this_thread::sleep_for(1ms);
    }
    kill(child, signal);
    const testing::ChildEnd end = testing::waitForChild(child, 20s);
    return end.signal != 0 ? -end.signal : end.status;
  }

  static TempDir* collection_;
};
TempDir* ModernStops::collection_ = nullptr;

TEST_F(ModernStops, AStopLeavesTheOldOutputAndNoTemporaryFile) {
  TempDir dir;
  dir.write("out.txt", "yesterday's catalogue\n");
  // The run ends by the signal itself, as a shell around it expects of an interrupted program.
  EXPECT_EQ(stoppedRun(dir, SIGINT), -SIGINT);
  EXPECT_EQ(dir.read("out.txt"), "yesterday's catalogue\n");
  EXPECT_EQ(namesStartingWith(dir, ".out.txt"), std::vector<std::string>{});
}

TEST_F(ModernStops, AKillLeavesTheOldOutputAndTheNextRunCleansUp) {
  TempDir dir;
  dir.write("out.txt", "yesterday's catalogue\n");
  dir.write("good.txt", kCastleKeep);
  EXPECT_EQ(stoppedRun(dir, SIGKILL), -SIGKILL);
  EXPECT_EQ(dir.read("out.txt"), "yesterday's catalogue\n");
  EXPECT_EQ(namesStartingWith(dir, ".out.txt").size(), 1u);

  const auto next = testing::runWadrollIn(dir.path(), {"good.txt", "-o", "out.txt"});
  EXPECT_EQ(next.exitStatus, 0) << next.errors;
  EXPECT_NE(dir.read("out.txt").find("Castle Keep"), std::string::npos);
  EXPECT_EQ(namesStartingWith(dir, ".out.txt"), std::vector<std::string>{});
}

}  // namespace
}  // namespace wadroll
