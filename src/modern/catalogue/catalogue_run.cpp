#include "modern/catalogue/catalogue_run.h"

#include <algorithm>
#include <system_error>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "modern/catalogue/examination.h"
#include "modern/catalogue/ordered_work.h"
#include "modern/catalogue/record_order.h"
#include "modern/sources/found_files.h"
#include "text/ascii.h"
#include "text/progress_line.h"
#include "platform/run_error.h"
#include "platform/stop_signals.h"
#include "modern/writers/byte_sink.h"
#include "modern/writers/output_format.h"
#include "modern/writers/record_writer.h"
#include "modern/writers/shown_text.h"

namespace wadroll {
namespace {

// The output is handed on in blocks of this size: few writes, and little held in memory.
constexpr std::size_t kOutputBlock = std::size_t{64} << 10;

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

// A file found is the run's own output and one of the collection's: raised by the reading, in
// the order found, and told once by the run.
struct OutputAmongTheFiles {};

// Standard error when it must not show the progress line.
class NoTerminal : public StandardError {
 public:
  bool isTerminal() const override { return false; }
  void write(std::string_view) override {}
};

struct Tally {
  std::uint64_t givenUnread = 0;  // files of the command line that could not be read at all
  std::uint64_t found = 0;
  std::uint64_t listed = 0;
  std::uint64_t skipped = 0;
  std::uint64_t passedOver = 0;
  std::uint64_t warned = 0;  // things wrong with an archive that was still read
};


// The last part of a path, letter case folded.
std::string foldedName(std::string_view path) {
  const std::size_t cut = path.find_last_of(kBackslashSeparates ? "/\\" : "/");
  std::string name(cut == std::string_view::npos ? path : path.substr(cut + 1));
  for (char& c : name) {
    c = asciiLower(c);
  }
  return name;
}

// The run's own output file, which is never read as one of the collection's: its old contents
// are about to be replaced. A path is it when it names the same file, under whatever spelling
// of its folders and through whatever links. A file found in a folder costs a look at the disk
// only when it has the output's name: the walk finds many, and the output is found there under
// its own name or read as one of this program's catalogues.
class TheOutput {
 public:
  TheOutput(CollectionFiles& files, const std::string& output)
      : files_(files), name_(foldedName(output)) {
    if (!output.empty()) {
      const EntryStatus status = files.status(output);
      if (status.problem == ReadProblem::None) {
        identity_ = status.identity;
      }
    }
  }

  bool is(const std::string& path, bool anyName) const {
    if (!identity_ || (!anyName && foldedName(path) != name_)) {
      return false;
    }
    const EntryStatus file = files_.status(path);
    return file.problem == ReadProblem::None && file.identity == *identity_;
  }

 private:
  CollectionFiles& files_;
  std::string name_;
  std::optional<FileIdentity> identity_;  // none: no old output, or standard output
};

// Reads every file the sources find, and lists each that is a description file. The files are
// read on `readers` threads beside the run (none: one after the other on the run's own), and
// everything the run says of them is said on its own thread in the order they were found.
class Reading : public FoundFiles {
 public:
  Reading(const CatalogueRequest& request, CatalogueWorld& world, RecordWriter& writer,
          ProgressLine& progress, std::size_t readers)
      : request_(request),
        output_(world.files, request.output == "-" ? std::string() : request.output),
        world_(world),
        writer_(writer),
        progress_(progress),
        work_(readers, kBatch, readers * kBatchesPerReader) {}

  void found(const FoundFile& file) override {
    throwIfStopRequested();
    ++tally_.found;
    auto outcome = std::make_shared<FileOutcome>();
    work_.add(
        [this, file, outcome] {
          *outcome = Examination(world_.files, world_.archives, request_, isTheOutput_)(file);
          // Rendered beside the run as well, unless the records wait to be sorted.
          if (outcome->addOn && request_.sort == SortKey::Found) {
            outcome->rendered = writer_.render(*outcome->addOn);
          }
        },
        [this, outcome] { list(*outcome); });
  }

  void problem(const std::string& path, const std::string& message) override {
    work_.add({}, [this, path, message] { skip(path, message); });
  }

  void passedOver(const std::string& path) override {
    work_.add({}, [this, path] { passOver(path, "passed over: not a .txt file"); });
  }

