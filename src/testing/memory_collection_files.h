// MemoryCollectionFiles: a collection's files in memory for tests. Files are added with their
// bytes, or with the problem reading them gives; the output's replacement can be made to fail
// at its first write or at its commit, and the old contents stay until a commit succeeds.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "textio/collection_files.h"

namespace wadroll {

class MemoryCollectionFiles : public CollectionFiles {
 public:
  void add(const std::string& path, std::string_view bytes) { files_[path] = {std::string(bytes), ReadProblem::None, {}}; }
  void addProblem(const std::string& path, ReadProblem problem, std::string reason) {
    files_[path] = {{}, problem, std::move(reason)};
  }
  enum class FailAt { Nothing, Begin, Write, Commit };
  void failOutput(FailAt at) { failAt_ = at; }

  // The bytes at `path`: a file added, or an output committed there.
  const std::string* contents(const std::string& path) const {
    const auto found = files_.find(path);
    return found == files_.end() ? nullptr : &found->second.bytes;
  }
  // Outputs begun and not yet committed or abandoned.
  int pendingOutputs() const { return pending_; }

  // Only looks at the files, so several threads may read at once while none adds or commits.
  WholeFile readWhole(const std::string& path, std::size_t most) override {
    const auto found = files_.find(path);
    if (found == files_.end()) {
      return {{}, 0, ReadProblem::NotFound, "No such file or directory"};
    }
    const Stored& stored = found->second;
    if (stored.problem != ReadProblem::None) {
      return {{}, 0, stored.problem, stored.reason};
    }
    if (stored.bytes.size() > most) {
      return {{}, stored.bytes.size(), ReadProblem::TooLarge, "File too large"};
    }
    return {stored.bytes, stored.bytes.size(), ReadProblem::None, {}};
  }

  WholeFile readPart(const std::string& path, std::uint64_t offset, std::size_t count) override {
    WholeFile part = readWhole(path, SIZE_MAX);
    part.bytes = offset < part.bytes.size() ? part.bytes.substr(offset, count) : std::string();
    return part;
  }

  std::unique_ptr<Replacement> beginReplacing(const std::string& path) override {
    if (failAt_ == FailAt::Begin) {
      throw OutputFailure("No such file or directory");
    }
    return std::make_unique<MemoryReplacement>(*this, path);
  }

 private:
  struct Stored {
    std::string bytes;
    ReadProblem problem = ReadProblem::None;
    std::string reason;
  };

  class MemoryReplacement : public Replacement {
   public:
    MemoryReplacement(MemoryCollectionFiles& owner, std::string path)
        : owner_(owner), path_(std::move(path)) {
      ++owner_.pending_;
    }
    ~MemoryReplacement() override {
      if (!done_) {
        --owner_.pending_;
      }
    }
    void write(std::string_view bytes) override {
      if (owner_.failAt_ == FailAt::Write) {
        throw OutputFailure("No space left on device");
      }
      bytes_.append(bytes);
    }
    void commit() override {
      if (owner_.failAt_ == FailAt::Commit) {
        throw OutputFailure("Input/output error");
      }
      owner_.files_[path_] = {std::move(bytes_), ReadProblem::None, {}};
      done_ = true;
      --owner_.pending_;
    }

   private:
    MemoryCollectionFiles& owner_;
    std::string path_;
    std::string bytes_;
    bool done_ = false;
  };

  std::map<std::string, Stored> files_;
  FailAt failAt_ = FailAt::Nothing;
  int pending_ = 0;
};

}  // namespace wadroll
