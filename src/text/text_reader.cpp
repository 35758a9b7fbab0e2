#include "text/text_reader.h"

#include <new>

#include "text/byte_search.h"
#include "text/io_failure.h"
#include "platform/run_error.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFileMark = 26;  // Ctrl-Z
// Disk files are read in large blocks, since nothing else can see how far ahead they were read.
// Terminals and pipes are read a byte at a time, so that nothing meant for a later reader is
// taken.
constexpr std::size_t kDiskBlock = 64 * 1024;

}  // namespace

TextReader::TextReader(int channel) : channel_(channel) {}

void TextReader::attach(std::unique_ptr<OpenFile> file, std::size_t deviceDataLimit) {
  const FileKind kind = file->kind();
  const std::size_t wanted = kind == FileKind::Disk ? kDiskBlock : 1;
  if (capacity_ != wanted) {
    try {
      buffer_ = std::make_unique<char[]>(wanted + kSpecialSearchPadding);
    } catch (const std::bad_alloc&) {
      throw RunError(ErrorNumber::OutOfMemory, FailingOperation::OpenForReading, channel_);
    }
    capacity_ = wanted;
  }
  disk_ = kind == FileKind::Disk;
  endMark_ = disk_ || kind == FileKind::Pipe;
  file_ = std::move(file);
  filled_ = 0;
  next_ = 0;
  keptGroup_ = nullptr;
  blocksBefore_ = 0;
  fastEnd_ = 0;
  moreData_ = true;
  dropLineFeed_ = false;
  deviceDataLimit_ = kind == FileKind::Stream || kind == FileKind::Pipe ? deviceDataLimit : 0;
  deviceDataRead_ = 0;
}

FileId TextReader::id() const {
  return file_ ? file_->id() : FileId{};
}

void TextReader::close() {
  file_.reset();
  moreData_ = false;
  filled_ = next_ = fastEnd_ = 0;
  keptGroup_ = nullptr;
}

void TextReader::fail(ErrorNumber number, FailingOperation operation) {
  throw RunError(number, operation, channel_);
}

// Reads the next block; false when the data has ended.
bool TextReader::fill(FailingOperation operation) {
  if (!moreData_) {
    return false;
  }
  for (;;) {
    if (!disk_) {
      // A device's read may wait for ever: a stop that came since the last read must not wait
      // for it (a signal that comes during the read interrupts it).
      throwIfStopRequested();
    }
    const IoResult result = file_->read(buffer_.get(), capacity_);
    if (result.fault == IoFault::Interrupted) {
      throwIfStopRequested();
      continue;
    }
    if (result.fault != IoFault::None) {
      const bool device = !disk_;
      close();
      fail(transferFailure(result.fault, Direction::Reading, device), operation);
    }
    if (result.bytes == 0) {
      moreData_ = false;
      fastEnd_ = 0;
      return false;
    }
    if (deviceDataLimit_ != 0) {
      deviceDataRead_ += result.bytes;
      if (deviceDataRead_ > deviceDataLimit_) {
        close();
        fail(ErrorNumber::DeviceIoError, operation);
      }
    }
    blocksBefore_ += filled_;
    filled_ = result.bytes;
    keptGroup_ = nullptr;
    next_ = 0;
    fastEnd_ = disk_ ? filled_ : 0;
    return true;
  }
}

// The next byte without taking it; false when there is none. Settles the Ctrl-Z end mark and a
// device's pending line feed on the way.
bool TextReader::peek(char& byte, FailingOperation operation) {
  for (;;) {
    if (!moreData_) {
      return false;
    }
    if (next_ == filled_ && !fill(operation)) {
      return false;
    }
    byte = buffer_[next_];
    if (dropLineFeed_) {
      dropLineFeed_ = false;
      if (byte == kLineFeed) {
        ++next_;
        continue;
      }
    }
    if (byte == kEndOfFileMark && endMark_) {
      moreData_ = false;
      fastEnd_ = 0;
      return false;
    }
    return true;
  }
}

std::string_view TextReader::readLineSlowly() {
  constexpr auto kOperation = FailingOperation::ReadLine;
  // The line is taken from here on, with or without the buffer's flags.
  keptGroup_ = nullptr;
  if (!file_) {
    fail(ErrorNumber::InputPastEndOfFile, kOperation);
  }
  // The first line of a disk file's block is mostly handed out in place too: readLine takes it
  // from the buffer, or comes back here, past this test, to read it byte by byte.
  if (disk_ && next_ == filled_ && fill(kOperation)) {
    return readLine();
  }
  char byte = 0;
  if (!peek(byte, kOperation)) {
    fail(ErrorNumber::InputPastEndOfFile, kOperation);
  }
  const bool disk = disk_;
  line_.clear();
  try {
    while (peek(byte, kOperation)) {
      // A zero byte is dropped, from a disk file and a device alike, and the longest line counts
      // only what is kept: the same bytes make the same line whatever they come from. A device
      // that sends zero bytes for ever is ended by the bound on its data, where the channel has
      // one, or by a stop.
      if (byte == 0) {
        ++next_;
        continue;
      }
      if (byte == kCarriageReturn || byte == kLineFeed) {
        ++next_;
        if (byte == kCarriageReturn) {
          // The line feed that may follow belongs to this line end. A device is not waited on
          // for it: it is dropped when it comes.
          char following = 0;
          if (!disk) {
            dropLineFeed_ = true;
          } else if (peek(following, kOperation) && following == kLineFeed) {
            ++next_;
          }
        }
        break;
      }
      const char* start = buffer_.get() + next_;
      const char* stop = findSpecial(start + 1, buffer_.get() + filled_);
      const auto run = static_cast<std::size_t>(stop - start);
      if (line_.size() + run > kLongestLine) {
        fail(ErrorNumber::IllegalFunctionCall, kOperation);
      }
      line_.append(start, run);
      next_ += run;
    }
  } catch (const std::bad_alloc&) {
    fail(ErrorNumber::OutOfStringSpace, kOperation);
  }
  return line_;
}

bool TextReader::atEndSlowly() {
  if (!file_) {
    return true;
  }
  char byte = 0;
  return !peek(byte, FailingOperation::TestForEnd);
}

}  // namespace wadroll