  // A folder, not one of the "other files" the summary counts.
  void walkedAlready(const std::string& path) override {
    if (request_.verbose) {
      work_.add({}, [this, path] { note(path, "passed over: a folder already walked, through a link"); });
    }
  }

  // Waits for the files still being read and lists them.
  void finish() { work_.finish(); }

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
  // Files are handed to the readers 16 at a time, and two batches a reader are under way:
  // enough to keep the readers busy while the run writes, few enough that what the records hold
  // stays small (at most 128 records with four readers, a few hundred KiB for files of a few
  // KiB each, however many files the run finds).
  static constexpr std::size_t kBatch = 16;
  static constexpr std::size_t kBatchesPerReader = 2;

  // Says and lists what a file gave, in its turn.
  void list(FileOutcome& outcome) {
    if (outcome.outputIsTheCollections) {
      throw OutputAmongTheFiles{};
    }
    for (const FileOutcome::Note& said : outcome.notes) {
      switch (said.kind) {
        case FileOutcome::Kind::Skipped:
          skip(said.path, said.message);
          break;
        case FileOutcome::Kind::Warning:
          ++tally_.warned;
          note(said.path, said.message);
          break;
        case FileOutcome::Kind::PassedOver:
          passOver(said.path, said.message);
          break;
      }
    }
    if (outcome.skippedSilently) {
      ++tally_.skipped;
    }
    if (outcome.givenUnread) {
      ++tally_.givenUnread;
    }
    if (!outcome.addOn) {
      return;
    }
    ++tally_.listed;
    if (request_.sort == SortKey::Found) {
      writer_.writeRendered(outcome.rendered);
    } else {
      kept_.push_back(pack(*outcome.addOn));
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
  void passOver(const std::string& path, const std::string& why) {
    ++tally_.passedOver;
    if (request_.verbose) {
      note(path, why);
    }
  }
  void note(const std::string& path, const std::string& message) {
    progress_.erase();
    world_.errors.write("wadroll: " + shownName(path) + ": " + shownName(message) + "\n");
  }

  const CatalogueRequest& request_;
  const TheOutput output_;
  const IsTheOutput isTheOutput_ = [this](const FoundFile& file) {
    return output_.is(file.path, file.named);
  };
  CatalogueWorld& world_;
  RecordWriter& writer_;
  ProgressLine& progress_;
  Tally tally_;
  std::vector<PackedAddOn> kept_;
  // Last, so that its readers have ended before anything they use goes.
  OrderedWork work_;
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
std::string linkPrefixFor(CollectionFiles& files, const std::string& output,
                          bool toStandardOutput) {
  if (toStandardOutput) {
    return {};
  }
  const std::optional<std::string> here = files.absolutePath(".");
  const std::optional<std::string> page = files.absolutePath(output);
  if (!here || !page) {
    return {};
  }
  // Both are absolute and without "." or "..": the way is up from the page's folder to where
  // the two part, and down to the current folder.
  const auto stepsOf = [](std::string_view path) {
    std::vector<std::string_view> steps;
    for (std::size_t at = 0; at <= path.size();) {
      const std::size_t end = std::min(path.find('/', at), path.size());
      if (end > at || at == 0) {
        steps.push_back(path.substr(at, end - at));  // the first is the root: "" or "C:"
      }
      at = end + 1;
    }
    return steps;
  };
  const std::string pageFolder = page->substr(0, page->rfind('/'));
  const std::vector<std::string_view> from = stepsOf(pageFolder);
  const std::vector<std::string_view> to = stepsOf(*here);
  if (from.front() != to.front()) {
    return {};  // another drive: no way leads there
  }
  std::size_t shared = 1;
  while (shared < from.size() && shared < to.size() && from[shared] == to[shared]) {
    ++shared;
  }
  std::string prefix;
  for (std::size_t step = shared; step < from.size(); ++step) {
    prefix += "../";
  }
  for (std::size_t step = shared; step < to.size(); ++step) {
    prefix.append(to[step]);
    prefix += '/';
  }
  return prefix;
}

// The names of the folders (or lists) catalogued, as the page's title shows them: "doom" for
// "~/games/doom/"; empty where a path names no folder of its own ("." or "..").
std::string collectionName(const std::vector<std::string>& paths) {
  std::string names;
  for (std::string_view path : paths) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) {
      path.remove_suffix(1);
    }
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.starts_with('@')) {
      name.remove_prefix(1);
    }
    if (name.empty() || name == "." || name == "..") {
      continue;
    }
    names += names.empty() ? "" : ", ";
    names += name;
  }
  return names;
}

// Reading files beside the run pays from two readers on: with a single one a run measured no
// faster than with none (docs/performance.md). The readers also render each record for the
// writer, and the page's records cost the most to render: four readers keep up with the run's
// own walking and writing there, where three left it waiting.
std::size_t readersHere() {
  const unsigned processors = std::thread::hardware_concurrency();
  return processors < 2 ? 0 : std::clamp<std::size_t>(processors - 1, 2, 4);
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
    world.errors.write("wadroll: " + shownName(request.output) +
                       ": the name does not tell the format; add --format (" +
                       std::string(formatNames()) + ")\n");
    return kUsageError;
  }

