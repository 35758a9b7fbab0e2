// One archive as add-ons are kept in (.zip and .pk3, .7z and .pk7, .rar, .tar.gz and its kin),
// read through libarchive: its members listed, up to a bound, and one member read into memory,
// up to a bound. Nothing is ever written or unpacked to disk, and a member's name is text to
// show, never a path to open. On POSIX a name beyond ASCII comes through only when the C
// library's character type is UTF-8, as setUpPlatform makes it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/collection_files.h"

namespace wadroll {

// Where an archive's bytes are: a file the collection's files opened, or bytes in memory; either
// must outlive the call.
struct ArchiveInput {
  ReadableFile* file = nullptr;
  std::string_view bytes{};

  static ArchiveInput opened(ReadableFile& file) { return {&file, {}}; }
  static ArchiveInput memory(std::string_view bytes) { return {nullptr, bytes}; }
};

struct MemberData {
  std::string bytes;
  bool cut = false;  // the member holds more than the bound; `bytes` is its first part
  std::string problem;  // encrypted, broken, missing: `bytes` is then what was read before
};

struct ArchiveMember {
  std::string name;          // valid UTF-8, '/' between folders, as the archive spells it
  // Of the entry that holds its data among all the archive's entries, folders included: a hard
  // link's is its target's.
  std::size_t position = 0;
  std::uint64_t size = 0;    // as the archive's header claims it: the data may say otherwise
  bool encrypted = false;
  // Read as the listing passed it (see listArchive), so that it need not be found again.
  bool read = false;
  MemberData data{};
  // A WAD member whose directory the listing read on its way (MembersToRead::wads): the
  // directory's bytes, or why there are none.
  bool wadRead = false;
  std::string wadDirectory{};
  std::string wadProblem{};
};

struct ArchiveListing {
  bool opened = false;  // false: not an archive this build reads, or not readable at all
  std::uint64_t size = 0;  // of the archive itself, in bytes
  std::vector<ArchiveMember> members;  // the regular files, in the archive's order
  bool moreMembers = false;  // the bound was reached; the rest were not looked at
  // Why the archive could not be opened, or why its listing stopped early (a broken or cut
  // archive): the members before that point are kept.
  std::string problem;
  // Each a line for the user on a bound the listing met (ArchiveBounds), the members found
  // before it kept.
  std::vector<std::string> warnings;
};

// What one archive may cost, the one place these bounds are set. A hostile archive is a few
// kilobytes that inflate without end (a bzip2 stream of zeros gives a gigabyte from 750 bytes),
// so what is inflated is bounded by the archive's own size, with a floor: real add-ons
// (descriptions, WADs, music) deflate at most some 10 to 1, so 32 times the archive leaves
// room to spare, and the floor of 256 MiB covers every small archive whole. Past it, a
// format read in order (a compressed tar, a 7z, a RAR) is listed no further, and a zip, whose
// members are found by seeking, no longer has its members read. Names: no file system takes a
// path past 4 KiB, and a pk3 of ten thousand members spells them in well under 4 MiB.
struct ArchiveBounds {
  std::uint64_t leastInflated = std::uint64_t{256} << 20;
  std::uint64_t inflatedPerByte = 32;
  std::size_t mostNameBytes = std::size_t{4} << 10;
  std::size_t mostNameBytesInAll = std::size_t{4} << 20;

  // The bytes an archive of `size` bytes may inflate in one pass.
  std::uint64_t mostInflated(std::uint64_t size) const {
    return std::max(leastInflated, size * inflatedPerByte);
  }
};

// What the listing reads of the members on its way, all in its one pass, which matters for a
// format that can only be read in order: the first `texts` members whose names end in `.txt`,
// in any letter case, each up to `most` bytes (the description is among them); and the first
// `wads` members whose names end in `.wad`, their header and directory only
// (ArchiveMember::wadDirectory), what comes between inflated and dropped.
struct MembersToRead {
  std::size_t texts = 0;
  std::size_t most = 0;
  std::size_t wads = 0;
  ArchiveBounds bounds{};
};

// Lists the regular files of the archive, at most `mostMembers` of them, in one pass.
ArchiveListing listArchive(const ArchiveInput& input, std::size_t mostMembers,
                           MembersToRead toRead = {});

// Reads the member at `position` (ArchiveMember::position), at most `most` bytes of it from
// byte `from` on; what comes before is inflated all the same, so `from` costs as much as reading
// that far. `cut` is then set when more follows the bytes read. A pass of its own, within the
// bounds of one.
MemberData readMember(const ArchiveInput& input, std::size_t position, std::size_t most,
                      std::uint64_t from = 0, const ArchiveBounds& bounds = {});

// Whether these first bytes of a file (a few hundred are plenty) begin an archive of a format
// that listArchive reads: a zip, a 7z, a gzip, bzip2 or xz stream, a tar.
bool looksLikeArchive(std::string_view head);

// The endings of the archives add-ons come in, the one list of them: a folder's walk takes the
// files so named for archives, and the help names them. An archive of another name is still
// read when it is named on the command line, by its first bytes (looksLikeArchive).
struct ArchiveEnding {
  std::string_view ending;  // lower case, with its dot
  // Named where the endings are listed in short, as the help lists them; the rest are a tar's
  // other spellings.
  bool inShort = true;
};
inline constexpr ArchiveEnding kArchiveEndings[] = {
    {".zip"},           {".pk3"},        {".7z"},         {".pk7"},
    {".rar"},           {".tar.gz"},     {".tgz", false}, {".tar.bz2", false},
    {".tar.xz", false}, {".tar", false},
};

// Whether a file name ends in one of kArchiveEndings, in any letter case, with something before
// it.
bool hasArchiveName(std::string_view name);

// The name without its folders and its archive ending ("maps/Keep.tar.gz" gives "Keep"): the
// add-on's own name, which its description member usually shares.
std::string_view archiveBaseName(std::string_view name);

// The archives of a collection as a run reads them: by their paths. ArchiveFiles is the real
// one, which opens them through the collection's files, so that only a regular file is ever
// handed to libarchive; testing/memory_archives.h holds archives in memory.
class Archives {
 public:
  virtual ~Archives() = default;
  virtual ArchiveListing list(const std::string& path, std::size_t mostMembers,
                              MembersToRead toRead = {}) = 0;
  virtual MemberData read(const std::string& path, std::size_t position, std::size_t most,
                          std::uint64_t from) = 0;
};

class ArchiveFiles final : public Archives {
 public:
  explicit ArchiveFiles(CollectionFiles& files) : files_(files) {}
  ArchiveListing list(const std::string& path, std::size_t mostMembers,
                      MembersToRead toRead = {}) override;
  MemberData read(const std::string& path, std::size_t position, std::size_t most,
                  std::uint64_t from) override;

 private:
  CollectionFiles& files_;
};

}  // namespace wadroll
