// A generated collection of description files, as large as wanted: the full template of
// labelled lines with values in column 27, 2 to 12 description lines, CR LF or LF line ends,
// some files without an episode line (so that the extraction reads them to the end) and some
// ending in a Ctrl-Z. The benchmark lists it; tests compare listings of it. The same count
// gives the same files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wadroll::testing {

// Writes `count` files to `directory`, as dNN/wNNNNN.txt, a thousand to a folder, and returns
// their paths relative to `directory`, in order (none when writing failed). Also writes list.lst
// naming every file once and list10.lst naming every file ten times, with line feeds alone.
std::vector<std::string> writeGeneratedCollection(const std::filesystem::path& directory,
                                                  int count);

}  // namespace wadroll::testing
