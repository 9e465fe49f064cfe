/*
 * Reads a logo cache in two stages: the header and directory at once, a lump only when its entry
 * is asked for. A fault that keeps the directory from being found or read whole throws, while a
 * fault of one entry is stored as text in its directoryRule. That text is the gate for later
 * calls: the inspection reports it without touching the lump, and reading such a lump throws.
 * Entries must be used with the same bytes they were read from, since their offsets are not
 * checked again.
 */
#include "hpk/logo_cache.h"

#include <algorithm>
#include <stdexcept>

#include "decal/decal_wad_check.h"
#include "platform/little_endian.h"

namespace {

std::string Number(uint64_t value) { return std::to_string(value); }

// "entry 12", as the listing numbers entries: from 1.
std::string EntryName(size_t index) { return "entry " + Number(index + 1); }

// The rules the directory alone shows, in the order a reader meets them.
std::string DirectoryRule(const CacheEntry& entry, uint32_t directoryOffset) {
  // Added in 64 bits, because an offset of 4294967290 with a length of 2048 would wrap to 2042 in
  // 32 bits and look as if it lay inside. The upper bound is the directory's start, not the file's
  // end, so a lump that runs into the directory is broken too.
  const uint64_t end = uint64_t{entry.offset} + entry.length;
  if (entry.offset < kCacheHeaderBytes || end > directoryOffset)
    return "the lump (" + Number(entry.length) + " bytes at offset " + Number(entry.offset) +
           ") lies outside the data between the header and the directory";
  // The lower limit also serves the inspection, which reads four bytes of the lump before it looks
  // at anything else.
  if (entry.length < kMinCachedLumpBytes || entry.length > kMaxCachedLumpBytes)
    return "the lump is " + Number(entry.length) + " bytes; the game takes " +
           Number(kMinCachedLumpBytes) + " to " + Number(kMaxCachedLumpBytes);
  if (entry.record.Type() != kLogoResourceType)
    return "the record's type is " + std::to_string(entry.record.Type()) + "; a logo's is " +
           std::to_string(kLogoResourceType);
  // Compared as signed 64-bit numbers, so a negative size in the record stays negative and counts
  // as a mismatch.
  if (entry.record.DownloadSize() != static_cast<int64_t>(entry.length))
    return "the record gives " + std::to_string(entry.record.DownloadSize()) +
           " bytes, the lump has " + Number(entry.length);
  return {};
}

// Marks the entries whose lumps share bytes; each names the other.
void MarkOverlaps(std::vector<CacheEntry>& entries) {
  // Sorting by offset lets one pass find the overlaps without comparing every pair. Entries
  // already broken are left out, so a nonsense range does not mark sound neighbours.
  std::vector<size_t> order;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].directoryRule.empty()) order.push_back(i);
  // The index breaks ties, since std::sort does not keep equal elements in order and the messages
  // would otherwise depend on it.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return entries[a].offset != entries[b].offset ? entries[a].offset < entries[b].offset : a < b;
  });
  // The furthest end is remembered, not the previous lump's. With lumps at 12 to 9000, 2000 to
  // 4000 and 5000 to 7000, the third is clear of the second but lies inside the first, and is
  // found because reachingEnd is still 9000.
  size_t reaching = 0;  // of the entries before, the one whose lump ends last
  uint64_t reachingEnd = 0;
  for (size_t n = 0; n < order.size(); ++n) {
    CacheEntry& entry = entries[order[n]];
    const uint64_t end = uint64_t{entry.offset} + entry.length;
    // A lump that starts exactly where another ends, as packed lumps do, is no overlap. An entry
    // that meets several others keeps the first message it was given.
    if (n > 0 && entry.offset < reachingEnd) {
      if (entry.directoryRule.empty())
        entry.directoryRule = "the lump overlaps the lump of " + EntryName(reaching);
      if (entries[reaching].directoryRule.empty())
        entries[reaching].directoryRule = "the lump overlaps the lump of " + EntryName(order[n]);
    }
    if (n == 0 || end > reachingEnd) {
      reaching = order[n];
      reachingEnd = end;
    }
  }
}

