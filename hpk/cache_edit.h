// Writing a logo cache, and removing entries from one. Every cache is written whole to a
// temporary file beside it and renamed into place (platform/file_replacement.h), so a
// failure leaves the old cache as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "hpk/logo_cache.h"
#include "platform/file_replacement.h"

// Writes a cache lump by lump: the header, each lump packed after the one before from
// offset 12, then the directory (each record as given, with its lump's offset and
// length). The order given is the order kept; the game's is by MD5.
class LogoCacheWriter {
 public:
  explicit LogoCacheWriter(const std::string& fileName);  // host or DOS path
  // Raises Exception for a lump outside 1 KiB to 128 KiB, or past 32768 entries.
  void Add(const CacheRecord& record, std::string_view lump);
  // Writes the directory and puts the file in place; a cache of no entries is refused.
  void Commit();

 private:
  TFileReplacement file_;
  std::string directory_;  // the entries so far, as stored
  uint32_t entries_ = 0;
  uint64_t end_ = kCacheHeaderBytes;  // where the next lump goes
};

// One entry of a cache as it was read: its place in the directory (from 0) and its MD5,
// so that a cache that changed since cannot lose the wrong logo.
struct CacheEntryRef {
  size_t index = 0;
  Md5Digest md5{};
};

struct CacheRemoval {
  // The copy of the old cache; empty when the backup folder held one of the same bytes.
  std::string backupPath;
  size_t removed = 0;
  bool fileDeleted = false;  // every entry went, so the file did
};

// Removes entries from the cache at path (host or DOS). The old cache is first copied to
// the backup folder (decal/decal_keeping.h, BackUpFile, as "<mod>-custom-...hpk"), then
// rewritten with every other entry's record and lump byte for byte, in their order; its
// permission bits stay. Removing every entry deletes the file (the game takes no empty
// cache). Raises Exception when the cache changed since `refs` were read, when an entry
// to keep could not be kept as the game would take it (its lump lies outside the file,
// has a size the game refuses, or does not match its MD5: the message names it, so that
// it can be removed as well), or when a file cannot be written.
CacheRemoval RemoveCacheEntries(const std::string& path, const std::vector<CacheEntryRef>& refs);
