// The bytes of a logo cache as its reader asks for them: the size, then ranges at
// offsets. A cache is never read whole: the reader takes the header and the directory,
// then each lump as it needs it, so a lying 2 GB file costs a few reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CacheBytes {
 public:
  virtual ~CacheBytes() = default;
  virtual uint64_t Size() const = 0;
  // The `length` bytes at `offset`; the caller has checked that they lie inside Size().
  // Raises Exception when they cannot be read.
  virtual std::string Read(uint64_t offset, size_t length) const = 0;
};

// Bytes held in memory (not owned; they outlive the object).
class CacheMemoryBytes final : public CacheBytes {
 public:
  explicit CacheMemoryBytes(std::string_view bytes) : bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  std::string Read(uint64_t offset, size_t length) const override;

 private:
  std::string_view bytes_;
};

// A regular file, open for reading while the object lives. A host or DOS path; anything
// but a regular file, or a file that cannot be opened, raises EFOpenError "Cannot open
// file %s" (also a FileFailure with the reason). A file that shrinks while it is read
// raises EReadError naming it.
class CacheFileBytes final : public CacheBytes {
 public:
  explicit CacheFileBytes(const std::string& path);
  ~CacheFileBytes() override;
  CacheFileBytes(const CacheFileBytes&) = delete;
  CacheFileBytes& operator=(const CacheFileBytes&) = delete;

  uint64_t Size() const override { return size_; }
  std::string Read(uint64_t offset, size_t length) const override;
  const std::string& HostPath() const { return hostPath_; }

 private:
  std::string hostPath_;
  int handle_ = -1;
  uint64_t size_ = 0;
};
