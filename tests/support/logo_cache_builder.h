// A logo cache (custom.hpk) built byte by byte from the file layout, for tests; it shares
// nothing with the program's writer but the MD5 (hpk/md5.h, pinned by the RFC's own
// test values). Header "HPAK", version 1, the directory's offset; the lumps packed from
// offset 12; the directory: a count, then per entry the 136-byte record (name, type 3,
// index, download size, flags 4, MD5, player, reserved bytes, padding and two stale
// pointers filled with a pattern, so that a rewrite can be seen to keep them), the
// lump's offset and length. Entries sorted by MD5, as the game keeps them.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "hpk/md5.h"
#include "tests/support/decal_wad_builder.h"
#include "tests/support/little_endian.h"

struct BuiltCache {
  std::string bytes;
  std::vector<std::string> lumps;  // in the directory's order (by MD5)
  std::vector<size_t> lumpOffsets;
  size_t directory = 0;  // offset of the count

  // Offset of entry i's record, and of its lump's offset and length fields.
  size_t Record(size_t i) const { return directory + 4 + 144 * i; }
  size_t OffsetField(size_t i) const { return Record(i) + 136; }
  size_t LengthField(size_t i) const { return Record(i) + 140; }
};

inline BuiltCache BuildLogoCache(std::vector<std::string> lumps) {
  std::sort(lumps.begin(), lumps.end(), [](const std::string& a, const std::string& b) {
    return Md5Of(a) < Md5Of(b);
  });
  BuiltCache cache;
  cache.lumps = lumps;
  cache.bytes = std::string("HPAK", 4) + std::string(8, '\0');
  le::Put32(cache.bytes, 4, 1);
  for (const std::string& lump : lumps) {
    cache.lumpOffsets.push_back(cache.bytes.size());
    cache.bytes += lump;
  }
  cache.directory = cache.bytes.size();
  le::Put32(cache.bytes, 8, static_cast<uint32_t>(cache.directory));
  cache.bytes += std::string(4, '\0');
  le::Put32(cache.bytes, cache.directory, static_cast<uint32_t>(lumps.size()));
  for (size_t i = 0; i < lumps.size(); ++i) {
    std::string entry(144, '\0');
    const std::string name = "tempdecal.wad";
    entry.replace(0, name.size(), name);
    le::Put32(entry, 64, 3);
    le::Put32(entry, 68, static_cast<uint32_t>(i));
    le::Put32(entry, 72, static_cast<uint32_t>(lumps[i].size()));
    entry[76] = 4;
    const Md5Digest md5 = Md5Of(lumps[i]);
    std::copy(md5.begin(), md5.end(), entry.begin() + 77);
    entry[93] = static_cast<char>(i % 32 + 1);
    for (size_t b = 128; b < 136; ++b) entry[b] = static_cast<char>(0xA0 + b + i);
    le::Put32(entry, 136, static_cast<uint32_t>(cache.lumpOffsets[i]));
    le::Put32(entry, 140, static_cast<uint32_t>(lumps[i].size()));
    cache.bytes += entry;
  }
  return cache;
}

// A logo WAD of the given sides whose pixels differ by `seed`, so that every one has
// its own MD5. Colour logos by default (entry 255 pure blue).
inline std::string SeededLogoWad(uint32_t width, uint32_t height, uint8_t seed,
                                 bool colour = true) {
  DecalWadLayout layout;
  std::string wad = colour ? BuildDecalWad(width, height, 0, 0, 255, &layout)
                           : BuildDecalWad(width, height, 255, 120, 24, &layout);
  for (size_t i = 0; i < size_t{width} * height; ++i)
    wad[layout.lumpOffset + 40 + i] = static_cast<char>((i * 7 + seed * 13) % 251);
  return wad;
}

// Hostile caches. A header ("HPAK", version 1) before `data` bytes of 'z', then a
// directory of `count` entries of pseudo-random garbage.
inline std::string GarbageCache(uint32_t count, size_t data) {
  std::string bytes = std::string("HPAK", 4) + std::string(8, '\0');
  le::Put32(bytes, 4, 1);
  bytes += std::string(data, 'z');
  const size_t directory = bytes.size();
  le::Put32(bytes, 8, static_cast<uint32_t>(directory));
  bytes += std::string(4, '\0');
  le::Put32(bytes, directory, count);
  uint32_t state = 1;
  for (size_t i = 0; i < size_t{count} * 144; ++i) {
    state = state * 1664525u + 1013904223u;
    bytes += static_cast<char>(state >> 24);
  }
  return bytes;
}

// A file of holes: the header, and at `directory` a directory whose `count` entries each
// claim a logo of `lumpBytes` bytes (type 3, download size alike), packed from offset
// 12. Only the header and the directory take room on the disk. False when the file
// cannot be written.
inline bool WriteSparseCache(const std::string& path, uint32_t count, uint32_t lumpBytes,
                             uint64_t directory) {
  std::string header = std::string("HPAK", 4) + std::string(8, '\0');
  le::Put32(header, 4, 1);
  le::Put32(header, 8, static_cast<uint32_t>(directory));
  std::string table(4 + 144 * size_t{count}, '\0');
  le::Put32(table, 0, count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 4 + 144 * size_t{i};
    le::Put32(table, at + 64, 3);
    le::Put32(table, at + 72, lumpBytes);
    le::Put32(table, at + 136, static_cast<uint32_t>(12 + uint64_t{i} * lumpBytes));
    le::Put32(table, at + 140, lumpBytes);
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok =
      ::pwrite(fd, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size()) &&
      ::pwrite(fd, table.data(), table.size(), static_cast<off_t>(directory)) ==
          static_cast<ssize_t>(table.size());
  return ::close(fd) == 0 && ok;
}
