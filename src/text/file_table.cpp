/*
 * Turns a name and a channel number into a TextReader or TextWriter over a file or a device. Both
 * openings take the same path: reservedDevice classes the name, channelFor checks the request and
 * records the name, a switch obtains the open file, and the channel's reader or writer is attached
 * to it. Those objects stay in their channel after closing and are attached again by the next
 * opening, so being open is a matter of isOpen and not of the pointer being set.
 */
#include "text/file_table.h"

#include <optional>

#include "text/file_names.h"
#include "text/io_failure.h"
#include "platform/run_error.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

// SCRN: as a file: every line written to it is shown on the screen.
class ScreenDevice : public OpenFile {
 public:
  explicit ScreenDevice(std::function<void(std::string_view)> print) : print_(std::move(print)) {}
  FileKind kind() const override { return FileKind::Stream; }
  FileId id() const override { return {}; }
  IoResult read(char*, std::size_t) override { return {0, IoFault::Failed}; }
  // Takes each call as one complete line and drops a single CR LF from its end, so "one\r\n" is
  // shown as "one" and "\r\n" as an empty line.
  IoResult write(const char* data, std::size_t size) override {
    std::string_view line(data, size);
    if (line.ends_with("\r\n")) {
      line.remove_suffix(2);
    }
    print_(line);
    // The full size is reported, the two dropped bytes included, so that the count matches what
    // was handed in.
    return {size, IoFault::None};
  }
  IoFault truncate() override { return IoFault::None; }

 private:
  std::function<void(std::string_view)> print_;
};

// An open that a signal interrupted is tried again, unless the signal asks the run to stop.
template <typename Open>
OpenResult openUninterrupted(Open open) {
  for (;;) {
    OpenResult opened = open();
    if (opened.fault != IoFault::Interrupted) {
      return opened;
    }
    throwIfStopRequested();
  }
}

}  // namespace

FileTable::FileTable(FileSystem& files, std::function<void(std::string_view)> printOnScreen)
    : files_(files), printOnScreen_(std::move(printOnScreen)) {}

FileTable::~FileTable() = default;

// The order of the checks decides which error wins: channel number, empty name, refused name,
// channel in use. "A*" on an occupied channel therefore raises BadFileName. A device name skips
// the acceptability check, which its colon at index 4 would fail.
FileTable::Channel& FileTable::channelFor(std::string_view name, int channel, ReservedDevice device,
                                          FailingOperation operation) {
  if (channel < 1 || channel > 255) {
    throw RunError(ErrorNumber::BadFileNameOrNumber, operation, channel);
  }
  // Channel 0 is refused above, so the number itself is the index into the 256 elements.
  Channel& slot = channels_[static_cast<std::size_t>(channel)];
  const bool inUse = slot.inUse();
  // Recorded first, so that a failure of this opening names the file it was for.
  if (!inUse) {
    slot.named = true;
    // `name` may view the front of this very string. It then fits without growing, and the bytes
    // stay where the view expects them for the checks and the opening that follow.
    slot.name.assign(name);
  }
  if (name.empty()) {
    throw RunError(ErrorNumber::BadFileNameOrNumber, operation, channel);
  }
  if (device == ReservedDevice::None && !isAcceptableFileName(name)) {
    throw RunError(ErrorNumber::BadFileName, operation, channel);
  }
  if (inUse) {
    throw RunError(ErrorNumber::FileAlreadyOpen, operation, channel);
  }
  return slot;
}

TextReader& FileTable::openForReading(std::string_view name, int channel) {
  constexpr auto kOperation = FailingOperation::OpenForReading;
  const ReservedDevice device = reservedDevice(name);
  Channel& slot = channelFor(name, channel, device, kOperation);
  const auto fail = [&](ErrorNumber number) -> RunError {
    return RunError(number, kOperation, channel);
  };
  OpenResult opened;
  switch (device) {
    case ReservedDevice::None:
      opened = openUninterrupted([&] { return files_.openForReading(name); });
      if (opened.fault != IoFault::None) {
        throw fail(openFailure(opened.fault, Direction::Reading));
      }
      break;
    // Whatever the fault was, a keyboard that does not open is reported as unavailable;
    // openFailure is for ordinary files.
    case ReservedDevice::Keyboard:
      opened = files_.openKeyboard();
      if (opened.fault != IoFault::None) {
        throw fail(ErrorNumber::DeviceUnavailable);
      }
      break;
    case ReservedDevice::Screen:
    case ReservedDevice::StandardOutput:
    case ReservedDevice::Printer:
      throw fail(ErrorNumber::BadFileMode);
    case ReservedDevice::SerialPort:
    case ReservedDevice::Pipe:
      throw fail(ErrorNumber::DeviceUnavailable);
  }
  // Made on first use and kept, so a reference returned earlier for this channel refers to the
  // same reader after a reopening.
  if (!slot.reader) {
    slot.reader = std::make_unique<TextReader>(channel);
  }
  slot.reader->attach(std::move(opened.file), slot.deviceDataLimit);
  return *slot.reader;
}

