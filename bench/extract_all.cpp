// Extracts the entry of every file the list names and writes nothing: with the product's one
// pass, built with WADROLL_BENCH_TEN_SEARCHES with the literal ten searches of the tests, or
// built with WADROLL_BENCH_TIDY with the /TIDY reader.
#include <cstdio>
#include <string_view>

#include "classic/listing/extract_entry.h"
#include "classic/listing/tidy_entry.h"
#include "posix/file_system.h"
#include "text/file_table.h"
#include "platform/run_error.h"
#include "text/text_reader.h"
#ifdef WADROLL_BENCH_TEN_SEARCHES
#include "support/ten_search_model.h"
#endif

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LIST\n", argv[0]);
    return 2;
  }
  wadroll::RealFileSystem files;
  wadroll::FileTable table(files);
  std::size_t bytes = 0;  // of the titles, so that the work cannot be left out
  try {
    wadroll::TextReader& list = table.openForReading(argv[1], 1);
    wadroll::WadEntry entry;
    do {
      const std::string_view path = list.readLine();
#if defined(WADROLL_BENCH_TEN_SEARCHES)
      entry = wadroll::testing::extractEntryByTenSearches(table, path);
#elif defined(WADROLL_BENCH_TIDY)
      wadroll::extractTidyEntry(table, path, entry);
#else
      wadroll::extractEntry(table, path, entry);
#endif
      bytes += entry.title.size();
    } while (!list.atEnd());
    table.closeAll();
  } catch (const wadroll::RunError& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return bytes > 0 ? 0 : 1;
}
