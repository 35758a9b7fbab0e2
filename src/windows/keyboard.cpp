#include "windows/keyboard.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/stop_signals.h"
#include "windows/file_system.h"
#include "windows/standard_output.h"
#include "windows/stop_signals.h"

namespace wadroll {
namespace {

// A wait for input ends when the stop event is set, and looks for a stop this often besides:
// a stop recorded without the event (as tests record one) ends it too.
constexpr DWORD kStopCheckMilliseconds = 50;

// True when `input` became ready within `milliseconds`; false when the time passed or a stop
// came first.
bool readyBeforeStop(HANDLE input, DWORD milliseconds) {
  const HANDLE waits[] = {input, stopEvent()};
  return WaitForMultipleObjects(2, waits, FALSE, milliseconds) == WAIT_OBJECT_0;
}

// F11 and F12 came after the PC/AT keyboard; the PC's keyboard services give them these codes
// rather than their scan codes (87 and 88), and so does the POSIX build's keyboard.
constexpr unsigned char kF11ScanCode = 0x57;
constexpr unsigned char kF12ScanCode = 0x58;
constexpr unsigned char kF11Key = 133;
constexpr unsigned char kF12Key = 134;

// The console whose input mode is saved (none: no console is in raw mode) and that mode. They
// are file-wide so that the exit handler and the stop handler's thread can give them back.
std::atomic<HANDLE> rawInput{nullptr};
DWORD savedMode = 0;

// Set once a console key has been given to the run: a console held open for a key at the end
// would then ask for a second one.
std::atomic<bool> keyGiven{false};

// No line editing and no echo; without processed input Ctrl-C comes as a key record (byte 3)
// instead of asking for a stop. True when raw mode was entered now, false when it was on
// already or the handle is no console.
bool enterRawMode(HANDLE input) {
  DWORD mode = 0;
  if (rawInput.load() != nullptr || !GetConsoleMode(input, &mode)) {
    return false;
  }
  savedMode = mode;
  rawInput = input;
  const DWORD raw =
      mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
  if (!SetConsoleMode(input, raw)) {
    rawInput = nullptr;
    return false;
  }
  return true;
}

// Raw mode for the length of one call, unless it was on already.
class RawModeWhile {
 public:
  RawModeWhile(HANDLE input, bool console) : entered_(console && enterRawMode(input)) {}
  ~RawModeWhile() {
    if (entered_) {
      restoreConsoleInput();
    }
  }
  RawModeWhile(const RawModeWhile&) = delete;
  RawModeWhile& operator=(const RawModeWhile&) = delete;

 private:
  bool entered_;
};

}  // namespace

void restoreConsoleInput() {
  const HANDLE input = rawInput.exchange(nullptr);
  if (input != nullptr) {
    SetConsoleMode(input, savedMode);
  }
}

// A blocking ReadFile on a pipe cannot be waited for together with a stop; on a thread of its
// own it can: the thread sets `ready` when bytes came or the input ended, and the waiting side
// waits for that or the stop event. The thread owns a share of this state, so that it may
// outlive the keyboard while its read blocks; the process's end ends it.
struct RealKeyboard::PipeReader {
  std::mutex lock;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // set while bytes or the end wait
  std::string bytes;
  std::size_t taken = 0;  // bytes from the front already given as keys
  bool ended = false;

  PipeReader() = default;
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;
  ~PipeReader() { CloseHandle(ready); }

