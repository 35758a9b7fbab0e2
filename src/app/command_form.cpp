/*
 * Picks the form by the first rule that matches: a lone help or version word, then an option word
 * at any place, then what the two callbacks say of the first argument.
 */
#include "app/command_form.h"

#include <string_view>

namespace wadroll {

CommandForm commandFormOf(const std::vector<std::string>& arguments,
                          const std::function<bool(const std::string&)>& isFolder,
                          const std::function<bool(const std::string&)>& isCollectionFile) {
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "--version")) {
    return CommandForm::Classic;
  }
  // Options are looked for before the callbacks are asked, so "WADS.LST OUT.TXT --tidy" is modern
  // whatever WADS.LST is.
  for (const std::string& argument : arguments) {
    if (std::string_view(argument).starts_with("--")) {
      return CommandForm::Modern;
    }
    for (const std::string_view option : kModernShortOptions) {
      if (argument == option) {
        return CommandForm::Modern;
      }
    }
  }
  if (!arguments.empty() && !arguments[0].empty() &&
      (isFolder(arguments[0]) || isCollectionFile(arguments[0]))) {
    return CommandForm::Modern;
  }
  return CommandForm::Classic;
}

}  // namespace wadroll
