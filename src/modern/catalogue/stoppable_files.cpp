#include "modern/catalogue/stoppable_files.h"

#include <system_error>
#include <utility>

#include "platform/stop_signals.h"

namespace wadroll {
namespace {

bool stopAsked() {
  return pendingStopSignal() != 0;
}

// Never shown: the run that asked for the stop says nothing more of its files.
std::string stoppedWords() {
  return std::make_error_code(std::errc::interrupted).message();
}

WholeFile stopped() {
  return {{}, 0, ReadProblem::Other, stoppedWords()};
}

class StoppableFile final : public ReadableFile {
 public:
  explicit StoppableFile(std::unique_ptr<ReadableFile> file) : file_(std::move(file)) {}
  const EntryStatus& status() const override { return file_->status(); }
  // Refused as a failed read, not raised: an archive's reader calls this from inside the
  // archive library.
  PartRead readAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    if (stopAsked()) {
      return {0, true, stoppedWords()};
    }
    return file_->readAt(offset, buffer, size);
  }

 private:
  std::unique_ptr<ReadableFile> file_;
};

}  // namespace

WholeFile StoppableFiles::readWhole(const std::string& path, std::size_t most) {
  return stopAsked() ? stopped() : files_.readWhole(path, most);
}

WholeFile StoppableFiles::readPart(const std::string& path, std::uint64_t offset,
                                   std::size_t count) {
  return stopAsked() ? stopped() : files_.readPart(path, offset, count);
}

OpenedForReading StoppableFiles::openForReading(const std::string& path) {
  if (stopAsked()) {
    return {nullptr, ReadProblem::Other, stoppedWords()};
  }
  OpenedForReading opened = files_.openForReading(path);
  if (opened.file != nullptr) {
    opened.file = std::make_unique<StoppableFile>(std::move(opened.file));
  }
  return opened;
}

}  // namespace wadroll
