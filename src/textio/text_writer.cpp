#include "textio/text_writer.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "textio/stop_signals.h"

namespace wadroll {
namespace {

constexpr std::size_t kBlock = 512;
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kEndOfFileMark = 26;  // Ctrl-Z, never written to a device

}  // namespace

TextWriter::TextWriter(int channel) : channel_(channel) {}

void TextWriter::attach(std::unique_ptr<OpenFile> file) {
  device_ = file->kind() != FileKind::Disk;
  try {
    pending_.reserve(kBlock);
  } catch (const std::bad_alloc&) {
    throw RunError(ErrorNumber::OutOfMemory, FailingOperation::OpenForWriting, channel_);
  }
  pending_.clear();
  file_ = std::move(file);
  notYetCut_ = !device_;
}

FileId TextWriter::id() const {
  return file_ ? file_->id() : FileId{};
}

void TextWriter::failAndClose(ErrorNumber number, FailingOperation operation) {
  file_.reset();
  pending_.clear();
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
      failAndClose(device_                             ? ErrorNumber::DeviceIoError
                   : result.fault == IoFault::DiskFull ? ErrorNumber::DiskFull
                   : result.fault == IoFault::Locked   ? ErrorNumber::PermissionDenied
                                                       : ErrorNumber::PathFileAccessError,
                   operation);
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
  if (notYetCut_) {
    if (file_->truncate() != IoFault::None) {
      failAndClose(ErrorNumber::PathFileAccessError, operation);
    }
    notYetCut_ = false;
  }
  if (!pending_.empty()) {
    writeOut(pending_.data(), pending_.size(), operation);
    pending_.clear();
  }
}

void TextWriter::writeLine(std::string_view text) {
  constexpr auto kOperation = FailingOperation::WriteLine;
  if (!file_) {
    throw RunError(ErrorNumber::BadFileNameOrNumber, kOperation, channel_);
  }
  if (text.size() > kLongestWrittenLine) {
    throw RunError(ErrorNumber::IllegalFunctionCall, kOperation, channel_);
  }
  if (device_) {
    pending_.clear();
    try {
      std::remove_copy(text.begin(), text.end(), std::back_inserter(pending_), kEndOfFileMark);
      pending_.append(kLineEnd);
    } catch (const std::bad_alloc&) {
      throw RunError(ErrorNumber::OutOfStringSpace, kOperation, channel_);
    }
    writeOut(pending_.data(), pending_.size(), kOperation);
    pending_.clear();
    return;
  }
  // The block goes out when a byte arrives for a full buffer, so the last block of a run waits
  // for close.
  for (std::string_view piece : {text, kLineEnd}) {
    while (!piece.empty()) {
      if (pending_.size() == kBlock) {
        flush(kOperation);
      }
      const std::size_t room = std::min(kBlock - pending_.size(), piece.size());
      pending_.append(piece.data(), room);
      piece.remove_prefix(room);
    }
  }
}

void TextWriter::close() {
  if (!file_) {
    return;
  }
  if (!device_) {
    flush(FailingOperation::Close);
  }
  file_.reset();
  pending_.clear();
}

}  // namespace wadroll
