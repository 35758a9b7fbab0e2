#include "modern/catalogue/examination.h"

#include <string_view>
#include <utility>

#include "reading/archives/wad_maps.h"

namespace wadroll {
namespace {

std::string tooLarge() {
  return "larger than " + std::to_string(kMostDescriptionBytes >> 20) +
         " MiB, too large for a description file";
}

// A pipe or a device might keep the run waiting, or give data for ever.
constexpr std::string_view kNotAFile = "not a regular file: a device or a pipe is not read";

FileLook::Status statusOf(ReadProblem problem) {
  switch (problem) {
    case ReadProblem::None:
    case ReadProblem::TooLarge:
      return FileLook::Status::Regular;
    case ReadProblem::IsFolder:
    case ReadProblem::NotAFile:
      return FileLook::Status::NotRegular;
    case ReadProblem::NotFound:
    case ReadProblem::NotAllowed:
    case ReadProblem::Other:
      break;
  }
  return FileLook::Status::Unknown;
}

// The collection's archives, with the one the examination read whole held in memory: that one
// is listed and its members read from those bytes, never opened again.
class HeldArchive final : public Archives {
 public:
  HeldArchive(Archives& others, const std::string& path, std::string_view bytes)
      : others_(others), path_(path), bytes_(bytes) {}

  ArchiveListing list(const std::string& path, std::size_t mostMembers,
                      MembersToRead toRead = {}) override {
    return path == path_ ? listArchive(ArchiveInput::memory(bytes_), mostMembers, toRead)
                         : others_.list(path, mostMembers, toRead);
  }
  MemberData read(const std::string& path, std::size_t position, std::size_t most,
                  std::uint64_t from) override {
    return path == path_ ? readMember(ArchiveInput::memory(bytes_), position, most, from)
                         : others_.read(path, position, most, from);
  }

