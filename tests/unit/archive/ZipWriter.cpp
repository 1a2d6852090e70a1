// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/unit/archive/ZipWriter.h"

#include <zlib.h>

#include <map>
#include <stdexcept>
#include <utility>

namespace {

// Builds a zip archive in a string: each entry's local header, name, extra fields and packed bytes
// go straight into the archive, while its central record is gathered apart and appended after the
// last entry, before the end record. Numbers are laid down low byte first, as the format requires,
// so 0x5A21 becomes 21 5A. Flags, extra fields and declared size are taken from the ZipEntry as
// given, which lets a test write headers that contradict the content.
void Put16(std::string& out, uint32_t v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

struct Packed {
  std::string bytes;
  uint32_t crc = 0;
  // The unpacked size, counted as the content goes through, whatever the entry declares.
  uint64_t size = 0;
};

// The entry's content as stored (raw deflate when asked), with its CRC and size.
Packed Pack(const ZipEntry& entry);

// Zeros are many and alike: packed fast, and once for each size.
Packed PackZeros(const ZipEntry& entry) {
  static std::map<std::pair<uint64_t, bool>, Packed> made;
  // The size and the packing are enough as a key: an entry with zeros ignores its data, and its
  // name, flags and declared size do not enter into Packed.
  const auto key = std::make_pair(entry.zeros, entry.deflate);
  auto found = made.find(key);
  if (found == made.end()) found = made.emplace(key, Pack(entry)).first;
  return found->second;
}

Packed Pack(const ZipEntry& entry) {
  Packed packed;
  packed.crc = crc32(0, nullptr, 0);
  const std::string zeroChunk(1 << 20, '\0');
  z_stream z{};
  const int level = entry.zeros ? Z_BEST_SPEED : Z_BEST_COMPRESSION;
  // Negative window bits ask zlib for raw deflate, without the zlib header and checksum that a zip
  // entry must not contain.
  if (entry.deflate && deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  uint64_t left = entry.zeros ? entry.zeros : entry.data.size();
  std::string out(1 << 16, '\0');
  // Runs once even for empty content, so that deflate still gets Z_FINISH and writes a valid empty
  // stream.
  do {
    const std::string& source = entry.zeros ? zeroChunk : entry.data;
    // Zeros go through in pieces of 1 MiB, so a gigabyte takes 1024 rounds over one buffer;
    // ordinary data goes in a single piece.
    const size_t n = size_t(std::min<uint64_t>(left, entry.zeros ? zeroChunk.size() : left));
    left -= n;
    packed.crc = crc32(packed.crc, reinterpret_cast<const Bytef*>(source.data()), uInt(n));
    packed.size += n;
    if (!entry.deflate) {
      packed.bytes.append(source.data(), n);
      continue;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(source.data()));
    z.avail_in = uInt(n);
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    // A full output buffer means that deflate may hold more, so it is called again until it leaves
    // some room.
    do {
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = uInt(out.size());
      deflate(&z, flush);
      packed.bytes.append(out.data(), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  } while (left > 0);
  if (entry.deflate) deflateEnd(&z);
  return packed;
}

}  // namespace

std::string ZipArchive(const std::vector<ZipEntry>& entries) {
  std::string archive, central;
  for (const ZipEntry& entry : entries) {
    const Packed packed = entry.zeros ? PackZeros(entry) : Pack(entry);
    const uint32_t size =
        uint32_t(entry.declaredSize >= 0 ? uint64_t(entry.declaredSize) : packed.size);
    // Taken before the local header is appended, since the central record must point at its first
    // byte.
    const uint32_t offset = uint32_t(archive.size());
    // What the local and the central header share, from "version needed" on.
    std::string common;
    Put16(common, 20);
    Put16(common, entry.flags);
    Put16(common, entry.deflate ? 8 : 0);
    Put16(common, 0x6000);  // 12:00
    Put16(common, 0x5A21);  // 2025-01-01
    Put32(common, packed.crc);
    Put32(common, uint32_t(packed.bytes.size()));
    Put32(common, size);
    Put16(common, uint32_t(entry.name.size()));
    Put16(common, uint32_t(entry.extra.size()));

    Put32(archive, 0x04034b50);
    archive += common + entry.name + entry.extra + packed.bytes;

    Put32(central, 0x02014b50);
    Put16(central, 0x031E);  // made by Unix
    central += common;
    Put16(central, 0);  // comment length
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    // The high 16 bits hold the Unix mode, here a regular file with rights 0644 (0x81A4). Folder
    // entries get it too, so their '/' is all that marks them.
    Put32(central, 0100644u << 16);
    Put32(central, offset);
    central += entry.name + entry.extra;
  }
  const uint32_t centralAt = uint32_t(archive.size());
  archive += central;
  Put32(archive, 0x06054b50);
  Put16(archive, 0);
  Put16(archive, 0);
  Put16(archive, uint32_t(std::min<size_t>(entries.size(), 0xFFFF)));
  Put16(archive, uint32_t(std::min<size_t>(entries.size(), 0xFFFF)));
  Put32(archive, uint32_t(central.size()));
  Put32(archive, centralAt);
  Put16(archive, 0);
  return archive;
}

std::string UnicodePathField(const std::string& storedName, const std::string& utf8Name) {
  std::string field;
  Put16(field, 0x7075);
  // The 5 is the version byte and the 4 bytes of CRC: a name of 9 bytes gives 14. The CRC is that
  // of the stored name, so a reader can tell when the field no longer belongs to it.
  Put16(field, uint32_t(5 + utf8Name.size()));
  field += char(1);  // version
  Put32(field,
        crc32(0, reinterpret_cast<const Bytef*>(storedName.data()), uInt(storedName.size())));
  return field + utf8Name;
}
