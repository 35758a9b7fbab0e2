// TempDir: a fresh directory for one test, removed with everything in it afterwards, with
// helpers that write and read files as bytes.
#pragma once

#include <string>
#include <string_view>

namespace wadroll::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The full path of `name` inside the directory.
  std::string at(std::string_view name) const;
  // Writes `bytes` to `name`, making the directories on the way.
  void write(std::string_view name, std::string_view bytes) const;
  // The bytes of `name`; fails the test when it cannot be read.
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;

 private:
  std::string path_;
};

// The bytes of the file at `path`; fails the test when it cannot be read.
std::string fileBytes(const std::string& path);

// `bytes` with every byte outside printable ASCII written as \xNN (CR and LF as \r and \n), so
// that a failure shows the bytes that differ.
std::string visible(std::string_view bytes);

}  // namespace wadroll::testing
