/*
 * Builds small archives and WADs as byte strings. zipOf, rarOf and wadOf lay out their formats
 * field by field with put16 and put32, while sevenZipOf and tarGzOf share one routine that drives
 * libarchive. Sizes, checksums and offsets are computed from the member data as the bytes are
 * appended, so the order of the appends is the file layout.
 */
#include "support/archive_fixtures.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <clocale>
#include <cstdint>
#include <stdexcept>

namespace wadroll::testing {
namespace {

// Low byte first, whatever the host's byte order: 0x5A21 becomes 21 5A. Bits above the sixteenth
// are dropped.
void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// The low half goes first, so 0x04034B50 comes out as 50 4B 03 04, the "PK" signature of a zip
// member.
void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

std::string rawDeflate(const std::string& data) {
  z_stream stream{};
  // Negative window bits make zlib leave out its own header and checksum, since a zip member holds
  // a bare deflate stream.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can reach
  // the end of the stream.
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
    throw std::runtime_error("deflate");
  }
  // Cuts off the unused room, which would otherwise be counted in the member's packed size.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A 7z holds its names in UTF-16, which libarchive on POSIX converts through the character
// type: it is UTF-8 from the start, before any archive is written. (On Windows libarchive
// converts UTF-8 itself, and the C runtime has no such locale.)
[[maybe_unused]] const char* const kUtf8CharacterType = std::setlocale(LC_CTYPE, "C.UTF-8");

std::string written(const std::vector<PlainMember>& members, bool sevenZip) {
  archive* writer = archive_write_new();
  if (sevenZip) {
    archive_write_set_format_7zip(writer);
  } else {
    archive_write_set_format_pax_restricted(writer);
    archive_write_add_filter_gzip(writer);
  }
  // libarchive writes into this fixed buffer of 16 MiB and keeps the count of bytes in `used`, so
  // a test archive has to fit in it.
  std::string out(std::size_t{16} << 20, '\0');
  std::size_t used = 0;
  if (archive_write_open_memory(writer, out.data(), out.size(), &used) != ARCHIVE_OK) {
    throw std::runtime_error(archive_error_string(writer));
  }
  for (const PlainMember& member : members) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname_utf8(entry, member.name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    // A hard link is a header with a target and size 0; no data follows it.
    if (!member.hardLinkTo.empty()) {
      archive_entry_set_hardlink_utf8(entry, member.hardLinkTo.c_str());
      archive_entry_set_size(entry, 0);
      archive_write_header(writer, entry);
      archive_entry_free(entry);
      continue;
    }
    archive_entry_set_size(entry, static_cast<la_int64_t>(member.data.size()));
    archive_write_header(writer, entry);
    archive_write_data(writer, member.data.data(), member.data.size());
    archive_entry_free(entry);
  }
  // Closing writes what ends the archive, so `used` is final only after it.
  archive_write_close(writer);
  archive_write_free(writer);
  out.resize(used);
  return out;
}

}  // namespace

std::string zipOf(const std::vector<ZipMember>& members) {
  std::string out;
  std::string directory;
  for (const ZipMember& member : members) {
    // The checksum is of the plain data, before any compression.
    const std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(member.data.data()),
              static_cast<uInt>(member.data.size())));
    std::string stored = member.deflated ? rawDeflate(member.data) : member.data;
    // The 12 bytes stand where the encryption header goes and count as packed data: 5 stored bytes
    // give a packed size of 17 and an unpacked size of 5. The data after them stays as it was.
    if (member.encrypted) {
      stored.insert(0, std::string(12, '\x5A'));
    }
    const std::uint32_t flags = (member.utf8Flag ? 0x800U : 0U) | (member.encrypted ? 1U : 0U);
    const std::uint32_t method = member.deflated ? 8 : 0;
    // The run of fields that a member's local header and its directory entry have in common. It
    // reads `stored` by reference, so it is called once that is complete.
    const auto header = [&](std::string& to) {
      put16(to, flags);
      put16(to, method);
      put16(to, 0);       // time
      // The years since 1980 stand above bit 8, the month above bit 4: 45 * 512 + 1 * 32 + 1 =
      // 0x5A21.
      put16(to, 0x5A21);  // 2025-01-01
      put32(to, crc);
      put32(to, static_cast<std::uint32_t>(stored.size()));
      put32(to, static_cast<std::uint32_t>(member.data.size()));
      put16(to, static_cast<std::uint32_t>(member.name.size()));
      put16(to, 0);  // extra field
    };
    // Taken before the local header is appended, as the directory entry must point to its first
    // byte; the first member's is 0.
    const auto offset = static_cast<std::uint32_t>(out.size());
    put32(out, 0x04034B50);
    put16(out, 20);
    header(out);
    out += member.name;
    out += stored;
    put32(directory, 0x02014B50);
    put16(directory, 20);
    put16(directory, 20);
    header(directory);
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, offset);
    directory += member.name;
  }
  const auto directoryAt = static_cast<std::uint32_t>(out.size());
  out += directory;
  // The end record: two disk numbers, the member count for this disk and for the whole archive,
  // then the directory's size and offset.
  put32(out, 0x06054B50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(members.size()));
  put16(out, static_cast<std::uint32_t>(members.size()));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, directoryAt);
  put16(out, 0);
  return out;
}

