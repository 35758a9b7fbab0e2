#include "reading/archives/wad_maps.h"

#include <algorithm>
#include <tuple>

#include "reading/addon/map_names.h"
#include "text/ascii.h"

namespace wadroll {
namespace {

std::uint32_t littleEndian32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (std::size_t at = 4; at-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at]);
  }
  return value;
}

// A lump's name: its 8 bytes up to the first NUL, in upper case as the engines compare them.
std::string lumpName(std::string_view entry) {
  std::string_view name = entry.substr(8, 8);
  name = name.substr(0, name.find('\0'));
  std::string upperName(name);
  std::ranges::transform(upperName, upperName.begin(), asciiUpper);
  return upperName;
}

// The order of maps for a person: the episodes' maps first, then MAPxx, each by number; the
// name last, for "MAP01" and "MAP001".
std::tuple<bool, unsigned, unsigned long, std::string_view> orderOf(std::string_view map) {
  const MapPlace place = mapPlace(map).value_or(MapPlace{true, 0, 0});
  return {place.mapxx, place.episode, place.number, map};
}

std::string withSystemWords(std::string_view what, const std::string& reason) {
  return std::string(what) + ": " + reason;
}

}  // namespace

std::optional<WadDirectoryPlace> wadDirectoryPlace(std::string_view head, std::uint64_t fileSize,
                                                   WadProblem& problem) {
  if (head.size() < kWadHeaderBytes ||
      (!head.starts_with("IWAD") && !head.starts_with("PWAD"))) {
    problem.text = "not a WAD: it does not begin with IWAD or PWAD";
    return std::nullopt;
  }
  const std::uint32_t lumps = littleEndian32(head.substr(4, 4));
  const std::uint32_t offset = littleEndian32(head.substr(8, 4));
  // Both are signed in the format: read unsigned, a negative one lies past any end below.
  const std::uint64_t length = std::uint64_t{lumps} * kWadDirectoryEntryBytes;
  if (offset > fileSize || length > fileSize - offset) {
    problem.text = "a broken WAD: its directory lies past its end";
    return std::nullopt;
  }
  // A directory that is there but holds more lumps than are read: a WAD too large, not broken.
  if (lumps > kMostWadLumps) {
    problem.text = "too large to read its maps (" + std::to_string(lumps) + " lumps, more than " +
                   std::to_string(kMostWadLumps) + " are not read)";
    return std::nullopt;
  }
  const WadDirectoryPlace place{offset, static_cast<std::size_t>(length)};
  return place;
}

std::vector<std::string> mapsInWadDirectory(std::string_view directory) {
  std::vector<std::string> maps;
  const std::size_t lumps = directory.size() / kWadDirectoryEntryBytes;
  for (std::size_t lump = 0; lump + 1 < lumps; ++lump) {
    std::string name = lumpName(directory.substr(lump * kWadDirectoryEntryBytes));
    if (!mapPlace(name)) {
      continue;
    }
    const std::string next = lumpName(directory.substr((lump + 1) * kWadDirectoryEntryBytes));
    if ((next == "THINGS" || next == "TEXTMAP") && std::ranges::find(maps, name) == maps.end()) {
      maps.push_back(std::move(name));
    }
  }
  return maps;
}

void addMaps(std::vector<std::string>& maps, const std::vector<std::string>& more) {
  for (const std::string& map : more) {
    if (std::ranges::find(maps, map) == maps.end()) {
      maps.push_back(map);
    }
  }
  std::ranges::sort(maps, [](const std::string& a, const std::string& b) {
    return orderOf(a) < orderOf(b);
  });
}

std::vector<std::string> mapsOfWadFile(CollectionFiles& files, const std::string& path,
                                       WadProblem& problem) {
  const WholeFile head = files.readPart(path, 0, kWadHeaderBytes);
  if (head.problem != ReadProblem::None) {
    problem.text = withSystemWords("its WAD cannot be read", head.reason);
    return {};
  }
  const std::optional<WadDirectoryPlace> place = wadDirectoryPlace(head.bytes, head.size, problem);
  if (!place) {
    return {};
  }
  const WholeFile directory = files.readPart(path, place->offset, place->length);
  if (directory.problem != ReadProblem::None) {
    problem.text = withSystemWords("its WAD cannot be read", directory.reason);
    return {};
  }
  if (directory.bytes.size() < place->length) {
    problem.text = "a broken WAD: its directory lies past its end";
    return {};
  }
  return mapsInWadDirectory(directory.bytes);
}

}  // namespace wadroll
