/*
 * Builds a logo cache from front to back, and takes entries out of one by building a smaller cache
 * from those that stay. The writer sends each lump straight to the replacement file and gathers
 * the directory in memory, so Commit comes once, after the last Add. A removal matches the
 * references against the cache as it is now, checks each entry that stays, and only then makes the
 * backup and writes. When nothing stays, the file is deleted and no writer is opened.
 */
#include "hpk/cache_edit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "decal/decal_keeping.h"
#include "platform/dospath.h"
#include "platform/little_endian.h"

namespace {

std::string EntryName(size_t index) { return "entry " + std::to_string(index + 1); }

// Why an entry cannot go into a new cache as it is; empty when it can. Reads the lump.
std::string KeepProblem(const CacheBytes& bytes, const LogoCache& cache, const CacheEntry& entry,
                        std::string& lump) {
  // The sum is made in 64 bits: in 32 bits an offset of 4294967295 with a length of 1024 would
  // wrap to 1023 and pass. This must come before the read, which leaves range checks to its
  // caller. The entry's directoryRule is not consulted, so a lump that overlaps another can still
  // be kept: it gets a place of its own in the new cache.
  if (entry.offset < kCacheHeaderBytes || uint64_t{entry.offset} + entry.length > cache.fileBytes)
    return "its lump lies outside the file";
  if (entry.length < kMinCachedLumpBytes || entry.length > kMaxCachedLumpBytes)
    return "its lump is " + std::to_string(entry.length) + " bytes; the game takes 1024 to 131072";
  lump = bytes.Read(entry.offset, entry.length);
  if (Md5Of(lump) != entry.record.Md5())
    return "its lump does not match its MD5, and the game deletes a cache for that";
  return {};
}

// The name of the mod folder holding the cache, for the backup's name.
std::string ModOf(const std::string& hostPath) {
  const std::string mod = std::filesystem::path(hostPath).parent_path().filename().string();
  return mod.empty() ? "cache" : mod;
}

}  // namespace

LogoCacheWriter::LogoCacheWriter(const std::string& fileName) : file_(fileName) {
  // The length is given because the literal holds NULs, and without it the string would end after
  // the version's first byte.
  const std::string header("HPAK\1\0\0\0\0\0\0\0", kCacheHeaderBytes);  // offset comes last
  file_.WriteBuffer(header.data(), static_cast<int64_t>(header.size()));
}

void LogoCacheWriter::Add(const CacheRecord& record, std::string_view lump) {
  // The checks all come before the first write, so a refused lump leaves the file, the directory
  // and the counters as they were. The size check counts the finished file, with this entry in it:
  // a first lump of 1024 bytes gives 12 + 1024 + 4 + 144 = 1184.
  if (lump.size() < kMinCachedLumpBytes || lump.size() > kMaxCachedLumpBytes)
    throw Exception("A lump of " + std::to_string(lump.size()) +
                    " bytes cannot go into a logo cache: the game takes 1024 to 131072.");
  if (entries_ == kMaxCacheEntries)
    throw Exception("A logo cache holds at most 32768 entries.");
  // The game reads offsets as signed 32-bit numbers.
  if (end_ + lump.size() + 4 + uint64_t{kCacheEntryBytes} * (entries_ + 1) > INT32_MAX)
    throw Exception("A logo cache cannot grow past 2 GiB.");
  file_.WriteBuffer(lump.data(), static_cast<int64_t>(lump.size()));
  directory_.append(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
  // The offset is end_ before it grows: the first lump is entered at 12 and, if it has 1024 bytes,
  // the second at 1036.
  le::Append32(directory_, static_cast<uint32_t>(end_));
  le::Append32(directory_, static_cast<uint32_t>(lump.size()));
  end_ += lump.size();
  ++entries_;
}

void LogoCacheWriter::Commit() {
  if (entries_ == 0) throw Exception("A logo cache holds at least one entry.");
  // The file position is still just behind the last lump, which is end_, so the directory lands
  // where the header will say it does.
  std::string count;
  le::Append32(count, entries_);
  file_.WriteBuffer(count.data(), 4);
  file_.WriteBuffer(directory_.data(), static_cast<int64_t>(directory_.size()));
  std::string offset;
  le::Append32(offset, static_cast<uint32_t>(end_));
  // Bytes 8 to 11 of the header were written as zero, since the directory's place is known only
  // once the last lump is in.
  file_.SetPosition(8);
  file_.WriteBuffer(offset.data(), 4);
  file_.Commit();
}

CacheRemoval RemoveCacheEntries(const std::string& path, const std::vector<CacheEntryRef>& refs) {
  const CacheFileBytes bytes(path);
  const LogoCache cache = ReadLogoCache(bytes, path);
  // One flag an entry, so a reference given twice marks the same entry and counts once in the
  // result.
  std::vector<bool> removed(cache.entries.size(), false);
  for (const CacheEntryRef& ref : refs) {
    // The index is tested first, as the cache may have become shorter. The MD5 compared is the
    // record's, not the lump's, so an entry with a damaged lump can still be removed.
    if (ref.index >= cache.entries.size() || cache.entries[ref.index].record.Md5() != ref.md5)
      throw Exception("The logo cache " + bytes.HostPath() +
                      " changed since it was read: open it again.");
    removed[ref.index] = true;
  }
  CacheRemoval result;
  for (bool gone : removed) result.removed += gone ? 1 : 0;

  // Every entry to keep is checked before anything is written.
  std::vector<size_t> kept;
  for (size_t i = 0; i < cache.entries.size(); ++i) {
    if (removed[i]) continue;
    std::string lump;
    if (const std::string problem = KeepProblem(bytes, cache, cache.entries[i], lump);
        !problem.empty())
      throw Exception(EntryName(i) + " of " + bytes.HostPath() + " cannot be kept: " + problem +
                      ". Remove it as well.");
    // Only the index is kept. The lump is read again when it is copied, so memory holds one lump
    // at a time and not the whole cache.
    kept.push_back(i);
  }

  // The mode is taken now because after the commit the path names a new file. If it cannot be
  // read, the new file keeps the mode it was made with.
  struct stat info {};
  const bool hadMode = ::stat(bytes.HostPath().c_str(), &info) == 0;
  const std::string& host = bytes.HostPath();
  if (kept.empty()) {
    // The folder must let the file go before a backup is worth making.
    if (::access(HostFolderOf(host).c_str(), W_OK) != 0)
      throw Exception("Cannot delete " + host + ": " + std::strerror(errno));
    result.backupPath = BackUpFile(host, ModOf(host));
    if (::unlink(host.c_str()) != 0)
      throw Exception("Cannot delete " + host + ": " + std::strerror(errno));
    result.fileDeleted = true;
    return result;
  }
  // The new cache's temporary file first, so that a folder that refuses it stops the
  // removal before the backup.
  LogoCacheWriter writer(host);
  result.backupPath = BackUpFile(host, ModOf(host));
  // The indices rise, so the old order stays, while the offsets are made anew and gaps close. With
  // lumps of 1024, 2048 and 1024 bytes at 12, 1036 and 3084, removing the second moves the third
  // to 1036.
  for (size_t i : kept) {
    const CacheEntry& entry = cache.entries[i];
    writer.Add(entry.record, bytes.Read(entry.offset, entry.length));
  }
  writer.Commit();
  if (hadMode) ::chmod(host.c_str(), info.st_mode & 07777);
  return result;
}