 private:
  Archives& others_;
  const std::string& path_;
  std::string_view bytes_;
};

}  // namespace

FileLook Examination::Looked::look(const std::string& path) const {
  return {path, statusOf(file.problem), file.size, file.bytes, whole};
}

// One look at the file, as much of it as the bids need: only its status when its name outbids
// its bytes (an archive's, which libarchive reads no further than it must); else a file small
// enough to be a description is read whole, and of a larger one its first bytes.
Examination::Looked Examination::lookAt(const std::string& path) {
  if (nameOutbidsBytes(path)) {
    // Opened and looked at, not read: a file that cannot be opened says so in its own words.
    return {files_.readPart(path, 0, 0), false};
  }
  Looked looked{files_.readWhole(path, kMostDescriptionBytes)};
  looked.whole = looked.file.problem == ReadProblem::None;
  if (looked.file.problem == ReadProblem::TooLarge) {
    WholeFile head = files_.readPart(path, 0, kMostHeadBytes);
    if (head.problem == ReadProblem::None) {
      looked.file.bytes = std::move(head.bytes);
    }
  }
  return looked;
}

ArchivedAddOn Examination::readArchive(const std::string& path, const Looked& looked) {
  if (looked.whole) {
    HeldArchive held(archives_, path, looked.file.bytes);
    return readArchivedAddOn(held, path, verbose_, mapsInArchives_);
  }
  // Too large to read whole, or an archive by its name: opened through the collection's files
  // by `archives_`, which hands libarchive the regular file it opened and nothing else.
  return readArchivedAddOn(archives_, path, verbose_, mapsInArchives_);
}

FileOutcome Examination::operator()(const FoundFile& file) {
  outcome_ = {};
  examine(file);
  return std::move(outcome_);
}

void Examination::examine(const FoundFile& file) {
  if (isTheOutput_(file)) {
    // An earlier catalogue in the folder it lists is passed over; an add-on's own file would be
    // lost to the catalogue.
    if (isCollectionContent(winningBid(lookAt(file.path).look(file.path)).content)) {
      outcome_.outputIsTheCollections = true;
    } else {
      leaveOut(file, "the output of this run, not read", "passed over: the output of this run");
    }
    return;
  }
  const Looked looked = lookAt(file.path);
  AddOn addOn;
  const ContentBid kind = winningBid(looked.look(file.path), &addOn);
  switch (kind.content) {
    case FileContent::Archive:
      fromArchive(file.path, looked, kind, file.given, file.archive);
      return;
    case FileContent::OwnOutput:
      // A catalogue written into the folder it lists, by an earlier run.
      leaveOut(file, "not a description file: written by wadroll",
               "passed over: written by wadroll");
      return;
    case FileContent::Description:
      fromDescription(file, std::move(addOn), looked.file.size);
      return;
    case FileContent::Wad:
    case FileContent::Other:
      break;
  }
  const ReadProblem problem = looked.file.problem;
  if (problem == ReadProblem::None) {
    leaveOut(file, "not a description file: fewer than two of the template's labels",
             "passed over: not a description file");
    return;
  }
  outcome_.givenUnread = file.given && problem != ReadProblem::TooLarge;
  note(file.path,
       problem == ReadProblem::NotAFile   ? std::string(kNotAFile)
       : problem == ReadProblem::TooLarge ? tooLarge()
                                          : looked.file.reason,
       FileOutcome::Kind::Skipped);
  // The archive beside it holds the same add-on, as it does beside a text that is no
  // description.
  if (!file.archive.empty()) {
    fromCompanion(file.archive);
  }
}

void Examination::fromArchive(const std::string& path, const Looked& looked, ContentBid kind,
                              bool given, const std::string& companion) {
  ArchivedAddOn archived = readArchive(path, looked);
  if (!archived.failure.empty()) {
    const ReadProblem problem = looked.file.problem;
    if (problem == ReadProblem::TooLarge && kind.bid < kBidArchiveName) {
      // Taken for an archive only for its size or its first bytes: it is a text too large,
      // and the archive beside it may hold the add-on.
      note(path, tooLarge(), FileOutcome::Kind::Skipped);
      if (!companion.empty()) {
        fromCompanion(companion);
      }
      return;
    }
    if (given && problem != ReadProblem::None && problem != ReadProblem::TooLarge) {
      // A path of the command line that leads to no file at all is said so in the system's
      // words, as any other file's, and counts as unread.
      outcome_.givenUnread = true;
      note(path, looked.file.reason, FileOutcome::Kind::Skipped);
      return;
    }
  }
  from(path, std::move(archived));
}

// The archive beside a description file that is not listed may still hold the add-on's.
void Examination::fromCompanion(const std::string& path) {
  const Looked looked = lookAt(path);
  const ContentBid kind = winningBid(looked.look(path));
  if (kind.content == FileContent::Archive) {
    fromArchive(path, looked, kind, false);
  } else {
    note(path, looked.file.problem == ReadProblem::NotAFile ? std::string(kNotAFile)
                                                            : looked.file.reason,
         FileOutcome::Kind::Skipped);
  }
}

void Examination::fromDescription(const FoundFile& file, AddOn addOn, std::uint64_t size) {
  addOn.path = file.path;
  addOn.size = size;
  if (!file.wad.empty()) {
    WadProblem problem;
    addMaps(addOn.wadMaps, mapsOfWadFile(files_, file.wad, problem));
    addOn.wad = file.wad;
    addOn.wadSize = files_.status(file.wad).size;
    if (!problem.text.empty()) {
      note(file.wad, problem.text, FileOutcome::Kind::Warning);
    }
  }
  if (!file.archive.empty()) {
    std::vector<std::string> warnings;
    // The loose WAD is the same add-on's, and far cheaper to read than the archive's.
    const bool wadMaps = mapsInArchives_ && file.wad.empty();
    const Looked looked = lookAt(file.archive);
    if (winningBid(looked.look(file.archive)).content != FileContent::Archive) {
      warnings.push_back(looked.file.problem == ReadProblem::NotAFile ? std::string(kNotAFile)
                                                                      : looked.file.reason);
    } else if (looked.whole) {
      HeldArchive held(archives_, file.archive, looked.file.bytes);
      addArchiveFacts(held, file.archive, wadMaps, addOn, warnings);
    } else {
      // Opened through the collection's files, as in readArchive.
      addArchiveFacts(archives_, file.archive, wadMaps, addOn, warnings);
    }
    warnAll(file.archive, warnings);
  }
  outcome_.addOn = std::move(addOn);
}

// A file not listed: a skip when it was named, else passed over. The archive beside it may
// still hold the add-on's description.
void Examination::leaveOut(const FoundFile& file, std::string skipped, std::string passedOver) {
  if (!file.archive.empty()) {
    fromCompanion(file.archive);
  } else if (file.named) {
    note(file.path, std::move(skipped), FileOutcome::Kind::Skipped);
  } else {
    note(file.path, std::move(passedOver), FileOutcome::Kind::PassedOver);
  }
}

void Examination::from(const std::string& path, ArchivedAddOn archived) {
  if (!archived.failure.empty()) {
    note(path, archived.failure, FileOutcome::Kind::Skipped);
    return;
  }
  warnAll(path, archived.warnings);
  if (!archived.addOn) {
    outcome_.skippedSilently = true;
    return;
  }
  outcome_.addOn = std::move(archived.addOn);
}

void Examination::warnAll(const std::string& path, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) {
    note(path, warning, FileOutcome::Kind::Warning);
  }
}

void Examination::note(const std::string& path, std::string message, FileOutcome::Kind kind) {
  outcome_.notes.push_back({path, std::move(message), kind});
}

}  // namespace wadroll
