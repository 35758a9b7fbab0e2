/*
 * Checks how keyOfRecord turns hand-built console key events into key strings, and how
 * RealKeyboard reads handles that are no console: a pipe and the NUL device. The pipe tests send
 * bytes through a Pipe's writing end, poll or wait on the keyboard, and compare what comes back as
 * text through outcome. The stop test goes through the process-wide pending stop, so it clears
 * that before and after.
 */
#include "windows/keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "platform/run_error.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

using namespace std::string_literals;
using testing::visible;

KEY_EVENT_RECORD keyRecord(WORD virtualKey, WORD scanCode, char byte, bool down = true) {
  KEY_EVENT_RECORD record{};
  record.bKeyDown = down;
  record.wRepeatCount = 1;
  record.wVirtualKeyCode = virtualKey;
  record.wVirtualScanCode = scanCode;
  record.uChar.AsciiChar = byte;
  return record;
}

TEST(KeyOfRecord, CharactersAreTheirByteAndOtherKeysByteZeroAndTheScanCode) {
  struct Case {
    const char* name;
    KEY_EVENT_RECORD record;
    std::string key;
  };
  // The s suffix keeps the zero byte: a plain "\0\x48" would become an empty string. An empty key
  // means that the record gives no key at all.
  const Case cases[] = {
      {"letter", keyRecord('A', 0x1E, 'a'), "a"},
      {"Enter", keyRecord(VK_RETURN, 0x1C, '\r'), "\r"},
      {"Escape", keyRecord(VK_ESCAPE, 0x01, '\x1b'), "\x1b"},
      {"Ctrl-C", keyRecord('C', 0x2E, '\x03'), "\x03"},
      {"a byte above 127", keyRecord(VK_OEM_7, 0x28, '\x84'), "\x84"},
      {"Up", keyRecord(VK_UP, 0x48, 0), "\0\x48"s},
      {"Down", keyRecord(VK_DOWN, 0x50, 0), "\0\x50"s},
      {"Home", keyRecord(VK_HOME, 0x47, 0), "\0\x47"s},
      {"Delete", keyRecord(VK_DELETE, 0x53, 0), "\0\x53"s},
      {"F1", keyRecord(VK_F1, 0x3B, 0), "\0\x3b"s},
      {"F10", keyRecord(VK_F10, 0x44, 0), "\0\x44"s},
      {"F11 has the keyboard services' code", keyRecord(VK_F11, 0x57, 0), "\0\x85"s},
      {"F12 has the keyboard services' code", keyRecord(VK_F12, 0x58, 0), "\0\x86"s},
      {"a release", keyRecord('A', 0x1E, 'a', false), ""},
      {"Shift alone", keyRecord(VK_SHIFT, 0x2A, 0), ""},
      {"Ctrl alone", keyRecord(VK_CONTROL, 0x1D, 0), ""},
      {"Alt alone", keyRecord(VK_MENU, 0x38, 0), ""},
      {"Caps Lock", keyRecord(VK_CAPITAL, 0x3A, 0), ""},
      {"a key without a code", keyRecord(VK_PROCESSKEY, 0, 0), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visible(keyOfRecord(c.record)), visible(c.key)) << c.name;
  }
}

// Standard input as a pipe whose writing end the test holds.
struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  Pipe() { CreatePipe(&read, &write, nullptr, 0); }
  // A keyboard declared after its Pipe is destroyed first, so the reading handle outlives it.
  ~Pipe() {
    closeWrite();
    CloseHandle(read);
  }
  void send(std::string_view bytes) {
    DWORD written = 0;
    WriteFile(write, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  // Null marks the end as closed, so the destructor can call this again after a test has.
  void closeWrite() {
    if (write != nullptr) {
      CloseHandle(write);
      write = nullptr;
    }
  }
};

std::string outcome(const KeyPoll& poll) {
  switch (poll.outcome) {
    case KeyPoll::Outcome::Key:
      return visible(poll.key);
    case KeyPoll::Outcome::InputEnded:
      return "(end)";
    default:
      return "(none)";
  }
}

TEST(RealKeyboard, APipesBytesAreKeysUntilItEnds) {
  Pipe pipe;
  ASSERT_NE(pipe.read, nullptr);
  RealKeyboard keyboard(pipe.read);
  EXPECT_FALSE(keyboard.isTerminal());
  // Without the s suffix the text would end at its zero byte, and only "a" and CR would be sent.
  pipe.send("a\r\0\xc4"s);
  pipe.closeWrite();
  std::string keys;
  // Rounds 0, 2 and 4 poll, 1 and 3 wait: both calls take from the same stream, and the fifth
  // meets its end. The zero byte comes as a key of its own, not joined to the byte after it.
  for (int i = 0; i < 5; ++i) {
    keys += outcome(i % 2 == 0 ? keyboard.pollKey() : keyboard.waitForKey()) + " ";
  }
  EXPECT_EQ(keys, "a \\r \\x00 \\xC4 (end) ");
  EXPECT_EQ(outcome(keyboard.waitForKey()), "(end)");
  EXPECT_FALSE(keyboard.readCursorReport([] { FAIL() << "no question on a pipe"; },
                                         std::chrono::milliseconds(10)));
  // The second call checks that releasing twice is tolerated.
  keyboard.release();
  keyboard.release();
}

TEST(RealKeyboard, APollOfAPipeWaitsForItsNextByte) {
  Pipe pipe;
  RealKeyboard keyboard(pipe.read);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pipe.send("k");
  });
  const auto start = std::chrono::steady_clock::now();
  const KeyPoll poll = keyboard.pollKey();
  const auto waited = std::chrono::steady_clock::now() - start;
  writer.join();
  EXPECT_EQ(outcome(poll), "k");
  // The bound is below the writer's 200 ms because the clock starts after the thread does: a start
  // 30 ms late still measures about 170.
  EXPECT_GE(waited, std::chrono::milliseconds(150));
}

TEST(RealKeyboard, AStopEndsTheWaitForAPipesByte) {
  Pipe pipe;
  RealKeyboard keyboard(pipe.read);
  // A stop left pending earlier would end the wait before the stopper has run.
  clearPendingStopSignal();
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Only the number is recorded here; the test itself neither sets the stop event nor cancels
    // the read.
    recordStopSignal(2);
  });
  EXPECT_THROW(keyboard.waitForKey(), StopRequested);
  stopper.join();
  clearPendingStopSignal();
  // The byte that comes after the stop is still there for whoever reads next.
  pipe.send("z");
  EXPECT_EQ(outcome(keyboard.waitForKey()), "z");
}

TEST(RealKeyboard, TheNulDeviceIsNoTerminal) {
  const HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  {
    // The inner block destroys the keyboard before its handle is closed.
    RealKeyboard keyboard(nul);
    EXPECT_FALSE(keyboard.isTerminal());
    EXPECT_EQ(outcome(keyboard.waitForKey()), "(end)");
  }
  CloseHandle(nul);
}

}  // namespace
}  // namespace wadroll
