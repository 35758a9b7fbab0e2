#include "textio/text_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "textio/run_error.h"
#include "textio/stop_signals.h"

namespace wadroll {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFileMark = 26;  // Ctrl-Z
// Bytes after the buffer that a search eight bytes at a time may look at.
constexpr std::size_t kPadding = 8;

// Disk files are read in large blocks, since nothing else can see how far ahead they were read.
// Terminals and pipes are read a byte at a time, so that nothing meant for a later reader is
// taken.
constexpr std::size_t kDiskBlock = 64 * 1024;

bool isSpecial(char c) {
  return c == kCarriageReturn || c == kLineFeed || c == 0 || c == kEndOfFileMark;
}

// The first byte in [from, to) that is a line end, a zero byte or the end mark, or `to`. Eight
// bytes are looked at together, the buffer being padded so that a word may run past `to`: every
// such byte is below 27. The lowest byte of a word that the test flags really is below 27 (a
// false flag can only follow a true one), so it is the candidate to look at; another control
// byte (a tab, say) is passed over and the search goes on after it.
const char* findSpecial(const char* from, const char* to) {
  constexpr std::uint64_t kEveryByte = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  while (from < to) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, sizeof word);
    const std::uint64_t below27 = (word - kEveryByte * 27) & ~word & kHighBits;
    if (below27 == 0) {
      from += 8;
      continue;
    }
    const char* candidate = from + std::countr_zero(below27) / 8;
    if (candidate >= to || isSpecial(*candidate)) {
      return std::min(candidate, to);
    }
    from = candidate + 1;
  }
  return to;
}

}  // namespace

std::size_t TextReader::lineEnd() const {
  const char* const to = buffer_.get() + fastEnd_;
  const char* end = findSpecial(buffer_.get() + next_, to);
  return end < to && (*end == kLineFeed || *end == kCarriageReturn)
             ? static_cast<std::size_t>(end - buffer_.get())
             : fastEnd_;
}

TextReader::TextReader(int channel) : channel_(channel) {}

void TextReader::attach(std::unique_ptr<OpenFile> file, std::size_t deviceDataLimit) {
  const std::size_t wanted = file->kind() == FileKind::Disk ? kDiskBlock : 1;
  if (capacity_ != wanted) {
    try {
      buffer_ = std::make_unique<char[]>(wanted + kPadding);
    } catch (const std::bad_alloc&) {
      throw RunError(ErrorNumber::OutOfMemory, FailingOperation::OpenForReading, channel_);
    }
    capacity_ = wanted;
  }
  disk_ = file->kind() == FileKind::Disk;
  file_ = std::move(file);
  filled_ = 0;
  next_ = 0;
  fastEnd_ = 0;
  moreData_ = true;
  dropLineFeed_ = false;
  deviceDataLimit_ = file_->kind() == FileKind::Stream ? deviceDataLimit : 0;
  deviceDataRead_ = 0;
}

FileId TextReader::id() const {
  return file_ ? file_->id() : FileId{};
}

void TextReader::close() {
  file_.reset();
  moreData_ = false;
  filled_ = next_ = fastEnd_ = 0;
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
    if (file_->kind() != FileKind::Disk) {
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
      const bool device = file_->kind() != FileKind::Disk;
      close();
      fail(device                            ? ErrorNumber::DeviceIoError
           : result.fault == IoFault::Locked ? ErrorNumber::PermissionDenied
                                             : ErrorNumber::PathFileAccessError,
           operation);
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
    filled_ = result.bytes;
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
    if (byte == kEndOfFileMark && disk_) {
      moreData_ = false;
      fastEnd_ = 0;
      return false;
    }
    return true;
  }
}

std::string_view TextReader::readLineSlowly() {
  constexpr auto kOperation = FailingOperation::ReadLine;
  if (!file_) {
    fail(ErrorNumber::InputPastEndOfFile, kOperation);
  }
  char byte = 0;
  if (!peek(byte, kOperation)) {
    fail(ErrorNumber::InputPastEndOfFile, kOperation);
  }
  const bool disk = disk_;
  line_.clear();
  // Zero bytes dropped from this line of a device: they count towards the longest line, so that
  // a device sending nothing but zero bytes cannot keep the reader busy for ever.
  std::size_t dropped = 0;
  try {
    while (peek(byte, kOperation)) {
      if (byte == 0) {
        ++next_;
        if (!disk && line_.size() + ++dropped > kLongestLine) {
          fail(ErrorNumber::IllegalFunctionCall, kOperation);
        }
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
      if (line_.size() + dropped + run > kLongestLine) {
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
