#include "windows/display.h"

#include <gtest/gtest.h>

#include "platform/testing/fake_keyboard.h"
#include "platform/testing/memory_streams.h"

namespace wadroll {
namespace {

// Under the test runner standard output is a pipe: the display then finds no cursor and no
// size, draws nothing, leaves the code page alone and writes nothing through standard output either.
TEST(ConsoleDisplay, WithoutAConsoleFindsNoCursorAndTouchesNothing) {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
  const UINT codePage = GetConsoleOutputCP();
  MemoryStandardOutput output;
  FakeKeyboard keyboard;
  {
    ConsoleDisplay display(output, keyboard, write);
    EXPECT_FALSE(display.findCursor(std::chrono::milliseconds(10)));
    EXPECT_FALSE(display.visibleSize());
    ScreenChange change;
    change.row = 1;
    change.column = 1;
    change.bytes = "text";
    display.drawFromCursor({change}, 0x07, {1, 1}, {2, 1});
    display.drawAtTopLeft({change}, 0x0E, {2, 1});
    display.giveBack();
    display.giveBack();
  }
  EXPECT_EQ(GetConsoleOutputCP(), codePage);
  EXPECT_EQ(output.bytes(), "");
  DWORD waiting = 0;
  ASSERT_TRUE(PeekNamedPipe(read, nullptr, 0, nullptr, &waiting, nullptr));
  EXPECT_EQ(waiting, 0u) << "bytes written into the pipe";
  CloseHandle(read);
  CloseHandle(write);
}

}  // namespace
}  // namespace wadroll