  static void readAll(HANDLE input, const std::shared_ptr<PipeReader>& reader) {
    char buffer[4096];
    for (;;) {
      DWORD got = 0;
      const bool read = ReadFile(input, buffer, sizeof buffer, &got, nullptr) != 0;
      const std::lock_guard<std::mutex> hold(reader->lock);
      if (!read || got == 0) {
        reader->ended = true;
        SetEvent(reader->ready);
        return;
      }
      reader->bytes.erase(0, std::exchange(reader->taken, 0));
      reader->bytes.append(buffer, got);
      SetEvent(reader->ready);
    }
  }
};

std::string keyOfRecord(const KEY_EVENT_RECORD& record) {
  if (!record.bKeyDown) {
    return {};
  }
  switch (record.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return {};
    default:
      break;
  }
  if (record.uChar.AsciiChar != 0) {
    return std::string(1, record.uChar.AsciiChar);
  }
  const auto scanCode = static_cast<unsigned char>(record.wVirtualScanCode);
  if (scanCode == 0) {
    return {};
  }
  const unsigned char key = scanCode == kF11ScanCode   ? kF11Key
                            : scanCode == kF12ScanCode ? kF12Key
                                                       : scanCode;
  return std::string{'\0', static_cast<char>(key)};
}

bool aloneInItsConsole() {
  if (!isConsole(GetStdHandle(STD_INPUT_HANDLE)) || !isConsole(GetStdHandle(STD_OUTPUT_HANDLE))) {
    return false;
  }
  DWORD processes[2] = {};
  return GetConsoleProcessList(processes, 2) == 1;
}

void holdTheConsoleForAKey() {
  if (keyGiven.load() || pendingStopSignal() != 0) {
    return;
  }
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  writeWhole(GetStdHandle(STD_OUTPUT_HANDLE), "Hit any key to close this window");
  // Whatever came before the prompt is not an answer to it; Ctrl-C is a key here as well.
  FlushConsoleInputBuffer(input);
  const bool raw = enterRawMode(input);
  while (readyBeforeStop(input, INFINITE)) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!ReadConsoleInputA(input, &record, 1, &read) || read == 0) {
      break;
    }
    if (record.EventType == KEY_EVENT && !keyOfRecord(record.Event.KeyEvent).empty()) {
      break;
    }
  }
  if (raw) {
    restoreConsoleInput();
  }
}

RealKeyboard::RealKeyboard(HANDLE input) : input_(input), console_(isConsole(input)) {
  static const bool restoredAtExit = std::atexit(restoreConsoleInput) == 0;
  static_cast<void>(restoredAtExit);
  setEmergencyTerminalRestore(restoreConsoleInput);
}

RealKeyboard::~RealKeyboard() {
  release();
}

bool RealKeyboard::isTerminal() const {
  return console_;
}

KeyPoll RealKeyboard::pollKey() {
  if (!console_) {
    return waitForKey();
  }
  enterRawMode(input_);
  if (std::optional<std::string> key = nextConsoleKey(0)) {
    return {KeyPoll::Outcome::Key, std::move(*key)};
  }
  return {};
}

KeyPoll RealKeyboard::waitForKey() {
  if (!console_) {
    return nextPipeByte();
  }
  const RawModeWhile raw(input_, console_);
  for (;;) {
    throwIfStopRequested();
    if (std::optional<std::string> key = nextConsoleKey(kStopCheckMilliseconds)) {
      return {KeyPoll::Outcome::Key, std::move(*key)};
    }
  }
}

void RealKeyboard::discardTypeAhead() {
  repeatsLeft_ = 0;
  if (console_) {
    FlushConsoleInputBuffer(input_);
  }
}

std::optional<CursorPosition> RealKeyboard::readCursorReport(const std::function<void()>&,
                                                             std::chrono::milliseconds) {
  return std::nullopt;
}

void RealKeyboard::release() {
  if (rawInput.load() == input_) {
    restoreConsoleInput();
  }
}

std::optional<std::string> RealKeyboard::nextConsoleKey(DWORD milliseconds) {
  if (repeatsLeft_ > 0) {
    --repeatsLeft_;
    return repeatedKey_;
  }
  while (readyBeforeStop(input_, milliseconds)) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!ReadConsoleInputA(input_, &record, 1, &read) || read == 0) {
      return std::nullopt;
    }
    if (record.EventType != KEY_EVENT) {
      continue;
    }
    std::string key = keyOfRecord(record.Event.KeyEvent);
    if (!key.empty()) {
      repeatsLeft_ = std::max<int>(record.Event.KeyEvent.wRepeatCount, 1) - 1;
      repeatedKey_ = key;
      keyGiven = true;
      return key;
    }
  }
  return std::nullopt;
}

KeyPoll RealKeyboard::nextPipeByte() {
  if (!pipe_) {
    pipe_ = std::make_shared<PipeReader>();
    std::thread(PipeReader::readAll, input_, pipe_).detach();
  }
  for (;;) {
    {
      const std::lock_guard<std::mutex> hold(pipe_->lock);
      if (pipe_->taken < pipe_->bytes.size()) {
        return {KeyPoll::Outcome::Key, std::string(1, pipe_->bytes[pipe_->taken++])};
      }
      if (pipe_->ended) {
        return {KeyPoll::Outcome::InputEnded, {}};
      }
      ResetEvent(pipe_->ready);
    }
    throwIfStopRequested();
    readyBeforeStop(pipe_->ready, kStopCheckMilliseconds);
  }
}

}  // namespace wadroll
