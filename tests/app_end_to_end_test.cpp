// The program as a user starts it: the usage screen and the failure end.
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"
#include "support/temp_dir.h"

namespace wadroll {
namespace {

using testing::ProcessOptions;
using testing::runProcess;
using testing::TempDir;
using testing::visible;
using testing::wadrollBinary;

TEST(Program, PrintsTheUsageScreenWithoutArguments) {
  const std::string expected =
      "WADROLL.EXE - lists Doom add-on levels from their description files\r\n"
      "WADROLL [txtlist.lst] [outputfile] </asc> </htm>\r\n"
      "/asc  Force ascii output file\r\n"
      "/htm  Force HTML output file\r\n"
      "NG/NS/NM new music/sound/graphics\r\n"
      "S C D single coop & deathmatch\r\n";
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