// The game keeps entries sorted by MD5, one entry a digest.
void NoteMd5Order(LogoCache& cache) {
  // The counters let only the first case of each kind become a warning, so a shuffled cache does
  // not give thousands. Comparing neighbours is enough: equal digests that stand apart mean that
  // the order is broken somewhere between them, and that is reported.
  size_t outOfOrder = 0, repeated = 0;
  for (size_t i = 1; i < cache.entries.size(); ++i) {
    const Md5Digest before = cache.entries[i - 1].record.Md5();
    const Md5Digest here = cache.entries[i].record.Md5();
    if (here < before && outOfOrder++ == 0)
      cache.warnings.push_back("the entries are not in MD5 order (" + EntryName(i) +
                               " sorts before " + EntryName(i - 1) + ")");
    if (here == before && repeated++ == 0)
      cache.warnings.push_back(EntryName(i - 1) + " and " + EntryName(i) +
                               " have the same MD5");
  }
}

}  // namespace

std::string CacheRecord::Name() const {
  const auto* begin = reinterpret_cast<const char*>(bytes.data());
  // A name may fill all 64 bytes with no NUL; the search then stops at the field's end and does
  // not run on into the type.
  const auto* end = std::find(begin, begin + 64, '\0');
  return std::string(begin, end);
}
int32_t CacheRecord::Type() const { return le::ReadSigned32(bytes.data() + 64); }
int32_t CacheRecord::Index() const { return le::ReadSigned32(bytes.data() + 68); }
int32_t CacheRecord::DownloadSize() const { return le::ReadSigned32(bytes.data() + 72); }
uint8_t CacheRecord::Flags() const { return bytes[76]; }
Md5Digest CacheRecord::Md5() const {
  Md5Digest digest{};
  std::copy_n(bytes.begin() + 77, digest.size(), digest.begin());
  return digest;
}
uint8_t CacheRecord::Player() const { return bytes[93]; }

ELogoCacheRefused::ELogoCacheRefused(const std::string& file, const std::string& rule)
    : Exception((file.empty() ? std::string("The file") : file) +
                " is not a logo cache the game reads: " + rule),
      rule_(rule) {}

LogoCache ReadLogoCache(const CacheBytes& bytes, const std::string& file) {
  // Always throws, so each step below can rely on the checks above it.
  auto refuse = [&](const std::string& rule) { throw ELogoCacheRefused(file, rule); };
  LogoCache cache;
  cache.fileBytes = bytes.Size();
  if (cache.fileBytes < kCacheHeaderBytes)
    refuse("the file is " + Number(cache.fileBytes) + " bytes, too short for the 12-byte header");
  const std::string header = bytes.Read(0, kCacheHeaderBytes);
  const auto* h = reinterpret_cast<const uint8_t*>(header.data());
  if (header.compare(0, 4, "HPAK") != 0) refuse("it does not start with \"HPAK\"");
  if (const int32_t version = le::ReadSigned32(h + 4); version != kCacheVersion)
    refuse("its version is " + std::to_string(version) + "; the game reads version 1");

  cache.directoryOffset = le::Read32(h + 8);
  // Widened to 64 bits so that the sums below cannot wrap. The 4 added in the check makes room for
  // the count, which is read next.
  const uint64_t directory = cache.directoryOffset;
  if (directory < kCacheHeaderBytes || directory + 4 > cache.fileBytes)
    refuse("the directory's offset " + Number(directory) +
           " does not lie between the header and the end of the file (" +
           Number(cache.fileBytes) + " bytes)");
  const std::string countField = bytes.Read(directory, 4);
  const int32_t count = le::ReadSigned32(reinterpret_cast<const uint8_t*>(countField.data()));
  // A negative count is caught before the cast to unsigned. The upper limit also bounds the table
  // read below to 32768 * 144 = 4718592 bytes.
  if (count < 1 || static_cast<uint32_t>(count) > kMaxCacheEntries)
    refuse("the directory holds " + std::to_string(count) + " entries; a cache holds 1 to " +
           Number(kMaxCacheEntries));
  // For a directory at 1036 with one entry this is 1036 + 4 + 144 = 1184, the size of a file with
  // nothing after its directory.
  const uint64_t directoryEnd = directory + 4 + uint64_t{kCacheEntryBytes} * count;
  if (directoryEnd > cache.fileBytes)
    refuse("the directory's " + std::to_string(count) + " entries run " +
           Number(directoryEnd - cache.fileBytes) + " bytes past the end of the file");

  const std::string table = bytes.Read(directory + 4, kCacheEntryBytes * count);
  cache.entries.resize(static_cast<size_t>(count));
  for (size_t i = 0; i < cache.entries.size(); ++i) {
    // Each step is 144 bytes: the record takes the first 136, the lump's offset stands at 136 and
    // its length at 140.
    const auto* at = reinterpret_cast<const uint8_t*>(table.data()) + i * kCacheEntryBytes;
    CacheEntry& entry = cache.entries[i];
    std::copy_n(at, kCacheRecordBytes, entry.record.bytes.begin());
    entry.offset = le::Read32(at + kCacheRecordBytes);
    entry.length = le::Read32(at + kCacheRecordBytes + 4);
    entry.directoryRule = DirectoryRule(entry, cache.directoryOffset);
  }
  // Has to follow the loop, because it passes over entries whose own rule is already broken and
  // writes into directoryRule itself.
  MarkOverlaps(cache.entries);
  NoteMd5Order(cache);
  if (directoryEnd < cache.fileBytes)
    cache.warnings.push_back("the file goes on for " + Number(cache.fileBytes - directoryEnd) +
                             " bytes after the directory");
  return cache;
}

