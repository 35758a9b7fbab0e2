// The floor of listing zips: for each archive of a list, open it with libarchive, find its first
// .txt member and read it whole, and close it; nothing parsed, nothing written.
#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LIST\n", argv[0]);
    return 2;
  }
  std::ifstream list(argv[1]);
  std::string path;
  std::string text;
  char block[16384];
  long read = 0;
  while (std::getline(list, path)) {
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, path.c_str(), 64 * 1024) != ARCHIVE_OK) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), archive_error_string(a));
      return 1;
    }
    archive_entry* entry = nullptr;
    while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
      const std::string_view name = archive_entry_pathname(entry);
      if (name.size() > 4 && name.substr(name.size() - 4) == ".txt") {
        text.clear();
        for (la_ssize_t got; (got = archive_read_data(a, block, sizeof block)) > 0;) {
          text.append(block, static_cast<std::size_t>(got));
        }
        read += !text.empty();
        break;
      }
    }
    archive_read_free(a);
  }
  return read > 0 ? 0 : 1;
}
