#include "app/modern_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "app/usage.h"
#include "modern/writers/output_format.h"

namespace wadroll {
namespace {

constexpr std::string_view kHint = "; see 'wadroll --help'";

// A value from `names`, letter case ignored, given on in their spelling. CLI11's own checks
// would name their inner tables in the message ("{author->3,...} OR {3,4,1,2}") and take a
// key's number for the key.
CLI::Validator oneOf(std::vector<std::string> names) {
  std::string listed;
  for (const std::string& name : names) {
    listed.append(listed.empty() ? "" : ", ").append(name);
  }
  return CLI::Validator(
      [names, listed](std::string& value) -> std::string {
        std::string folded = value;
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (std::find(names.begin(), names.end(), folded) == names.end()) {
          return "'" + value + "' is not one of " + listed;
        }
        value = folded;
        return {};
      },
      "");
}

SortKey sortKeyNamed(std::string_view name) {
  static const std::map<std::string_view, SortKey> keys = {{"path", SortKey::Path},
                                                            {"title", SortKey::Title},
                                                            {"author", SortKey::Author},
                                                            {"date", SortKey::Date}};
  const auto key = keys.find(name);
  return key == keys.end() ? SortKey::Found : key->second;
}

// The app is rebuilt for every use: CLI11 keeps the values it parsed inside it.
struct ModernApp {
  CLI::App app{"Lists a collection of Doom add-ons from their description files.", "wadroll"};
  CatalogueRequest request;
  std::string sortName;

  ModernApp() {
    app.get_formatter()->column_width(24);
    app.add_option("PATH", request.paths,
                   "A folder (walked with its subfolders), a description file, or @LIST: a file "
                   "naming one path a line, relative to its own folder")
        ->required()
        ->allow_extra_args();
    // CLI11 keeps these descriptions but never shows them: --help shows helpText().
    app.add_option("-o,--output", request.output,
                   "Write the catalogue to FILE, replacing it only once the new one is whole; "
                   "its name's ending chooses the format. Without it, or with -, plain text "
                   "goes to standard output")
        ->option_text("FILE");
    std::vector<std::string> formats;
    for (const OutputFormatRow& row : kOutputFormats) {
      formats.emplace_back(row.name);
    }
    app.add_option("--format", request.format, "Force the format: " + std::string(formatNames()))
        ->transform(oneOf(std::move(formats)))
        ->option_text("NAME");
    app.add_option("--sort", sortName,
                   "Sort by path, title, author or date (default: the order found)")
        ->transform(oneOf({"path", "title", "author", "date"}))
        ->option_text("KEY");
    app.add_flag("-v,--verbose", request.verbose,
                 "Name the text files passed over; list archives without a description");
    app.add_flag("--maps-in-archives", request.mapsInArchives,
                 "Read the maps of the WADs inside archives too (inflates each WAD)");
    app.set_version_flag("--version", "wadroll " WADROLL_VERSION);
  }
};

// The user's words for what went wrong, in one line.
std::string errorLine(const CLI::ParseError& error, const std::vector<std::string>& arguments) {
  // CLI11 names an error after its class, so these comparisons depend on the library's own class
  // names and wording.
  const std::string name = error.get_name();
  std::string what = error.what();
  // CLI11 names some of its errors only by their text.
  if (name == "ExtrasError" || what.starts_with("The following argument")) {
    // The first word CLI11 could not place: an option nobody defined.
    for (const std::string& argument : arguments) {
      // A lone "-" is left out by the size test, as it is no option. For "WADS.LST OUT.TXT --tidy"
      // the message contains "--tidy", and the line becomes "unknown option '--tidy'".
      if (argument.size() > 1 && argument[0] == '-' && what.find(argument) != std::string::npos) {
        return "wadroll: unknown option '" + argument + "'" + std::string(kHint);
      }
    }
    return "wadroll: " + what + std::string(kHint);
  }
  if (name == "ArgumentMismatch") {
    // "--output: 1 required TEXT missing": the option that lacks it is the last word typed, in
    // the spelling typed.
    if (what.find("missing") != std::string::npos && !arguments.empty()) {
      return "wadroll: option '" + arguments.back() + "' needs a value" + std::string(kHint);
    }
  }
  // PATH is the one option marked required, so this error can mean nothing else.
  if (name == "RequiredError") {
    return "wadroll: no PATH given: name a folder, a description file or an @LIST" +
           std::string(kHint);
  }
  // Trim CLI11's trailing newline, if any.
  while (!what.empty() && (what.back() == '\n' || what.back() == '\r')) {
    what.pop_back();
  }
  return "wadroll: " + what + std::string(kHint);
}

bool looksLikeTheOutput(const std::vector<std::string>& paths,
                        const std::function<bool(const std::string&)>& isFolder) {
  if (paths.size() < 2 || isFolder(paths.back())) {
    return false;
  }
  // A name that is only an ending (".htm") is no add-on's either.
  const std::optional<OutputFormat> format = formatEndingIn(paths.back());
  if (!format) {
    return false;
  }
  // Plain text's ending is a description file's too: only the shape of the classic
  // `wadroll LIST OUT.TXT` makes it the output.
  return *format != OutputFormat::Text || (paths.size() == 2 && isFolder(paths.front()));
}

}  // namespace

ModernCommand parseModernCommand(const std::vector<std::string>& arguments,
                                 const std::function<bool(const std::string&)>& isFolder) {
  ModernApp modern;
  ModernCommand command;
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    modern.app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return {ModernCommand::Kind::Help, {}, helpText()};
  } catch (const CLI::CallForVersion&) {
    return {ModernCommand::Kind::Version, {}, "wadroll " WADROLL_VERSION "\n"};
  } catch (const CLI::ParseError& error) {
    return {ModernCommand::Kind::Error, {}, errorLine(error, arguments)};
  }
  command.request = std::move(modern.request);
  command.request.sort = sortKeyNamed(modern.sortName);
  for (const std::string& path : command.request.paths) {
    if (path == "-") {
      return {ModernCommand::Kind::Error, {},
              "wadroll: '-' names no path: standard input is not read; list the paths in a "
              "file and give it as @LIST" +
                  std::string(kHint)};
    }
  }
  const std::vector<std::string>& paths = command.request.paths;
  if (command.request.output.empty() && looksLikeTheOutput(paths, isFolder)) {
    return {ModernCommand::Kind::Error, {},
            "wadroll: '" + paths.back() + "' looks like the output: write it with -o '" +
                paths.back() + "'" + std::string(kHint)};
  }
  return command;
}

}  // namespace wadroll