EntryVerdict InspectCacheEntry(const CacheBytes& bytes, const CacheEntry& entry,
                               std::string* keptLump) {
  EntryVerdict verdict;
  if (!entry.directoryRule.empty()) {
    verdict.brokenRule = entry.directoryRule;
    return verdict;
  }
  // The first bytes and the length tell a lump that is no logo file before it is read.
  if (bytes.Read(entry.offset, 4) != "WAD3") {
    verdict.brokenRule = "the lump is not a logo WAD: it does not start with \"WAD3\"";
    return verdict;
  }
  if (entry.length > kMaxDecalFileBytes) {
    verdict.brokenRule = "the lump is " + Number(entry.length) + " bytes; a logo file has at most " +
                         Number(kMaxDecalFileBytes);
    return verdict;
  }
  // The directory's rule was found empty above, so this call cannot raise its logic_error; what
  // the reader raises passes through to the caller.
  std::string lump = ReadCacheLump(bytes, entry);
  verdict.lumpRead = true;
  const Md5Digest md5 = Md5Of(lump);
  // The digest is compared before the logo rules are tried, so a damaged lump is reported as a
  // mismatch and not as some odd fault in its contents.
  if (md5 != entry.record.Md5()) {
    verdict.brokenRule =
        "the lump's MD5 is " + Md5Hex(md5) + ", not the record's " + Md5Hex(entry.record.Md5());
    return verdict;
  }
  const DecalWadCheck check = CheckDecalWad(lump);
  if (!check.ok) {
    verdict.brokenRule = "the lump is not a logo the game takes: " + check.brokenRule;
    return verdict;
  }
  // Reached only when every rule holds. A broken verdict keeps a size of 0 x 0 and no warnings,
  // even if the lump was read, and keptLump is left untouched.
  verdict.colour = check.colour;
  verdict.width = check.width;
  verdict.height = check.height;
  verdict.warnings = check.warnings;
  if (keptLump != nullptr) *keptLump = std::move(lump);
  return verdict;
}

std::string ReadCacheLump(const CacheBytes& bytes, const CacheEntry& entry) {
  // Callers are expected to test the rule first, hence a logic_error. An empty rule vouches for
  // the range only in entries that ReadLogoCache filled in; one put together by hand has an empty
  // rule as well.
  if (!entry.directoryRule.empty())
    throw std::logic_error("the lump of a broken entry: " + entry.directoryRule);
  return bytes.Read(entry.offset, entry.length);
}

std::string DescribeEntryVerdict(const EntryVerdict& verdict) {
  if (!verdict.Ok()) return verdict.brokenRule;
  return std::string("ok (") + (verdict.colour ? "colour" : "one-colour") + ", " +
         std::to_string(verdict.width) + " x " + std::to_string(verdict.height) + ")";
}
