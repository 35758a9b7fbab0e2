// What a file holds: an add-on's archive, a WAD, a description file, an output of this program,
// or something else. The one decision for every place that must know: the examination of each
// file a run finds (and of the texts inside an archive), the choice between the two command
// lines, and the classic form's care for the file it is to write over. It is made as
// libarchive chooses a format: each reader bids on what can be told of the file before it is
// read as anything (its name, its status, its first bytes), and the highest bid takes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reading/addon/addon.h"
#include "modern/catalogue/catalogue_request.h"
#include "platform/collection_files.h"

namespace wadroll {

enum class FileContent {
  Other,
  OwnOutput,    // a catalogue or listing this program wrote (modern/writers/own_outputs)
  Archive,      // by its name or its first bytes, a format reading/archives/archive_file reads
  Wad,          // an IWAD or PWAD header
  Description,  // reads as the template (reading/addon/read_addon's readsAsTemplate)
};

// The most of a file that is looked at: a description file is read no further either.
inline constexpr std::size_t kMostContentBytes = kMostDescriptionBytes;

// The first bytes of a file too large to read whole that the bids look at: far more than any
// archive's signature or the opening of an output of this program takes.
inline constexpr std::size_t kMostHeadBytes = std::size_t{64} << 10;

// What can be told of a file before it is read as anything.
struct FileLook {
  enum class Status {
    Regular,     // a regular file; `size` and `head` are its own
    NotRegular,  // a folder, a pipe, a device: nothing bids for it
    Unknown,     // it could not be looked at (missing, not allowed): only its name tells
  };
  std::string_view name;  // its path or its name; empty when the bytes alone are to tell
  Status status = Status::Regular;
  std::uint64_t size = 0;
  std::string_view head;  // its first bytes, or all of them when `whole`
  bool whole = true;
};

// The bids, strongest first; 0 is no bid. An archive's name outweighs the bytes, as a run has
// always taken `.zip` for an archive without looking; the program's own outputs outweigh what
// they hold, since a plain-text catalogue reads as the template; a description needs the whole
// file; and a file too large for a description is left to libarchive's own bidding, the last
// reader that may still take it.
inline constexpr int kBidArchiveName = 100;
inline constexpr int kBidOwnOutput = 90;
inline constexpr int kBidArchiveSignature = 80;
inline constexpr int kBidWadSignature = 70;
inline constexpr int kBidTemplate = 10;
inline constexpr int kBidTooLargeForText = 1;

struct ContentBid {
  FileContent content = FileContent::Other;
  int bid = 0;  // the winning bid: how the content was told
};

// The reader that takes the file. When `reading` is given, it receives the add-on the file's
// bytes read as whenever the template was tried (Description, or Other after the try), so that
// the caller need not read it again.
ContentBid winningBid(const FileLook& look, AddOn* reading = nullptr);

// Whether the name alone outbids anything the file's bytes could make (an archive's name), so
// that only its status need be looked at before its reader takes it.
bool nameOutbidsBytes(std::string_view name);

// What the file beginning with `head` (at most its first kMostContentBytes, taken for the whole)
// holds, by its bytes alone.
FileContent contentOf(std::string_view head, AddOn* reading = nullptr);

// The content of the regular file at `path`, its first kMostContentBytes read through `files`;
// none when it cannot be read or is no regular file (missing, a folder, a device, a pipe).
std::optional<FileContent> contentOfFile(CollectionFiles& files, const std::string& path);

// An archive, a WAD or a description file: a file of a collection, to be listed and never
// written over.
bool isCollectionContent(FileContent content);

// "an archive", "a WAD", "a description file": the content named in a sentence.
std::string_view contentName(FileContent content);

}  // namespace wadroll
