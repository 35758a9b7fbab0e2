#include "reading/archives/archive_file.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "reading/archives/wad_maps.h"
#include "reading/charset/text_decoding.h"
#include "text/ascii.h"

namespace wadroll {
namespace {

// Reads are asked of the file in blocks of this size; a zip's central directory and a small
// member come in one or two.
constexpr std::size_t kReadBlock = std::size_t{16} << 10;

// Windows names files in UTF-16, and libarchive keeps them so.
constexpr bool kWideNames = kBackslashSeparates;

struct ArchiveCloser {
  void operator()(archive* handle) const { archive_read_free(handle); }
};

// An opened file as libarchive reads it: a block at a time from where it stands, or from where
// it is sent, as a zip's central directory and a 7z's header are read from its end.
struct FileReader {
  // The block is left as it is: zeroing 16 KiB for every archive opened showed in a run's
  // profile, and every byte libarchive is handed was read into it first.
  explicit FileReader(ReadableFile& opened) : file(opened) {}
  ReadableFile& file;
  std::uint64_t position = 0;
  char block[kReadBlock];
};

la_ssize_t readBlock(archive* handle, void* data, const void** buffer) {
  FileReader& reader = *static_cast<FileReader*>(data);
  const PartRead part = reader.file.readAt(reader.position, reader.block, sizeof reader.block);
  if (part.failed) {
    archive_set_error(handle, EIO, "%s", part.reason.c_str());
    return ARCHIVE_FATAL;
  }
  reader.position += part.count;
  *buffer = reader.block;
  return static_cast<la_ssize_t>(part.count);
}

la_int64_t seekTo(archive*, void* data, la_int64_t offset, int whence) {
  FileReader& reader = *static_cast<FileReader*>(data);
  const auto size = static_cast<la_int64_t>(reader.file.status().size);
  const la_int64_t from = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? static_cast<la_int64_t>(reader.position)
                                               : size;
  if (from + offset < 0) {
    return ARCHIVE_FATAL;
  }
  reader.position = static_cast<std::uint64_t>(from + offset);
  return from + offset;
}

la_int64_t skipOver(archive*, void* data, la_int64_t request) {
  FileReader& reader = *static_cast<FileReader*>(data);
  const std::uint64_t size = reader.file.status().size;
  const std::uint64_t left = reader.position < size ? size - reader.position : 0;
  const std::uint64_t skipped =
      std::min(left, static_cast<std::uint64_t>(std::max<la_int64_t>(request, 0)));
  reader.position += skipped;
  return static_cast<la_int64_t>(skipped);
}

// libarchive's handle, and the reader of the file it reads, which must outlive it.
class ArchiveHandle {
 public:
  ArchiveHandle() = default;
  ArchiveHandle(std::unique_ptr<FileReader> reader, std::unique_ptr<archive, ArchiveCloser> handle)
      : reader_(std::move(reader)), handle_(std::move(handle)) {}
  archive* get() const { return handle_.get(); }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  std::unique_ptr<FileReader> reader_;
  std::unique_ptr<archive, ArchiveCloser> handle_;
};

// A UTF-16 name in UTF-8; nothing for a lone surrogate, which no UTF-8 spells. Called only
// where names are wide (Windows).
[[maybe_unused]] std::optional<std::string> utf8OfWide(const wchar_t* wide) {
  std::string out;
  for (; *wide != 0; ++wide) {
    auto unit = static_cast<std::uint32_t>(*wide);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const auto low = static_cast<std::uint32_t>(wide[1]);
      if (low < 0xDC00 || low > 0xDFFF) {
        return std::nullopt;
      }
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      ++wide;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return std::nullopt;
    }
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit < 0x800) {
      out += static_cast<char>(0xC0 | (unit >> 6));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else if (unit < 0x10000) {
      out += static_cast<char>(0xE0 | (unit >> 12));
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (unit >> 18));
      out += static_cast<char>(0x80 | ((unit >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

// libarchive spells the names it quotes (a file's, taken as UTF-16 on Windows) in the C
// library's locale. On POSIX that is the UTF-8 one the program sets. On Windows the program
// leaves it "C", where libarchive writes each character up to U+00FF as that one byte, Latin-1,
// and every other as '?'; read as anything else, "Téléchargements" would show as "TΘlΘ...".
[[maybe_unused]] void appendLatin1AsUtf8(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
}

std::string errorOf(archive* handle) {
  const char* words = archive_error_string(handle);
  std::string text = words != nullptr && *words != '\0' ? words : "the archive cannot be read";
  // libarchive's words may quote a member's name, so they are made text like one.
  std::string shown;
  if constexpr (kWideNames) {
    appendLatin1AsUtf8(shown, text);
  } else if (isValidUtf8(text)) {
    shown = std::move(text);
  } else {
    appendAsUtf8(shown, text, TextEncoding::CodePage437);
  }
  while (!shown.empty() && (shown.back() == '\n' || shown.back() == '.')) {
    shown.pop_back();
  }
  return shown;
}

// Opens the archive with the formats add-ons come in, and only those: libarchive's other
// readers would take plain text for an archive (mtree) or run outside programs for filters.
ArchiveHandle opened(const ArchiveInput& input, std::string& problem, bool utf8Names = true) {
  std::unique_ptr<archive, ArchiveCloser> handle(archive_read_new());
  if (!handle) {
    problem = "out of memory";
    return {};
  }
  archive* a = handle.get();
  archive_read_support_format_zip(a);
  archive_read_support_format_7zip(a);
  archive_read_support_format_tar(a);
  archive_read_support_format_gnutar(a);
  // RAR 5 is left out: its reader's context, allocated and freed with every archive, costs a
  // listing of zips a third of its time in the system's memory calls.
  archive_read_support_format_rar(a);
  archive_read_support_filter_gzip(a);
  archive_read_support_filter_bzip2(a);
  archive_read_support_filter_xz(a);
  if constexpr (kWideNames) {
    // libarchive on Windows reads a zip's names without the UTF-8 flag in the system's code
    // page, where on POSIX it hands on their bytes; the tools that leave the flag out mostly
    // write UTF-8, so they are read as UTF-8 on both, and names that are not UTF-8 (listArchive
    // tells them) in code page 437, a zip's own, as the POSIX side reads them too.
    archive_read_set_format_option(a, "zip", "hdrcharset", utf8Names ? "UTF-8" : "CP437");
  }
  int result = ARCHIVE_FATAL;
  std::unique_ptr<FileReader> reader;
  if (input.file == nullptr) {
    result = archive_read_open_memory(a, input.bytes.data(), input.bytes.size());
  } else {
    reader.reset(new FileReader(*input.file));
    // 7z and a zip's central directory are read from the archive's end: the reader seeks.
    archive_read_set_seek_callback(a, seekTo);
    result = archive_read_open2(a, reader.get(), nullptr, readBlock, skipOver, nullptr);
  }
  if (result != ARCHIVE_OK) {
    problem = errorOf(a);
    return {};
  }
  return {std::move(reader), std::move(handle)};
}

// A member's name as text: libarchive's UTF-8 where it has one, else the bytes as stored, read
// as UTF-8 when they are (as most zip tools write them, flag or not) and as code page 437, a
// zip's own character set for names, when they are not.
std::string nameOf(archive_entry* entry) {
  if constexpr (kWideNames) {
    // On Windows libarchive keeps names in UTF-16, as the system does; its UTF-8 and its
    // multibyte forms are conversions that may fail.
    const wchar_t* wide = archive_entry_pathname_w(entry);
    // A lone surrogate gives nothing: the forms below then say what they can.
    if (std::optional<std::string> name = wide != nullptr ? utf8OfWide(wide) : std::nullopt) {
      std::replace(name->begin(), name->end(), '\\', '/');
      return *std::move(name);
    }
  }
  const char* utf8 = archive_entry_pathname_utf8(entry);
  const char* raw = utf8 != nullptr ? utf8 : archive_entry_pathname(entry);
  const std::string_view stored = raw != nullptr ? raw : "";
  std::string name;
  if (isValidUtf8(stored)) {
    name = stored;
  } else {
    appendAsUtf8(name, stored, TextEncoding::CodePage437);
  }
  // Windows tools may separate folders with a backslash.
  for (char& c : name) {
    if (c == '\\') {
      c = '/';
    }
  }
  return name;
}

std::uint64_t sizeOf(const ArchiveInput& input) {
  return input.file != nullptr ? input.file->status().size : input.bytes.size();
}

// A bound in words: "256 MiB", "4 KiB", "12 bytes", rounded up.
std::string amount(std::uint64_t bytes) {
  const auto rounded = [bytes](unsigned shift) {
    return std::to_string((bytes + (std::uint64_t{1} << shift) - 1) >> shift);
  };
  return bytes >= (std::uint64_t{1} << 20)   ? rounded(20) + " MiB"
         : bytes >= (std::uint64_t{1} << 10) ? rounded(10) + " KiB"
                                             : std::to_string(bytes) + " bytes";
}

// One pass through an archive, which inflates no more than its bound. Where the format is read
// in order, libarchive skips a member it is not asked to read by inflating it, exactly as far
// as the member's header claims: the pass counts that claim before the skip (moveOn), and goes
// no further when it would pass the bound.
class Pass {
 public:
  enum class Got { Data, End, Failed, Spent };

  Pass(archive* handle, std::uint64_t most) : handle_(handle), most_(most) {}

  Got read(char* block, std::size_t room, la_ssize_t& got, std::string& problem) {
    if (used_ >= most_) {
      spent_ = true;
      problem = spentWords();
      return Got::Spent;
    }
    got = archive_read_data(handle_, block, std::min<std::uint64_t>(room, most_ - used_ + 1));
    if (got < 0) {
      problem = errorOf(handle_);
      return Got::Failed;
    }
    used_ += static_cast<std::uint64_t>(got);
    inMember_ += static_cast<std::uint64_t>(got);
    return got == 0 ? Got::End : Got::Data;
  }

  // Whether the pass may go on to the next header, the rest of the member whose header was
  // just read skipped: counted when the skip inflates it, by its size, or by reading it through
  // when its header gives none. False when that passes the bound, or the reading fails.
  bool moveOn(archive_entry* entry, bool skipInflates, std::string& problem) {
    const bool sized = archive_entry_size_is_set(entry) != 0 && archive_entry_size(entry) >= 0;
    if (skipInflates && sized) {
      const auto size = static_cast<std::uint64_t>(archive_entry_size(entry));
      const std::uint64_t rest = size > inMember_ ? size - inMember_ : 0;
      if (rest > left()) {
        spent_ = true;
        return false;
      }
      used_ += rest;
    } else if (skipInflates) {
      char block[16384];
      la_ssize_t got = 0;
      Got result = Got::Data;
      while ((result = read(block, sizeof block, got, problem)) == Got::Data) {
      }
      if (result != Got::End) {
        return false;
      }
    }
    inMember_ = 0;
    return true;
  }

  std::uint64_t left() const { return most_ - std::min(used_, most_); }
  bool spent() const { return spent_; }
  std::string spentWords() const { return "stopped before inflating more than " + amount(most_); }

 private:
  archive* handle_;
  std::uint64_t most_;
  std::uint64_t used_ = 0;
  std::uint64_t inMember_ = 0;  // read of the member whose header was read last
  bool spent_ = false;
};

// Whether skipping a member inflates it: a compressed tar, a 7z, a RAR. A zip's members are
// found from its central directory and a plain tar's by their sizes, by seeking.
bool skippingInflates(archive* handle) {
  const int format = archive_format(handle) & ARCHIVE_FORMAT_BASE_MASK;
  if (format == ARCHIVE_FORMAT_ZIP) {
    return false;
  }
  return format != ARCHIVE_FORMAT_TAR || archive_filter_count(handle) > 1;
}

// The data of the member whose header was just read, at most `most` bytes of it from `from` on.
// With `tellCut`, one byte past the bound is read to tell a member that holds more (`cut`);
// without, the member is left exactly `from` + `most` bytes in, for a later read to go on.
MemberData dataOf(Pass& pass, archive_entry* entry, std::size_t most, std::uint64_t from = 0,
                  bool tellCut = true) {
  MemberData data;
  if (archive_entry_is_encrypted(entry) != 0) {
    data.problem = "encrypted, and not read";
    return data;
  }
  if (const char* target = archive_entry_hardlink(entry); target != nullptr) {
    data.problem = std::string("a hard link to ") + target + ", whose data was not read";
    return data;
  }
  char block[16384];
  la_ssize_t got = 0;
  // Most formats can only be read in order: what comes before `from` is inflated and dropped.
  while (from > 0) {
    const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof block, from));
    const Pass::Got result = pass.read(block, room, got, data.problem);
    if (result != Pass::Got::Data) {
      return data;
    }
    from -= static_cast<std::uint64_t>(got);
  }
  // One byte past the bound tells a member that is too large without inflating any more of it.
  const std::size_t reach = tellCut ? most + 1 : most;
  while (data.bytes.size() < reach) {
    const std::size_t room = std::min(sizeof block, reach - data.bytes.size());
    const Pass::Got result = pass.read(block, room, got, data.problem);
    if (result != Pass::Got::Data) {
      return data;
    }
    data.bytes.append(block, static_cast<std::size_t>(got));
  }
  if (tellCut) {
    data.bytes.resize(most);
    data.cut = true;
  }
  return data;
}

// The header and the directory of the WAD member whose header was just read, what lies between
// inflated and dropped; the lumps after the directory are left to the pass.
void readWadDirectory(Pass& pass, archive_entry* entry, ArchiveMember& member) {
  member.wadRead = true;
  const MemberData head = dataOf(pass, entry, kWadHeaderBytes, 0, false);
  if (!head.problem.empty()) {
    member.wadProblem = head.problem;
    return;
  }
  WadProblem problem;
  // A member whose size its header does not give is bounded by the pass alone, below.
  const std::optional<WadDirectoryPlace> place =
      wadDirectoryPlace(head.bytes, member.size > 0 ? member.size : UINT64_MAX, problem);
  if (!place) {
    member.wadProblem = problem.text;
    return;
  }
  if (place->length == 0) {
    return;
  }
  if (place->offset < kWadHeaderBytes) {
    member.wadProblem = "a broken WAD: its directory overlaps its header";
    return;
  }
  if (place->offset + place->length > kWadHeaderBytes + pass.left()) {
    member.wadProblem = "its directory lies too far into the archive to look for its maps";
    return;
  }
  MemberData directory = dataOf(pass, entry, place->length, place->offset - kWadHeaderBytes, false);
  if (!directory.problem.empty()) {
    member.wadProblem = directory.problem;
  } else if (directory.bytes.size() < place->length) {
    member.wadProblem = "a broken WAD: its directory lies past its end";
  } else {
    member.wadDirectory = std::move(directory.bytes);
  }
}

// Whether these bytes begin a 7z, whose reader in libarchive fails on some archives that 7-Zip
// itself reads (docs/robustness.md): its words are then said to be libarchive's.
bool beginsSevenZip(const ArchiveInput& input) {
  constexpr std::string_view kMagic = "7z\xBC\xAF\x27\x1C";
  if (input.file == nullptr) {
    return input.bytes.starts_with(kMagic);
  }
  char head[kMagic.size()];
  const PartRead part = input.file->readAt(0, head, sizeof head);
  return !part.failed && std::string_view(head, part.count) == kMagic;
}

std::string sevenZipWords(const ArchiveInput& input, std::string words) {
  return beginsSevenZip(input) ? "libarchive could not read this 7-Zip archive (" + words + ")"
                               : words;
}

ArchiveListing listOnce(const ArchiveInput& input, std::size_t mostMembers,
                        const MembersToRead& toRead, bool utf8Names);

}  // namespace

ArchiveListing listArchive(const ArchiveInput& input, std::size_t mostMembers,
                           MembersToRead toRead) {
  ArchiveListing listing = listOnce(input, mostMembers, toRead, true);
  if constexpr (kWideNames) {
    // A name that is not UTF-8 comes back from libarchive on Windows empty, or with its bytes
    // above 127 as the C1 controls U+0080 to U+009F, which no real name holds: such an archive
    // was written under DOS, and its names are read in code page 437.
    for (const ArchiveMember& member : listing.members) {
      if (member.name.empty()) {
        return listOnce(input, mostMembers, toRead, false);
      }
      for (std::size_t at = 0; at + 1 < member.name.size(); ++at) {
        const auto lead = static_cast<unsigned char>(member.name[at]);
        const auto next = static_cast<unsigned char>(member.name[at + 1]);
        if (lead == 0xC2 && next >= 0x80 && next <= 0x9F) {
          return listOnce(input, mostMembers, toRead, false);
        }
      }
    }
  }
  return listing;
}

namespace {

// A hard link's data is its target's, an earlier member of a tar: that one's as it was read, or
// else its place, for readMember to read it there.
void followHardLink(const std::vector<ArchiveMember>& members, const char* target,
                    ArchiveMember& member) {
  std::string name = target;
  std::replace(name.begin(), name.end(), '\\', '/');
  const auto found =
      std::ranges::find_if(members, [&](const ArchiveMember& other) { return other.name == name; });
  if (found == members.end()) {
    member.read = true;
    member.data.problem = "a hard link to " + name + ", which is not in the archive";
    return;
  }
  member.position = found->position;
  member.size = found->size;
  member.read = found->read;
  member.data = found->data;
}

ArchiveListing listOnce(const ArchiveInput& input, std::size_t mostMembers,
                        const MembersToRead& toRead, bool utf8Names) {
  ArchiveListing listing;
  ArchiveHandle handle = opened(input, listing.problem, utf8Names);
  if (!handle) {
    listing.problem = sevenZipWords(input, std::move(listing.problem));
    return listing;
  }
  listing.opened = true;
  listing.size = sizeOf(input);
  const ArchiveBounds& bounds = toRead.bounds;
  Pass pass(handle.get(), bounds.mostInflated(listing.size));
  std::size_t texts = toRead.texts;
  std::size_t wads = toRead.wads;
  std::size_t nameBytes = 0;
  std::size_t longNames = 0;
  bool drains = false;  // skipping a member inflates it
  bool warnedSpent = false;
  archive_entry* entry = nullptr;
  for (std::size_t position = 0;; ++position) {
    const int result = archive_read_next_header(handle.get(), &entry);
    if (result == ARCHIVE_EOF) {
      // libarchive's tar reader takes a first block of zeros for the end of an empty tar, and
      // bids for a file of zeros: no add-on's archive is empty, and that file is none.
      if (position == 0 &&
          (archive_format(handle.get()) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_TAR) {
        listing.opened = false;
        listing.problem = "it begins with zeros, not with an archive's header";
      }
      break;
    }
    if (result < ARCHIVE_WARN) {
      listing.problem = sevenZipWords(input, errorOf(handle.get()));
      break;
    }
    if (position == 0) {
      drains = skippingInflates(handle.get());
    }
    std::string stop;
    // A tar's hard link carries no type of its own: it is a second name of a regular file.
    const bool hardLink = archive_entry_hardlink(entry) != nullptr;
    if (archive_entry_filetype(entry) == AE_IFREG ||
        (hardLink && archive_entry_filetype(entry) == 0)) {
      if (listing.members.size() == mostMembers) {
        listing.moreMembers = true;
        break;
      }
      ArchiveMember member;
      member.name = nameOf(entry);
      // Every name counts, those passed over too: libarchive's tar reader converts each
      // character of a name, and a few hundred of 100 KB cost it seconds.
      if (nameBytes + member.name.size() > bounds.mostNameBytesInAll) {
        listing.warnings.push_back("the members' names pass " + amount(bounds.mostNameBytesInAll) +
                                   " in all; the rest were not looked at");
        break;
      }
      nameBytes += member.name.size();
      if (member.name.size() > bounds.mostNameBytes) {
        ++longNames;
      } else {
        member.position = position;
        member.size = archive_entry_size_is_set(entry) != 0
                          ? static_cast<std::uint64_t>(archive_entry_size(entry))
                          : 0;
        member.encrypted = archive_entry_is_encrypted(entry) != 0;
        if (hardLink) {
          followHardLink(listing.members, archive_entry_hardlink(entry), member);
        } else if (texts > 0 && endsWithFolded(member.name, ".txt")) {
          --texts;
          member.read = true;
          member.data = dataOf(pass, entry, toRead.most);
        } else if (wads > 0 && endsWithFolded(member.name, ".wad")) {
          --wads;
          readWadDirectory(pass, entry, member);
        }
        listing.members.push_back(std::move(member));
      }
    }
    if (!pass.spent() && !pass.moveOn(entry, drains, stop) && !pass.spent()) {
      listing.problem = stop;
      break;
    }
    if (pass.spent() && !warnedSpent) {
      warnedSpent = true;
      const std::string after = listing.members.empty()
                                    ? std::string(": the members")
                                    : ": the members after " + listing.members.back().name;
      if (drains) {
        listing.warnings.push_back(pass.spentWords() + after + " were not looked at");
        break;
      }
      listing.warnings.push_back(pass.spentWords() + after + " were listed, not read");
    }
  }
  if (longNames > 0) {
    listing.warnings.push_back(std::to_string(longNames) + " member" +
                               (longNames == 1 ? "'s name is" : "s' names are") + " longer than " +
                               amount(bounds.mostNameBytes) + ", and passed over");
  }
  return listing;
}

}  // namespace

MemberData readMember(const ArchiveInput& input, std::size_t position, std::size_t most,
                      std::uint64_t from, const ArchiveBounds& bounds) {
  MemberData data;
  ArchiveHandle handle = opened(input, data.problem);
  if (!handle) {
    data.problem = sevenZipWords(input, std::move(data.problem));
    return data;
  }
  Pass pass(handle.get(), bounds.mostInflated(sizeOf(input)));
  archive_entry* entry = nullptr;
  for (std::size_t at = 0;; ++at) {
    const int result = archive_read_next_header(handle.get(), &entry);
    if (result == ARCHIVE_EOF) {
      data.problem = "the member is no longer in the archive";
      return data;
    }
    if (result < ARCHIVE_WARN) {
      data.problem = sevenZipWords(input, errorOf(handle.get()));
      return data;
    }
    if (at == position) {
      break;
    }
    if (!pass.moveOn(entry, skippingInflates(handle.get()), data.problem)) {
      if (pass.spent()) {
        data.problem = pass.spentWords();
      }
      return data;
    }
  }
  return dataOf(pass, entry, most, from);
}

ArchiveListing ArchiveFiles::list(const std::string& path, std::size_t mostMembers,
                                  MembersToRead toRead) {
  const OpenedForReading opened = files_.openForReading(path);
  if (!opened.file) {
    ArchiveListing listing;
    listing.problem = opened.reason;
    return listing;
  }
  return listArchive(ArchiveInput::opened(*opened.file), mostMembers, toRead);
}

MemberData ArchiveFiles::read(const std::string& path, std::size_t position, std::size_t most,
                              std::uint64_t from) {
  const OpenedForReading opened = files_.openForReading(path);
  if (!opened.file) {
    return {{}, false, opened.reason};
  }
  return readMember(ArchiveInput::opened(*opened.file), position, most, from);
}

bool looksLikeArchive(std::string_view head) {
  const auto startsWith = [head](std::string_view magic) { return head.starts_with(magic); };
  if (startsWith("PK\x03\x04") || startsWith("PK\x05\x06") || startsWith("PK\x07\x08") ||
      startsWith("7z\xBC\xAF\x27\x1C") || startsWith("\x1F\x8B") || startsWith("BZh") ||
      startsWith("\xFD"
                 "7zXZ") ||
      startsWith("Rar!\x1A\x07")) {
    return true;
  }
  // A tar names its format at byte 257.
  return head.size() >= 262 && head.substr(257, 5) == "ustar";
}

namespace {

// The length of the archive ending `name` ends in, 0 for none: the longest that fits, so that a
// ".tar.gz" would be taken whole were a ".gz" ever listed.
std::size_t archiveEndingLength(std::string_view name) {
  std::size_t longest = 0;
  for (const ArchiveEnding& row : kArchiveEndings) {
    if (row.ending.size() > longest && endsWithFolded(name, row.ending)) {
      longest = row.ending.size();
    }
  }
  return longest;
}

}  // namespace

bool hasArchiveName(std::string_view name) {
  return archiveEndingLength(name) > 0;
}

std::string_view archiveBaseName(std::string_view name) {
  const std::size_t slash = name.find_last_of('/');
  if (slash != std::string_view::npos) {
    name.remove_prefix(slash + 1);
  }
  return name.substr(0, name.size() - archiveEndingLength(name));
}

}  // namespace wadroll
