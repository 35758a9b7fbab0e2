// The program as a user starts it: the usage screen and the failure end.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::ProcessOptions;
using testing::runProcess;
using testing::TempDir;
using testing::visible;
using testing::wadrollBinary;

const std::string kUsageScreen =
    "WADROLL.EXE - lists Doom add-on levels from their description files\r\n"
    "WADROLL [txtlist.lst] [outputfile] </asc> </htm>\r\n"
    "/asc  Force ascii output file\r\n"
    "/htm  Force HTML output file\r\n"
    "NG/NS/NM new music/sound/graphics\r\n"
    "S C D single coop & deathmatch\r\n";

TEST(Program, PrintsTheUsageScreenWithoutArguments) {
  const std::string& expected = kUsageScreen;
  TempDir dir;
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{wadrollBinary()}, {wadrollBinary(), "   "}}) {
    ProcessOptions options;
    options.workingDirectory = dir.path();
    const auto result = runProcess(argv, options);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(visible(result.output), visible(expected));
  }
}

// --help, -h and /? show the help screen: the modern form first, then the classic form's usage
// screen and the switches added to it; --version one line. A command line that is anything
// else, even by a letter's case or a blank, names a list file, unless it asks for the modern
// form.
TEST(Program, AnswersHelpAndVersionOnlyWhenAskedExactly) {
  const std::string help = "wadroll lists Doom add-ons from their description files:\r\n"
                           "  wadroll [OPTIONS] PATH... [-o OUTPUT]\r\n";
  const std::string classicPart =
      "\r\nThe classic form, that of the MS-DOS tool, byte for byte:\r\n" + kUsageScreen +
      "/tidy  Read the template as people write it today\r\n"
      "/utf8  Write UTF-8, each file decoded from its own character set\r\n"
      "/lint  Report, line by line, what the classic reading gets wrong\r\n";
  const std::string version = "wadroll " + testing::projectVersion() + "\r\n";
  const std::string notFound = "\r\nFile not found in module WADROLL  at address 0000:0101\r\n";
  const struct {
    std::vector<std::string> words;
    int status;
    std::string output;
  } cases[] = {
      {{"--help"}, 0, help},
      {{"-h"}, 0, help},
      {{"/?"}, 0, help},
      {{"--version"}, 0, version},
      {{"-H"}, 53, notFound},
      {{" --help"}, 53, notFound},
      {{"-h", "OUT.TXT"}, 53, notFound},
      {{"-h", ""}, 53, notFound},
  };
  EXPECT_TRUE(std::regex_match(testing::projectVersion(), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")))
      << testing::projectVersion();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0] + " and " + std::to_string(c.words.size() - 1) + " more");
    TempDir dir;
    ProcessOptions options;
    options.workingDirectory = dir.path();
    std::vector<std::string> argv = {wadrollBinary()};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const auto result = runProcess(argv, options);
    EXPECT_EQ(result.exitStatus, c.status);
    if (c.output == help) {
      // The modern form's options, then the classic form to the end, in the console's lines.
      EXPECT_EQ(visible(result.output.substr(0, help.size())), visible(help));
      EXPECT_NE(result.output.find("\r\n  -o, --output FILE"), std::string::npos)
          << visible(result.output);
      EXPECT_TRUE(result.output.ends_with(classicPart)) << visible(result.output);
    } else {
      EXPECT_EQ(visible(result.output), visible(c.output));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

// Asked for help in the modern form (a folder first, or among its options), the program shows
// the same screen as the classic --help, in the modern form's LF lines.
TEST(Program, BothFormsShowTheSameHelpScreen) {
  TempDir dir;
  dir.write("doom/keep.txt", "Title                   : Castle Keep\r\n");
  ProcessOptions options;
  options.workingDirectory = dir.path();
  const auto classic = runProcess({wadrollBinary(), "--help"}, options);
  ASSERT_EQ(classic.exitStatus, 0);
  std::string inLines;
  for (char c : classic.output) {
    if (c != '\r') {
      inLines.push_back(c);
    }
  }
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"doom", "--help"}, {"--verbose", "-h"}, {"doom", "-o", "x.htm", "--help"}}) {
    SCOPED_TRACE(words[0] + " " + words[1]);
    std::vector<std::string> argv = {wadrollBinary()};
    argv.insert(argv.end(), words.begin(), words.end());
    const auto modern = runProcess(argv, options);
    EXPECT_EQ(modern.exitStatus, 0);
    EXPECT_EQ(visible(modern.output), visible(inLines));
    EXPECT_EQ(modern.errors, "");
  }
  EXPECT_FALSE(dir.exists("x.htm"));
}

TEST(Program, MissingListFileLeavesTheOutputAloneAndExitsWithItsNumber) {
  TempDir dir;
  const std::string old = "old listing\r\n";
  dir.write("OUT.HTM", old);
  ProcessOptions options;
  options.workingDirectory = dir.path();
  const auto result = runProcess({wadrollBinary(), "MISSING.LST", "OUT.HTM"}, options);
  EXPECT_EQ(result.exitStatus, 53);
  // No key is awaited: standard input is not a terminal.
  EXPECT_EQ(visible(result.output),
            visible("\r\nFile not found in module WADROLL  at address 0000:0101\r\n"));
  EXPECT_EQ(dir.read("OUT.HTM"), old);
}

TEST(Program, FailureWithRedirectedInputShowsNoKeyPrompt) {
  TempDir dir;
  dir.write("EMPTY.LST", "");
  ProcessOptions options;
  options.workingDirectory = dir.path();
  options.input = "x";
  const auto result = runProcess({wadrollBinary(), "EMPTY.LST", "OUT.TXT"}, options);
  EXPECT_EQ(result.exitStatus, 62);
  EXPECT_EQ(result.output.find("Hit any key"), std::string::npos) << visible(result.output);
  EXPECT_EQ(visible(dir.read("OUT.TXT")), visible("WadRoll wad data listings:\r\n\r\n"));
}

}  // namespace
}  // namespace wadroll
