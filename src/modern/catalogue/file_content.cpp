#include "modern/catalogue/file_content.h"

#include "reading/addon/read_addon.h"
#include "reading/archives/archive_file.h"
#include "reading/archives/wad_maps.h"
#include "modern/writers/own_outputs.h"

namespace wadroll {
namespace {

int archiveBid(const FileLook& look, AddOn*) {
  if (hasArchiveName(look.name)) {
    return kBidArchiveName;
  }
  if (look.status == FileLook::Status::Unknown) {
    return 0;
  }
  if (looksLikeArchive(look.head)) {
    return kBidArchiveSignature;
  }
  return look.whole ? 0 : kBidTooLargeForText;
}

int ownOutputBid(const FileLook& look, AddOn*) {
  return beginsLikeOwnOutput(look.head) ? kBidOwnOutput : 0;
}

// A WAD by its signature alone: one whose directory is broken is still nobody's text.
int wadBid(const FileLook& look, AddOn*) {
  const std::string_view head = look.head;
  return head.size() >= kWadHeaderBytes && (head.starts_with("IWAD") || head.starts_with("PWAD"))
             ? kBidWadSignature
             : 0;
}

int templateBid(const FileLook& look, AddOn* reading) {
  if (!look.whole) {
    return 0;
  }
  AddOn addOn = readAddOn(look.head);
  const bool description = readsAsTemplate(addOn);
  if (reading != nullptr) {
    *reading = std::move(addOn);
  }
  return description ? kBidTemplate : 0;
}

// Each reader's bidder with the most it can bid, in that order: a bidder that cannot beat the
// bid already made is not asked, so the template is tried only when no signature told the file.
struct Bidder {
  FileContent content;
  int most;
  int (*bid)(const FileLook& look, AddOn* reading);
};
constexpr Bidder kBidders[] = {
    {FileContent::Archive, kBidArchiveName, archiveBid},
    {FileContent::OwnOutput, kBidOwnOutput, ownOutputBid},
    {FileContent::Wad, kBidWadSignature, wadBid},
    {FileContent::Description, kBidTemplate, templateBid},
};

}  // namespace

ContentBid winningBid(const FileLook& look, AddOn* reading) {
  ContentBid best;
  if (look.status == FileLook::Status::NotRegular) {
    return best;  // never opened for reading, so a pipe keeps nothing waiting
  }
  for (const Bidder& bidder : kBidders) {
    if (bidder.most <= best.bid) {
      continue;
    }
    if (look.status != FileLook::Status::Regular && bidder.content != FileContent::Archive) {
      continue;  // only a name tells of a file that could not be looked at
    }
    const int bid = bidder.bid(look, reading);
    if (bid > best.bid) {
      best = {bidder.content, bid};
    }
  }
  return best;
}

bool nameOutbidsBytes(std::string_view name) {
  // Above the strongest bid that bytes can make.
  return winningBid({name, FileLook::Status::Unknown, 0, {}, false}).bid > kBidOwnOutput;
}

FileContent contentOf(std::string_view head, AddOn* reading) {
  return winningBid({{}, FileLook::Status::Regular, head.size(), head, true}, reading).content;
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
    case FileContent::Other:
      break;
  }
  return "a file";
}

}  // namespace wadroll
