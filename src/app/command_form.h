// Which of the two command lines a run's arguments make. The classic one, a list file, an
// output file and slash switches, keeps every meaning it ever had; the modern one, for whole
// collections, is chosen only by what the classic one cannot mean: an option word, or as the
// first argument a folder or a file of a collection (an archive, a WAD or a description file,
// told by its bytes), which the classic form could only fail on, writing over its second
// argument on the way. A list file is none of these.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace wadroll {

enum class CommandForm { Classic, Modern };

// The short options of the modern form. Each, as a whole argument, chooses it; any other word
// that begins with a single '-' ("-HTM", a mistyped switch) is left to the classic form, which
// passes over words it does not know.
inline constexpr const char* kModernShortOptions[] = {"-o", "-v", "-"};

// `arguments` are the program's, its name left out. "--help", "-h", "/?" and "--version" alone
// stay classic: their answers cover both forms. `isCollectionFile` tells an existing archive,
// WAD or description file (modern/catalogue/file_content).
CommandForm commandFormOf(const std::vector<std::string>& arguments,
                          const std::function<bool(const std::string&)>& isFolder,
                          const std::function<bool(const std::string&)>& isCollectionFile);

}  // namespace wadroll
