// The examination of one file a run finds: it is looked at once (its status, and its bytes,
// whole or its first ones), modern/catalogue/file_content tells what it holds, and the reader that
// bid for it gives what the run is to say of it and the record to list. It touches nothing of
// the run but the collection's files and archives, so several examinations may run at once
// beside the run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reading/addon/addon.h"
#include "reading/archives/archive_file.h"
#include "modern/catalogue/archived_addon.h"
#include "modern/catalogue/catalogue_request.h"
#include "modern/catalogue/file_content.h"
#include "modern/sources/found_files.h"
#include "platform/collection_files.h"

namespace wadroll {

// What one found file gives: what the run is to say of it, in order, and the record to list,
// if any.
struct FileOutcome {
  enum class Kind { Skipped, Warning, PassedOver };
  struct Note {
    std::string path;
    std::string message;
    Kind kind;
  };
  std::vector<Note> notes;
  // An archive's warnings said why it gave no record; it counts as skipped all the same.
  bool skippedSilently = false;
  // A file of the command line's own that could not be read at all.
  bool givenUnread = false;
  // The run's output is this file, and it is one of the collection's (a description, an
  // archive, a WAD), which the catalogue would replace: the run must not go on.
  bool outputIsTheCollections = false;
  std::optional<AddOn> addOn;
  std::string rendered;  // what the writer hands on for it, when it is listed as found
};

// Whether a file found is the run's own output, which is never read as one of the collection's.
using IsTheOutput = std::function<bool(const FoundFile& file)>;

class Examination {
 public:
  Examination(CollectionFiles& files, Archives& archives, const CatalogueRequest& request,
              const IsTheOutput& isTheOutput)
      : files_(files),
        archives_(archives),
        isTheOutput_(isTheOutput),
        verbose_(request.verbose),
        mapsInArchives_(request.mapsInArchives) {}

  FileOutcome operator()(const FoundFile& file);

 private:
  // A file looked at once: its status, and its bytes, whole or its first kMostHeadBytes.
  struct Looked {
    WholeFile file;
    bool whole = false;
    FileLook look(const std::string& path) const;
  };
  Looked lookAt(const std::string& path);
  ArchivedAddOn readArchive(const std::string& path, const Looked& looked);
  void examine(const FoundFile& file);
  // `companion`: the archive beside a description file taken for an archive, read in its place
  // should it turn out to be neither.
  void fromArchive(const std::string& path, const Looked& looked, ContentBid kind, bool given,
                   const std::string& companion = {});
  void fromCompanion(const std::string& path);
  void fromDescription(const FoundFile& file, AddOn addOn, std::uint64_t size);
  void leaveOut(const FoundFile& file, std::string skipped, std::string passedOver);
  void from(const std::string& path, ArchivedAddOn archived);
  void warnAll(const std::string& path, const std::vector<std::string>& warnings);
  void note(const std::string& path, std::string message, FileOutcome::Kind kind);

  CollectionFiles& files_;
  Archives& archives_;
  const IsTheOutput& isTheOutput_;
  bool verbose_;
  bool mapsInArchives_;
  FileOutcome outcome_;
};

}  // namespace wadroll
