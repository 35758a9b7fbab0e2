// The options of the modern form, read strictly: an unknown option, a missing argument or a
// value out of its set is an error with a hint, and nothing runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "modern/catalogue/catalogue_request.h"

namespace wadroll {

struct ModernCommand {
  enum class Kind { Run, Help, Version, Error };
  Kind kind = Kind::Run;
  CatalogueRequest request;
  // For Help and Version, the text to show; for Error, the one line to write to standard
  // error, "wadroll: unknown option '--tidy'; see 'wadroll --help'".
  std::string text;
};

// `arguments` are the program's, its name left out. Without -o, a PATH that can only be meant as
// the output is refused with a hint to write it with -o: a last one after the first whose name
// ends as an output format's other than plain text does (.htm, .json, ...), and the second of
// exactly two when the first is a folder and the second ends in .txt, the shape of the classic
// `wadroll LIST OUT.TXT`.
ModernCommand parseModernCommand(const std::vector<std::string>& arguments,
                                 const std::function<bool(const std::string&)>& isFolder);

}  // namespace wadroll
