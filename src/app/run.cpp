#include "app/run.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "app/code_page_note.h"
#include "app/command_form.h"
#include "app/command_line.h"
#include "app/modern_options.h"
#include "app/usage.h"
#include "classic/banner/banner_screen.h"
#include "modern/catalogue/catalogue_run.h"
#include "modern/catalogue/file_content.h"
#include "modern/catalogue/stoppable_files.h"
#include "classic/formats/decoding_listing.h"
#include "classic/formats/html_listing.h"
#include "classic/formats/plain_text_listing.h"
#include "classic/listing/extract_entry.h"
#include "classic/listing/lint_run.h"
#include "classic/listing/listing_run.h"
#include "classic/listing/tidy_entry.h"
#include "text/console.h"
#include "text/file_names.h"
#include "text/file_table.h"
#include "text/progress_line.h"
#include "text/run_ends.h"
#include "platform/stop_signals.h"

namespace wadroll {
namespace {

// The most one extraction takes from a description file that is a pipe or a character device
// (not a terminal). Such a file may give data for ever, /dev/urandom for one: its lines end,
// but no key ever settles. Real description files hold a few kilobytes.
constexpr std::size_t kMostDescriptionDeviceData = std::size_t{1} << 20;

// A listing written to the screen would be written over by the progress line.
bool listingOnScreen(std::string_view outputName) {
  const ReservedDevice device = reservedDevice(outputName);
  return device == ReservedDevice::Screen || device == ReservedDevice::StandardOutput;
}

// The chosen reader and writer; under /UTF8 every entry is decoded on its way to the writer.
void writeListing(FileTable& files, const CommandLine& line, const Platform& platform) {
  files.limitDeviceData(kDescriptionChannel, kMostDescriptionDeviceData);
  std::optional<ProgressLine> progress;
  if (!listingOnScreen(line.typedWords[2])) {
    progress.emplace(platform.errors);
  }
  const ListingAids aids{platform.readAhead, progress ? &*progress : nullptr};
  const EntryReader readEntry =
      line.tidy ? EntryReader{extractTidyEntry} : EntryReader{extractEntry};
  const auto write = [&](ListingWriter& listing) {
    if (line.utf8) {
      DecodingListing decoding(listing);
      runListing(files, line.typedWords[1], line.typedWords[2], decoding, readEntry, aids);
    } else {
      runListing(files, line.typedWords[1], line.typedWords[2], listing, readEntry, aids);
    }
  };
  const auto pathText = [&platform](std::string_view entryPath) {
    return platform.files.nameText(entryPath);
  };
  if (line.mode == OutputMode::Html && line.utf8) {
    HtmlListing listing(
        [&platform](std::string_view entryPath) { return platform.files.urlPath(entryPath); },
        pathText);
    write(listing);
  } else if (line.mode == OutputMode::Html) {
    HtmlListing listing;
    write(listing);
  } else {
    PlainTextListing listing(line.utf8 ? OutputCharset::Utf8 : OutputCharset::Historic, pathText);
    write(listing);
  }
}

// What the classic form's output file holds now, read as the listing would open it (a name in
// another letter case finds the file on POSIX too); none for a device, a name the listing
// refuses, or a file that does not exist or cannot be read, which the listing then meets itself.
std::optional<FileContent> classicOutputContent(FileSystem& files, std::string_view name) {
  if (name.empty() || reservedDevice(name) != ReservedDevice::None ||
      !isAcceptableFileName(name)) {
    return std::nullopt;
  }
  const OpenResult opened = files.openForReading(name);
  if (!opened.file || opened.file->kind() != FileKind::Disk) {
    return std::nullopt;
  }
  std::string head;
  head.resize(kMostContentBytes);
  std::size_t filled = 0;
  while (filled < head.size()) {
    const IoResult got = opened.file->read(head.data() + filled, head.size() - filled);
    if (got.fault == IoFault::Interrupted) {
      throwIfStopRequested();
      continue;
    }
    if (got.fault != IoFault::None) {
      return std::nullopt;
    }
    if (got.bytes == 0) {
      break;
    }
    filled += got.bytes;
  }
  head.resize(filled);
  return contentOf(head);
}

// The classic form writes over its output whatever it holds. An archive, a WAD or a description
// file given there, as `wadroll a.lst sunlust.zip` does by mistake, is kept: the one line that
// says so, or none when the output may be written. A listing of this program's may always be
// written over.
std::optional<std::string> refusedOutput(const CommandLine& line, const Platform& platform) {
  const std::string& name = line.typedWords[2];
  const std::optional<FileContent> content = classicOutputContent(platform.files, name);
  if (!content || !isCollectionContent(*content)) {
    return std::nullopt;
  }
  const std::string shown = platform.files.nameText(name).value_or(name);
  return "wadroll: " + shown + " is " + std::string(contentName(*content)) +
         ", not a listing, and is left as it was; name a new output file, or list it with "
         "'wadroll " + shown + " -o catalogue.txt'\n";
}

bool isFolder(CollectionFiles* files, const std::string& path) {
  return files != nullptr && files->status(path).kind == EntryKind::Folder;
}

// An archive, a WAD or a description file, by its bytes as the modern form would read them.
bool isCollectionFile(CollectionFiles* files, const std::string& path) {
  if (files == nullptr) {
    return false;
  }
  const std::optional<FileContent> content = contentOfFile(*files, path);
  return content && isCollectionContent(*content);
}

// WADROLL_READERS=N in the environment: the threads that read description files beside a
// modern run's own, 0 for none; anything but a number of at most two digits leaves the choice
// to the run.
std::optional<std::size_t> readersWanted() {
  const char* const wanted = std::getenv("WADROLL_READERS");
  if (wanted == nullptr) {
    return std::nullopt;
  }
  const std::string_view digits(wanted);
  if (digits.empty() || digits.size() > 2 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(std::stoul(std::string(digits)));
}

int runModern(const std::vector<std::string>& arguments, const Platform& platform) {
  const ModernCommand command = parseModernCommand(
      arguments, [&platform](const std::string& path) { return isFolder(platform.collection, path); });
  switch (command.kind) {
    case ModernCommand::Kind::Help:
    case ModernCommand::Kind::Version:
      platform.output.write(command.text);
      return kAllListed;
    case ModernCommand::Kind::Error:
      platform.errors.write(command.text + "\n");
      return kUsageError;
    case ModernCommand::Kind::Run:
      break;
  }
  CatalogueRequest request = command.request;
  request.readers = readersWanted();
  // Every read of the run's, an archive's included, ends at a stop.
  StoppableFiles files(*platform.collection);
  ArchiveFiles archives(files);
  CatalogueWorld world{files, archives, platform.output, platform.errors};
  return runCatalogue(request, world);
}

}  // namespace

int runProgram(const std::vector<std::string>& arguments, std::string_view commandText,
               const Platform& platform) {
  const auto collectionFile = [&platform](const std::string& path) {
    return isCollectionFile(platform.collection, path);
  };
  const auto folder = [&platform](const std::string& path) {
    return isFolder(platform.collection, path);
  };
  if (commandFormOf(arguments, folder, collectionFile) == CommandForm::Modern) {
    return runModern(arguments, platform);
  }
  return run(commandText, platform);
}

int run(std::string_view commandText, const Platform& platform) {
  Console console(platform.output, platform.keyboard, platform.display);
  FileTable files(platform.files, [&console](std::string_view line) { console.printLine(line); });
  const RunSurroundings surroundings{
      files, console, platform.output, platform.keyboard, platform.clock, platform.errors};
  bool clean = true;
  try {
    const InfoRequest info = infoRequest(commandText);
    const CommandLine line = parseCommandLine(commandText, &platform.files);
    if (info == InfoRequest::Help) {
      writeHelp(console);
    } else if (info == InfoRequest::Version) {
      writeVersion(console);
    } else if (line.wordCount == 0 && platform.ownConsole) {
      writeUsageWithModernPointer(console);
    } else if (line.wordCount == 0) {
      writeUsage(console);
    } else if (line.mode == OutputMode::Heckle) {
      runBannerScreen(console, platform.clock);
    } else if (const std::optional<std::string> refusal = refusedOutput(line, platform)) {
      // Refused before any file is opened: nothing is written, nothing is shown on the screen.
      platform.errors.write(*refusal);
      return kUsageError;
    } else {
      if (line.lint) {
        files.limitDeviceData(kDescriptionChannel, kMostDescriptionDeviceData);
        // The report names the character set that /UTF8 would read each file in.
        clean =
            runLint(files, platform.files, line.typedWords[1], line.typedWords[2], codePageNote);
      } else {
        writeListing(files, line, platform);
      }
    }
    // A report that holds a problem ends with 1, as a compiler's errors do.
    const int status = endRun(surroundings);
    return status == 0 && !clean ? 1 : status;
  } catch (const RunError& failure) {
    return failureEnd(surroundings, failure);
  } catch (const StopRequested& stop) {
    return stopEnd(surroundings, stop.signal);
  }
}

}  // namespace wadroll
