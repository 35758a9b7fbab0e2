#include "text/text_writer.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "text/io_failure.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLineFeed = "\n";
constexpr char kEndOfFileMark = 26;  // Ctrl-Z, never written to a device

}  // namespace

TextWriter::TextWriter(int channel) : channel_(channel) {}

void TextWriter::attach(std::unique_ptr<OpenFile> file) {
  device_ = file->kind() != FileKind::Disk;
  if (!device_ && !block_) {
    try {
      block_ = std::make_unique<char[]>(kWriteBlock);
    } catch (const std::bad_alloc&) {
      throw RunError(ErrorNumber::OutOfMemory, FailingOperation::OpenForWriting, channel_);
    }
  }
  used_ = device_ ? kWriteBlock : 0;
  file_ = std::move(file);
  crLf_ = true;
  notYetCut_ = !device_;
}

FileId TextWriter::id() const {
  return file_ ? file_->id() : FileId{};
}

void TextWriter::failAndClose(ErrorNumber number, FailingOperation operation) {
  file_.reset();
  used_ = kWriteBlock;
  throw RunError(number, operation, channel_);
}

void TextWriter::writeOut(const char* data, std::size_t size, FailingOperation operation) {
  while (size > 0) {
    const IoResult result = file_->write(data, size);
    if (result.fault == IoFault::Interrupted) {
      // Only a device can keep a write waiting for ever, so only a device's line is given up
      // for a stop (a device writes nothing on closing). A disk file's block goes out whole,
      // whether a line or the close wrote it: the stop is noticed where the run looks for it,
      // between entries, so the listing ends with a whole entry and every accepted line.
      if (device_) {
        throwIfStopRequested();
      }
      continue;
    }
    if (result.fault != IoFault::None) {
      if (device_ && pendingStopSignal() != 0) {
        // A device that fails with a stop asked for, as a pipe that nobody reads any more asks
        // for one: the run ends as that stop, not with an error of its own.
        throwIfStopRequested();
      }
      failAndClose(transferFailure(result.fault, Direction::Writing, device_), operation);
    }
    if (result.bytes == 0 || (!device_ && result.bytes < size)) {
      // A disk file that takes fewer bytes than asked is full; the rest is lost.
      failAndClose(device_ ? ErrorNumber::DeviceIoError : ErrorNumber::DiskFull, operation);
    }
    data += result.bytes;
    size -= result.bytes;
  }
}

void TextWriter::flush(FailingOperation operation) {
  // The old contents stay until the first block goes out or the file is closed, so a run that
  // ends before that, killed say, leaves the old listing as it was, and a list that names its own
  // output reads what that file held. The writer's lock, taken when the file was opened, is held
  // across the cut: no other program sees the file between the old contents and the new.
  if (notYetCut_) {
    if (file_->truncate() != IoFault::None) {
      failAndClose(ErrorNumber::PathFileAccessError, operation);
    }
    notYetCut_ = false;
  }
  if (used_ > 0) {
    writeOut(block_.get(), used_, operation);
    used_ = 0;
  }
}

void TextWriter::writeLineSlowly(std::initializer_list<std::string_view> parts,
                                 std::size_t sourceLength) {
  constexpr auto kOperation = FailingOperation::WriteLine;
  if (!file_) {
    throw RunError(ErrorNumber::BadFileNameOrNumber, kOperation, channel_);
  }
  if (sourceLength > kLongestWrittenLine) {
    throw RunError(ErrorNumber::IllegalFunctionCall, kOperation, channel_);
  }
  const std::string_view lineEnd = crLf_ ? kLineEnd : kLineFeed;
  if (device_) {
    std::string line;
    try {
      for (const std::string_view part : parts) {
        std::remove_copy(part.begin(), part.end(), std::back_inserter(line), kEndOfFileMark);
      }
      line.append(lineEnd);
    } catch (const std::bad_alloc&) {
      throw RunError(ErrorNumber::OutOfStringSpace, kOperation, channel_);
    }
    writeOut(line.data(), line.size(), kOperation);
    return;
  }
  // The block goes out when a byte arrives for a full buffer, so the last block of a run waits
  // for close.
  const auto put = [&](std::string_view piece) {
    while (!piece.empty()) {
      if (used_ == kWriteBlock) {
        flush(kOperation);
      }
      const std::size_t room = std::min(kWriteBlock - used_, piece.size());
      std::memcpy(block_.get() + used_, piece.data(), room);
      used_ += room;
      piece.remove_prefix(room);
    }
  };
  for (const std::string_view part : parts) {
    put(part);
  }
  put(lineEnd);
}

void TextWriter::close() {
  if (!file_) {
    return;
  }
  if (!device_) {
    flush(FailingOperation::Close);
  }
  const IoFault released = file_->close();
  if (released != IoFault::None) {
    failAndClose(transferFailure(released, Direction::Writing, device_), FailingOperation::Close);
  }
  file_.reset();
  used_ = kWriteBlock;
}

}  // namespace wadroll
