/*
 * Checks name acceptance and device recognition on their own, then again through FileTable over a
 * MemoryFileSystem. The names in kNameCases serve twice: each is judged directly, and the refused
 * ones must then make both openings raise BadFileName. Device names go the same way, first
 * recognised by their leading bytes and then opened in each direction. The tests that open files
 * build a new file system and table for each case, so no open channel carries over to the next.
 */
#include "text/file_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "support/failures.h"
#include "support/temp_dir.h"
#include "platform/testing/memory_file_system.h"
#include "text/file_table.h"

namespace wadroll {
namespace {

using testing::visible;

using testing::failureAt;
using testing::failureOf;
using testing::numberOf;

struct NameCase {
  std::string name;
  bool acceptable;
};

// No reserved device belongs here, since FileTable does not apply the acceptability rule to those;
// COM3: is not one, so its colon counts as stray. The name with a zero byte is given its length of
// 3, because the literal alone would end at that byte and leave the acceptable name A.
const NameCase kNameCases[] = {
    {"LIST.LST", true},     {"C:\\WADS\\KEEP.TXT", true},
    {"c:keep.txt", true},   {"z:/wads/keep.txt", true},
    {"A B.TXT", true},      {"~$!#%&'()-@^_`{}.", true},
    {"\x7F\x80\xFF", true}, {"..\\UP.TXT", true},
    {"*.TXT", false},       {"A?.TXT", false},
    {"A\tB", false},        {std::string("A\0B", 3), false},
    {"A\x1F", false},       {"A\"B", false},
    {"A+B", false},         {"A,B", false},
    {"A;B", false},         {"A<B", false},
    {"A=B", false},         {"A>B", false},
    {"A[B", false},         {"A]B", false},
    {"A|B", false},         {"AB:", false},
    {":A", false},          {"1:A", false},
    {"CC:A", false},        {"C::A", false},
    {"C:\\A:B", false},     {"COM3:", false},
};

TEST(FileNames, RefusesWildcardsControlBytesListedCharactersAndStrayColons) {
  for (const NameCase& c : kNameCases) {
    EXPECT_EQ(isAcceptableFileName(c.name), c.acceptable) << visible(c.name);
  }
}

// Long names are tested many bytes at a time: every byte value, at every place of names long
// and short, must be judged as it is between two digits, where no colon is a drive letter's.
TEST(FileNames, JudgesEveryByteTheSameAtEveryPlaceOfAName) {
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    // The reference name has three bytes, too few for the 16-byte test, so it is judged by the
    // byte table alone.
    const bool acceptable = isAcceptableFileName(std::string{'1', byte, '1'});
    // Sizes up to 7 use the table only, 8 to 15 join two overlapping halves, and from 16 on whole
    // groups are tested. At 40 the groups start at 0, 16 and 24, the last one overlapping.
    for (std::size_t size = 1; size <= 40; ++size) {
      for (std::size_t at = 0; at < size; ++at) {
        std::string name(size, '1');
        name[at] = byte;
        ASSERT_EQ(isAcceptableFileName(name), acceptable) << visible(name);
      }
    }
  }
  // A drive letter's colon is accepted in a long name too, and only there.
  EXPECT_TRUE(isAcceptableFileName("C:\\WADS\\LONGNAMES\\KEEP.TXT"));
  // The colon at index 1 is passed over, and the search must still go on to the one at index 22.
  EXPECT_FALSE(isAcceptableFileName("C:\\WADS\\LONGNAMES\\KEEP:TXT"));
  EXPECT_FALSE(isAcceptableFileName("1:\\WADS\\LONGNAMES\\KEEP.TXT"));
}

TEST(FileNames, RaisesBadFileNameBeforeOpeningEitherWay) {
  for (const NameCase& c : kNameCases) {
    if (c.acceptable) {
      continue;
    }
    MemoryFileSystem files;
    // The file exists under the refused name, so the failure cannot come from a missing file.
    files.add(c.name, "A\r\n");
    FileTable table(files);
    const std::optional<RunError> reading = failureOf([&] { table.openForReading(c.name, 1); });
    const std::optional<RunError> writing = failureOf([&] { table.openForWriting(c.name, 3); });
    EXPECT_EQ(failureAt(reading),
              failureAt(ErrorNumber::BadFileName, FailingOperation::OpenForReading, 1))
        << visible(c.name);
    EXPECT_EQ(failureAt(writing),
              failureAt(ErrorNumber::BadFileName, FailingOperation::OpenForWriting, 3))
        << visible(c.name);
    // Zero openings show that the name was refused before the file system was asked to open it.
    EXPECT_EQ(files.openings(c.name), 0) << visible(c.name);
  }
}

TEST(FileNames, KnowsTheReservedDevicesByTheirFirstFiveBytes) {
  const std::pair<std::string, ReservedDevice> cases[] = {
      {"KYBD:", ReservedDevice::Keyboard},
      {"kybd:", ReservedDevice::Keyboard},
      {"KyBd:C:\\X*", ReservedDevice::Keyboard},
      {"SCRN:", ReservedDevice::Screen},
      {"cons:", ReservedDevice::StandardOutput},
      {"LPT1:", ReservedDevice::Printer},
      {"lpt2:", ReservedDevice::Printer},
      {"LPT3:", ReservedDevice::Printer},
      {"COM1:", ReservedDevice::SerialPort},
      {"Com2:", ReservedDevice::SerialPort},
      {"PIPE:", ReservedDevice::Pipe},
      {"LPT4:", ReservedDevice::None},
      {"COM3:", ReservedDevice::None},
      {"KYBD", ReservedDevice::None},
      {"KYBDX:", ReservedDevice::None},
      {"KYB:", ReservedDevice::None},
      {"CON", ReservedDevice::None},
      {"", ReservedDevice::None},
  };
  for (const auto& [name, device] : cases) {
    EXPECT_EQ(reservedDevice(name), device) << name;
  }
}

// The failure expected in each direction; an empty one means that the opening succeeds.
struct DeviceCase {
  std::string name;
  std::optional<ErrorNumber> reading;  // none: opens
  std::optional<ErrorNumber> writing;
};

TEST(FileNames, OpensAReservedDeviceOnlyInTheDirectionItServes) {
  constexpr auto kBadMode = ErrorNumber::BadFileMode;
  constexpr auto kUnavailable = ErrorNumber::DeviceUnavailable;
  const DeviceCase cases[] = {
      {"KYBD:", std::nullopt, kBadMode},     {"SCRN:", kBadMode, std::nullopt},
      {"CONS:", kBadMode, std::nullopt},     {"LPT1:", kBadMode, kUnavailable},
      {"LPT2:", kBadMode, kUnavailable},     {"LPT3:", kBadMode, kUnavailable},
      {"COM1:", kUnavailable, kUnavailable}, {"COM2:", kUnavailable, kUnavailable},
      {"PIPE:", kUnavailable, kUnavailable},
  };
  for (const DeviceCase& c : cases) {
    MemoryFileSystem files;
    // The print function does nothing but must be there, as SCRN: is unavailable for writing
    // without one.
    FileTable table(files, [](std::string_view) {});
    // The two directions use different channels: KYBD: opens here, and writing on the same channel
    // would then raise FileAlreadyOpen instead of BadFileMode.
    const std::optional<RunError> reading = failureOf([&] { table.openForReading(c.name, 2); });
    const std::optional<RunError> writing = failureOf([&] { table.openForWriting(c.name, 3); });
    EXPECT_EQ(failureAt(reading),
              c.reading ? failureAt(*c.reading, FailingOperation::OpenForReading, 2) : "none")
        << c.name;
    EXPECT_EQ(failureAt(writing),
              c.writing ? failureAt(*c.writing, FailingOperation::OpenForWriting, 3) : "none")
        << c.name;
    table.closeAll();
  }
}

}  // namespace
}  // namespace wadroll
