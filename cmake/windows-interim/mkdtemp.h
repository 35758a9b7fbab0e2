// Interim, for the cross build only: the C runtime of mingw-w64 has no mkdtemp(), which
// tests/support/temp_dir.cpp calls. Forced into that one file by cmake/windows.cmake.
#pragma once

#include <direct.h>
#include <io.h>

#include <cstring>

inline char* mkdtemp(char* pattern) {
  // _mktemp_s replaces the trailing XXXXXX with a name not in use; retry if another process
  // makes the directory first.
  const std::size_t size = std::strlen(pattern) + 1;
  char* const copy = new char[size];
  std::memcpy(copy, pattern, size);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::memcpy(pattern, copy, size);
    if (_mktemp_s(pattern, size) == 0 && _mkdir(pattern) == 0) {
      delete[] copy;
      return pattern;
    }
  }
  delete[] copy;
  return nullptr;
}