std::string sevenZipOf(const std::vector<PlainMember>& members) {
  return written(members, true);
}

std::string tarGzOf(const std::vector<PlainMember>& members) {
  return written(members, false);
}

std::string rarOf(const std::vector<PlainMember>& members) {
  const auto crcOf = [](std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  };
  // Each block: the low half of the CRC-32 of what follows the CRC, its type, its flags and its
  // size, then its own fields.
  const auto block = [&crcOf](std::string& out, std::uint32_t type, std::uint32_t flags,
                              const std::string& fields) {
    std::string header;
    header += static_cast<char>(type);
    put16(header, flags);
    // The size covers the whole header: 2 bytes of CRC, 1 of type, 2 of flags and 2 of size make
    // 7, so the archive's header with 6 bytes of fields says 13.
    put16(header, static_cast<std::uint32_t>(7 + fields.size()));
    header += fields;
    put16(out, crcOf(header) & 0xFFFF);
    out += header;
  };
  // The signature ends in a NUL, so its length is given.
  std::string out("Rar!\x1A\x07\x00", 7);
  block(out, 0x73, 0, std::string(6, '\0'));  // the archive's header, no flags
  for (const PlainMember& member : members) {
    std::string fields;
    put32(fields, static_cast<std::uint32_t>(member.data.size()));  // packed
    put32(fields, static_cast<std::uint32_t>(member.data.size()));  // unpacked
    fields += '\0';                                                 // written under MS-DOS
    put32(fields, crcOf(member.data));
    put32(fields, 0x5A210000);          // 2025-01-01
    fields += static_cast<char>(29);    // needs RAR 2.9 to unpack
    fields += static_cast<char>(0x30);  // stored
    put16(fields, static_cast<std::uint32_t>(member.name.size()));
    put32(fields, 0x20);  // the archive attribute
    fields += member.name;
    // 0x8000: the packed data follows the block.
    block(out, 0x74, 0x8000, fields);
    // Outside the block, so neither its size nor its CRC covers these bytes; a reader skips them
    // by the packed size.
    out += member.data;
  }
  block(out, 0x7B, 0x4000, "");  // the end of the archive
  return out;
}

// `magic` must be 4 characters, as the offsets count on a header of 12 bytes.
std::string wadOf(const std::vector<std::string>& lumps, std::string_view magic,
                  std::size_t filler) {
  std::string wad(magic);
  put32(wad, static_cast<std::uint32_t>(lumps.size()));
  // The directory follows the lump data: 3 lumps of 10 bytes put it at 12 + 30 = 42.
  put32(wad, static_cast<std::uint32_t>(12 + lumps.size() * filler));
  for (std::size_t lump = 0; lump < lumps.size(); ++lump) {
    wad.append(filler, static_cast<char>('a' + lump % 26));
  }
  for (std::size_t lump = 0; lump < lumps.size(); ++lump) {
    put32(wad, static_cast<std::uint32_t>(12 + lump * filler));
    put32(wad, static_cast<std::uint32_t>(filler));
    std::string name = lumps[lump];
    // Directory names take exactly 8 bytes: shorter ones are filled up with NULs, longer ones cut.
    name.resize(8, '\0');
    wad += name;
  }
  return wad;
}

}  // namespace wadroll::testing
