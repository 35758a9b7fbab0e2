#include "catalogue/catalogue_run.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <memory>
#include <optional>
#include <string_view>

#include "addon/read_addon.h"
#include "catalogue/archived_addon.h"
#include "catalogue/record_order.h"
#include "sources/found_files.h"
#include "textio/progress_line.h"
#include "textio/run_error.h"
#include "textio/stop_signals.h"
#include "writers/byte_sink.h"
#include "writers/output_format.h"
#include "writers/record_writer.h"

namespace wadroll {
namespace {

// The output is handed on in blocks of this size: few writes, and little held in memory.
constexpr std::size_t kOutputBlock = std::size_t{64} << 10;

// `text` as one line of standard error: control bytes, which could move the cursor or forge a
// line, shown as '?', as the classic form's notes show them.
std::string shown(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    line.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
  }
  return line.empty() ? "''" : line;
}

// Where the output goes: the replacement of the output file, or standard output.
class OutputSink : public ByteSink {
 public:
  OutputSink(Replacement* replacement, StandardOutput& output)
      : replacement_(replacement), output_(output) {
    pending_.reserve(kOutputBlock);
  }
  void put(std::string_view bytes) override {
    pending_.append(bytes);
    if (pending_.size() >= kOutputBlock) {
      flush();
    }
  }
  void flush() {
    if (pending_.empty()) {
      return;
    }
    if (replacement_ != nullptr) {
      replacement_->write(pending_);
    } else {
      output_.write(pending_);
    }
    pending_.clear();
  }

 private:
  Replacement* replacement_;
  StandardOutput& output_;
  std::string pending_;
};

// Standard error when it must not show the progress line.
class NoTerminal : public StandardError {
 public:
  bool isTerminal() const override { return false; }
  void write(std::string_view) override {}
};

struct Tally {
  std::uint64_t found = 0;
  std::uint64_t listed = 0;
  std::uint64_t skipped = 0;
  std::uint64_t passedOver = 0;
  std::uint64_t warned = 0;  // things wrong with an archive that was still read
};

// Reads every file the sources find, and lists each that is a description file.
class Reading : public FoundFiles {
 public:
  Reading(const CatalogueRequest& request, CatalogueWorld& world, RecordWriter& writer,
          ProgressLine& progress)
      : request_(request), world_(world), writer_(writer), progress_(progress) {}

  void found(const FoundFile& file) override {
    throwIfStopRequested();
    ++tally_.found;
    if (hasArchiveName(file.path)) {
      listArchived(file.path);
      return;
    }
    WholeFile whole = world_.files.readWhole(file.path, kMostDescriptionBytes);
    // A pipe or a device might keep the run waiting, or give data for ever.
    if (whole.problem == ReadProblem::NotAFile) {
      whole.reason = "not a regular file: a device or a pipe is not read";
    } else if (whole.problem == ReadProblem::TooLarge) {
      // Too large for a description file, yet an archive may be that large.
      ArchivedAddOn archived = readArchivedAddOn(world_.archives, file.path, request_.verbose);
      if (archived.failure.empty()) {
        listFrom(file.path, std::move(archived));
        return;
      }
      whole.reason = "larger than " + std::to_string(kMostDescriptionBytes >> 20) +
                     " MiB, too large for a description file";
    }
    if (whole.problem != ReadProblem::None) {
      skip(file.path, whole.reason);
      return;
    }
    // An archive is told by its content too, whatever its name.
    if (looksLikeArchive(whole.bytes)) {
      listArchived(file.path);
      return;
    }
    AddOn addOn = readAddOn(whole.bytes);
    if (!readsAsTemplate(addOn) && !file.archive.empty()) {
      // Not the add-on's description after all: the archive beside it may hold one.
      listArchived(file.archive);
      return;
    }
    if (!readsAsTemplate(addOn)) {
      if (file.named) {
        skip(file.path, "not a description file: fewer than two of the template's labels");
      } else {
        ++tally_.passedOver;
        if (request_.verbose) {
          note(file.path, "passed over: not a description file");
        }
      }
      return;
    }
    addOn.path = file.path;
    addOn.size = whole.size;
    if (!file.archive.empty()) {
      std::vector<std::string> warnings;
      addOn.archive = archiveFactsOf(world_.archives, file.archive, warnings);
      warnAll(file.archive, warnings);
    }
    list(addOn);
  }

  void problem(const std::string& path, const std::string& message) override {
    skip(path, message);
  }

  void passedOver(const std::string& path) override {
    ++tally_.passedOver;
    if (request_.verbose) {
      note(path, "passed over: not a .txt file");
    }
  }

  // The records kept for sorting, written in their order.
  void writeSorted() {
    sortPacked(kept_, request_.sort);
    for (const PackedAddOn& packed : kept_) {
      throwIfStopRequested();
      writer_.write(unpack(packed));
    }
  }

  const Tally& tally() const { return tally_; }

 private:
  void listArchived(const std::string& path) {
    listFrom(path, readArchivedAddOn(world_.archives, path, request_.verbose));
  }

  void listFrom(const std::string& path, ArchivedAddOn archived) {
    if (!archived.failure.empty()) {
      skip(path, archived.failure);
      return;
    }
    warnAll(path, archived.warnings);
    if (!archived.addOn) {
      ++tally_.skipped;  // the warning said why
      return;
    }
    list(*archived.addOn);
  }

