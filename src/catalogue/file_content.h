// What a file holds, told by its bytes: an add-on's archive, a WAD, a description file, an
// output of this program, or something else. One decision for every place that must know: the
// run reading the files it finds, the choice between the two command lines, and the classic
// form's care for the file it is to write over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "addon/addon.h"
#include "catalogue/catalogue_run.h"
#include "textio/collection_files.h"

namespace wadroll {

enum class FileContent {
  Other,
  OwnOutput,    // a catalogue or listing this program wrote (writers/own_outputs)
  Archive,      // by its first bytes, a format archives/archive_file reads
  Wad,          // an IWAD or PWAD header
  Description,  // reads as the template (addon/read_addon's readsAsTemplate)
};

// The most of a file that is looked at: a description file is read no further either.
inline constexpr std::size_t kMostContentBytes = kMostDescriptionBytes;

// What the file beginning with `head` (at most its first kMostContentBytes) holds. Its own
// outputs come first: a plain-text catalogue reads as the template. When `reading` is given, it
// receives the add-on that `head` reads as whenever the template was tried (Description, or
// Other after the try), so that the caller need not read it again.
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
