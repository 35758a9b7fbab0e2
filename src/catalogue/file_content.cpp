/*
 * Sorts a file into one kind by its first bytes, trying the cheap signatures before reading it as
 * a template. contentOfFile() fetches those bytes and hands them to contentOf(), while the last
 * two functions answer questions about the kind found.
 */
#include "catalogue/file_content.h"

#include "addon/read_addon.h"
#include "archives/archive_file.h"
#include "archives/wad_maps.h"
#include "writers/own_outputs.h"

namespace wadroll {

FileContent contentOf(std::string_view head, AddOn* reading) {
  if (beginsLikeOwnOutput(head)) {
    return FileContent::OwnOutput;
  }
  if (looksLikeArchive(head)) {
    return FileContent::Archive;
  }
  // A WAD by its signature alone: one whose directory is broken is still nobody's text.
  if (head.size() >= kWadHeaderBytes && (head.starts_with("IWAD") || head.starts_with("PWAD"))) {
    return FileContent::Wad;
  }
  AddOn addOn = readAddOn(head);
  const bool description = readsAsTemplate(addOn);
  // The returns above leave the caller's add-on untouched.
  if (reading != nullptr) {
    *reading = std::move(addOn);
  }
  return description ? FileContent::Description : FileContent::Other;
}

std::optional<FileContent> contentOfFile(CollectionFiles& files, const std::string& path) {
  const WholeFile head = files.readPart(path, 0, kMostContentBytes);
  if (head.problem != ReadProblem::None) {
    return std::nullopt;
  }
  return contentOf(head.bytes);
}

bool isCollectionContent(FileContent content) {
  return content == FileContent::Archive || content == FileContent::Wad ||
         content == FileContent::Description;
}

std::string_view contentName(FileContent content) {
  switch (content) {
    case FileContent::Archive:
      return "an archive";
    case FileContent::Wad:
      return "a WAD";
    case FileContent::Description:
      return "a description file";
    case FileContent::OwnOutput:
      return "a catalogue of wadroll's";
    // Shares the answer after the switch, which also serves a value outside the list.
    case FileContent::Other:
      break;
  }
  return "a file";
}

}  // namespace wadroll