// A channel out of range is passed over silently; the opening on it is what raises an error.
void FileTable::limitDeviceData(int channel, std::size_t bytes) {
  if (channel >= 1 && channel <= 255) {
    channels_[static_cast<std::size_t>(channel)].deviceDataLimit = bytes;
  }
}

TextWriter& FileTable::openForWriting(std::string_view name, int channel) {
  constexpr auto kOperation = FailingOperation::OpenForWriting;
  const ReservedDevice device = reservedDevice(name);
  Channel& slot = channelFor(name, channel, device, kOperation);
  const auto fail = [&](ErrorNumber number) -> RunError {
    return RunError(number, kOperation, channel);
  };
  OpenResult opened;
  switch (device) {
    case ReservedDevice::None: {
      // Compares identities rather than names, so the check does not rest on how a path is
      // spelled. Without an id there is nothing to compare and the opening goes ahead.
      // openForReading has no such check, which lets several channels read one file.
      if (const std::optional<FileId> id = files_.identify(name)) {
        for (const Channel& other : channels_) {
          if ((other.reader && other.reader->isOpen() && other.reader->id() == *id) ||
              (other.writer && other.writer->isOpen() && other.writer->id() == *id)) {
            throw fail(ErrorNumber::FileAlreadyOpen);
          }
        }
      }
      opened = openUninterrupted([&] { return files_.openForWriting(name); });
      if (opened.fault != IoFault::None) {
        throw fail(openFailure(opened.fault, Direction::Writing));
      }
      break;
    }
    case ReservedDevice::Screen:
      // Tested before use because calling an empty std::function would throw
      // std::bad_function_call.
      if (!printOnScreen_) {
        throw fail(ErrorNumber::DeviceUnavailable);
      }
      opened.file = std::make_unique<ScreenDevice>(printOnScreen_);
      break;
    case ReservedDevice::StandardOutput:
      opened = files_.openStandardOutput();
      if (opened.fault != IoFault::None) {
        throw fail(ErrorNumber::DeviceUnavailable);
      }
      break;
    case ReservedDevice::Keyboard:
      throw fail(ErrorNumber::BadFileMode);
    // Writing is the right direction for a printer, so it is unavailable here, while
    // openForReading calls it a bad mode.
    case ReservedDevice::Printer:
    case ReservedDevice::SerialPort:
    case ReservedDevice::Pipe:
      throw fail(ErrorNumber::DeviceUnavailable);
  }
  if (!slot.writer) {
    slot.writer = std::make_unique<TextWriter>(channel);
  }
  slot.writer->attach(std::move(opened.file));
  return *slot.writer;
}

// The name returned is a view of the channel's own string, which the next opening tried on that
// channel, once free, overwrites.
FileTable::Origin FileTable::originOf(int channel) const {
  if (channel < 1 || channel > 255) {
    return {};
  }
  const Channel& slot = channels_[static_cast<std::size_t>(channel)];
  return {slot.named, slot.name, slot.listLine};
}

// Until the first valid call listedChannel_ is 0, for which originOf returns an empty origin.
void FileTable::nameFromListLine(int channel, long line) {
  if (channel >= 1 && channel <= 255) {
    channels_[static_cast<std::size_t>(channel)].listLine = line;
    listedChannel_ = channel;
  }
}

void FileTable::close(int channel) {
  if (channel < 1 || channel > 255) {
    return;
  }
  Channel& slot = channels_[static_cast<std::size_t>(channel)];
  // channelFor refuses a channel in use, so at most one of the two is open.
  if (slot.reader) {
    slot.reader->close();
  }
  if (slot.writer) {
    slot.writer->close();
  }
}

void FileTable::closeAll() {
  // Held back until the loop ends, since throwing at once would leave the higher channels open.
  // Channels go in rising order, so of failures on 2 and 4 the one on 2 is raised.
  std::optional<RunError> first;
  for (int channel = 1; channel <= 255; ++channel) {
    try {
      close(channel);
    } catch (const RunError& failure) {
      if (!first) {
        first = failure;
      }
    }
  }
  if (first) {
    throw *first;
  }
}

}  // namespace wadroll