  const std::string outputName = toStandardOutput ? "standard output" : request.output;
  // A file to list that is the output as well would be gone once the catalogue replaced it, and
  // so would a list; a folder never is a file.
  const TheOutput output(world.files, toStandardOutput ? std::string() : request.output);
  for (const std::string& path : request.paths) {
    const std::string file = isListPath(path) ? path.substr(1) : path;
    if (output.is(file, true)) {
      world.errors.write("wadroll: " + shownName(file) +
                         ": is the output as well; write the catalogue to another file\n");
      return kUsageError;
    }
  }
  // Only an old file that is there is said to be kept when the run writes nothing.
  const bool oldFile =
      !toStandardOutput && world.files.status(request.output).kind == EntryKind::File;
  try {
    std::unique_ptr<Replacement> replacement;
    if (!toStandardOutput) {
      replacement = world.files.beginReplacing(request.output);
    }
    OutputSink sink(replacement.get(), world.output);
    const std::unique_ptr<RecordWriter> writer =
        makeRecordWriter(*format, sink,
                         {linkPrefixFor(world.files, request.output, toStandardOutput),
                          collectionName(request.paths)});
    // The progress line would be drawn over a catalogue written to the same terminal.
    const bool sameTerminal = toStandardOutput && world.output.isTerminal();
    StandardError* progressTo = sameTerminal ? nullptr : &world.errors;
    NoTerminal quiet;
    ProgressLine progress(progressTo != nullptr ? *progressTo : quiet);
    Reading reading(request, world, *writer, progress, request.readers.value_or(readersHere()));

    writer->begin();
    const FindCounts counts = findFiles(request.paths, world.files, reading);
    reading.finish();
    // Every path leads nowhere, a mistyped folder say: the old catalogue is worth more than an
    // empty one, and nothing is written.
    if (!request.paths.empty() &&
        counts.givenUnread + reading.tally().givenUnread == request.paths.size()) {
      progress.erase();
      world.errors.write(!oldFile ? std::string("wadroll: none of the paths can be read\n")
                                  : "wadroll: none of the paths can be read; " +
                                        shownName(outputName) + " is left as it was\n");
      return kUsageError;
    }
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
    if (replacement != nullptr && replacement->splitsHardLinks()) {
      world.errors.write("wadroll: " + shownName(outputName) +
                         ": its other names (hard links) still lead to the old file\n");
    }
    if (world.errors.isTerminal()) {
      world.errors.write(summary(reading.tally(), counts) + "\n");
    }
    return reading.tally().skipped > 0 || reading.tally().warned > 0 ? kSomeSkipped : kAllListed;
  } catch (const OutputFailure& failure) {
    world.errors.write("wadroll: " + shownName(outputName) + ": " + shownName(failure.what()) +
                       (oldFile ? "; the old file is left as it was\n" : "\n"));
    return kOutputFailed;
  } catch (const OutputAmongTheFiles&) {
    world.errors.write("wadroll: " + shownName(outputName) +
                       ": is one of the files listed as well; write the catalogue to another "
                       "file; the old file is left as it was\n");
    return kUsageError;
  } catch (const StopRequested& stop) {
    return 128 + stop.signal;
  } catch (const std::bad_alloc&) {
    // From the run's thread or a reader's, which hands it on: the output's temporary is gone
    // with the replacement, the readers have ended, and what they held is free again.
    world.errors.write(toStandardOutput ? std::string("wadroll: out of memory\n")
                                        : "wadroll: out of memory; " + shownName(outputName) +
                                              " is left as it was\n");
    return kOutputFailed;
  }
}

}  // namespace wadroll
