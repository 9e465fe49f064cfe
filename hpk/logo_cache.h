// The logo cache of a mod folder, custom.hpk: every player's logo the game has received,
// kept so that it need not be sent again. All fields are little-endian.
//
//   header, 12 bytes   "HPAK", int32 version 1, int32 offset of the directory
//   lumps              each a whole logo WAD, packed from offset 12
//   directory          int32 count (1 to 32768), then count entries of 144 bytes: the
//                      136-byte resource record, int32 offset and int32 length of the lump
//   resource record    name char[64] at 0 ("tempdecal.wad"), int32 type at 64 (3: a logo),
//                      int32 index at 68, int32 download size at 72, uint8 flags at 76
//                      (4: custom), MD5[16] at 77, uint8 player number at 93, 32 reserved
//                      bytes at 94, 2 bytes of padding at 126, two stale pointers at 128
//                      and 132 (kept as they are, never followed)
//
// The MD5 is that of the whole lump. The game keeps the entries in MD5 order, refuses
// lumps outside 1 KiB to 128 KiB, checks every MD5 when it starts and deletes the whole
// file when one does not match.
//
// Reading checks every offset and length against the file before it is used. A cache
// whose entries cannot be found is refused (ELogoCacheRefused, naming the rule); an
// entry that breaks a rule is listed with that rule and the others stay readable.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hpk/cache_bytes.h"
#include "hpk/md5.h"
#include "platform/sysutils.h"

inline constexpr size_t kCacheHeaderBytes = 12;
inline constexpr uint32_t kCacheVersion = 1;
inline constexpr size_t kCacheRecordBytes = 136;
inline constexpr size_t kCacheEntryBytes = 144;
inline constexpr uint32_t kMaxCacheEntries = 32768;
inline constexpr uint32_t kMinCachedLumpBytes = 1024;
inline constexpr uint32_t kMaxCachedLumpBytes = 131072;
inline constexpr int32_t kLogoResourceType = 3;
inline constexpr uint8_t kCustomResourceFlag = 4;

// The resource record as stored; rewriting a cache keeps these bytes as they are.
struct CacheRecord {
  std::array<uint8_t, kCacheRecordBytes> bytes{};

  std::string Name() const;  // up to the first NUL
  int32_t Type() const;
  int32_t Index() const;
  int32_t DownloadSize() const;
  uint8_t Flags() const;
  Md5Digest Md5() const;
  uint8_t Player() const;
};

struct CacheEntry {
  CacheRecord record;
  uint32_t offset = 0;  // of the lump, from the file's start
  uint32_t length = 0;  // of the lump
  // The first rule the entry breaks that the directory alone shows (where its lump lies,
  // its length, the record's type and size); empty when none.
  std::string directoryRule;
};

struct LogoCache {
  uint64_t fileBytes = 0;
  uint32_t directoryOffset = 0;
  std::vector<CacheEntry> entries;  // in the directory's order
  // What is odd about the cache as a whole but keeps no entry from being read: entries
  // out of MD5 order, two entries of one MD5, bytes after the directory.
  std::vector<std::string> warnings;
};

// The cache's header or directory breaks a rule, so no entry can be trusted. Rule()
// names it ("the directory holds 40000 entries; a cache holds 1 to 32768"); the message
// adds the file's name when the reader was given one.
class ELogoCacheRefused : public Exception {
 public:
  ELogoCacheRefused(const std::string& file, const std::string& rule);
  const std::string& Rule() const { return rule_; }

 private:
  std::string rule_;
};

// Reads the header and the directory; nothing else. `file` names the cache in the
// refusal's message (may be empty). Raises ELogoCacheRefused, or the reader's exception.
LogoCache ReadLogoCache(const CacheBytes& bytes, const std::string& file = {});

// What an entry holds, found by reading its lump (only when the directory shows no
// broken rule, and then only as much as the rules need).
struct EntryVerdict {
  std::string brokenRule;  // the first rule broken, in words; empty when the entry is sound
  bool lumpRead = false;   // the lump was read whole and its MD5 compared
  // The logo rules' findings (decal/decal_wad_check.h), once the lump was read.
  bool colour = false;
  int width = 0, height = 0;
  std::vector<std::string> warnings;

  bool Ok() const { return brokenRule.empty(); }
};

// Checks an entry: the directory's rule, then the lump's first bytes ("WAD3" and a size
// a logo can have) before the whole lump is read, then its MD5 against the record's and
// the game's rules for logo files. With `lump`, the lump read is kept there.
EntryVerdict InspectCacheEntry(const CacheBytes& bytes, const CacheEntry& entry,
                               std::string* lump = nullptr);

// The lump of an entry whose directoryRule is empty (a logic_error otherwise).
std::string ReadCacheLump(const CacheBytes& bytes, const CacheEntry& entry);

// "ok (colour, 96 x 128)" or the broken rule.
std::string DescribeEntryVerdict(const EntryVerdict& verdict);