  void warnAll(const std::string& path, const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) {
      ++tally_.warned;
      note(path, warning);
    }
  }

  void list(const AddOn& addOn) {
    ++tally_.listed;
    if (request_.sort == SortKey::Found) {
      writer_.write(addOn);
    } else {
      kept_.push_back(pack(addOn));
    }
    progress_.showText([this] {
      return std::to_string(tally_.found) + " files found, " + std::to_string(tally_.listed) +
             (tally_.listed == 1 ? " add-on" : " add-ons") + " listed";
    });
  }

  void skip(const std::string& path, const std::string& reason) {
    ++tally_.skipped;
    note(path, reason);
  }
  void note(const std::string& path, const std::string& message) {
    progress_.erase();
    world_.errors.write("wadroll: " + shown(path) + ": " + shown(message) + "\n");
  }

  const CatalogueRequest& request_;
  CatalogueWorld& world_;
  RecordWriter& writer_;
  ProgressLine& progress_;
  Tally tally_;
  std::vector<PackedAddOn> kept_;
};

std::string plural(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "812 add-ons listed from 3 folders; 4 files skipped; 12 other files passed over"
std::string summary(const Tally& tally, const FindCounts& counts) {
  std::string line = plural(tally.listed, "add-on", "add-ons") + " listed";
  if (counts.foldersWalked > 0 || counts.listsRead > 0) {
    line += " from ";
    if (counts.foldersWalked > 0) {
      line += plural(counts.foldersWalked, "folder", "folders");
    }
    if (counts.listsRead > 0) {
      line += (counts.foldersWalked > 0 ? " and " : "") + plural(counts.listsRead, "list", "lists");
    }
  }
  if (tally.skipped > 0) {
    line += "; " + plural(tally.skipped, "file", "files") + " skipped";
  }
  if (tally.passedOver > 0) {
    line += "; " + plural(tally.passedOver, "other file", "other files") + " passed over";
  }
  return line;
}

// The way from the page's folder to the folder the records' relative paths count from, the
// current one, for the page's links: "" when they are the same, else '/'-separated steps
// ending in '/'. Nothing when the way cannot be told; the page then links by the paths alone.
std::string linkPrefixFor(const std::string& output, bool toStandardOutput) {
  if (toStandardOutput) {
    return {};
  }
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (error) {
    return {};
  }
  const std::filesystem::path target(std::u8string(output.begin(), output.end()));
  const std::filesystem::path pageFolder = std::filesystem::absolute(target, error).parent_path();
  if (error) {
    return {};
  }
  const std::filesystem::path way = here.lexically_relative(pageFolder.lexically_normal());
  if (way.empty() || way == ".") {
    return {};
  }
  const std::u8string steps = way.generic_u8string();
  std::string prefix(steps.begin(), steps.end());
  return prefix + '/';
}

}  // namespace

int runCatalogue(const CatalogueRequest& request, CatalogueWorld& world) {
  const bool toStandardOutput = request.output.empty() || request.output == "-";
  std::optional<OutputFormat> format =
      request.format.empty() ? std::nullopt : formatNamed(request.format);
  if (!format && request.format.empty()) {
    format = toStandardOutput ? OutputFormat::Text : formatForFileName(request.output);
  }
  if (!format) {
    world.errors.write("wadroll: " + shown(request.output) +
                       ": the name does not tell the format; add --format (" +
                       std::string(formatNames()) + ")\n");
    return kUsageError;
  }

  const std::string outputName = toStandardOutput ? "standard output" : request.output;
  try {
    std::unique_ptr<Replacement> replacement;
    if (!toStandardOutput) {
      replacement = world.files.beginReplacing(request.output);
    }
    OutputSink sink(replacement.get(), world.output);
    const std::unique_ptr<RecordWriter> writer =
        makeRecordWriter(*format, sink, {linkPrefixFor(request.output, toStandardOutput)});
    // The progress line would be drawn over a catalogue written to the same terminal.
    const bool sameTerminal = toStandardOutput && world.output.isTerminal();
    StandardError* progressTo = sameTerminal ? nullptr : &world.errors;
    NoTerminal quiet;
    ProgressLine progress(progressTo != nullptr ? *progressTo : quiet);
    Reading reading(request, world, *writer, progress);

    writer->begin();
    const FindCounts counts = findFiles(request.paths, world.files, reading);
    if (request.sort != SortKey::Found) {
      reading.writeSorted();
    }
    writer->end();
    sink.flush();
    throwIfStopRequested();
    if (replacement != nullptr) {
      replacement->commit();
    }
    progress.erase();
    if (world.errors.isTerminal()) {
      world.errors.write(summary(reading.tally(), counts) + "\n");
    }
    return reading.tally().skipped > 0 || reading.tally().warned > 0 ? kSomeSkipped : kAllListed;
  } catch (const OutputFailure& failure) {
    world.errors.write("wadroll: " + shown(outputName) + ": " + shown(failure.what()) +
                       (toStandardOutput ? "\n" : "; the old file is left as it was\n"));
    return kOutputFailed;
  } catch (const StopRequested& stop) {
    return 128 + stop.signal;
  }
}

}  // namespace wadroll
