/*
 * Reads byte ranges of a cache, either from memory or from a regular file that stays open for the
 * object's lifetime.
 */
#include "hpk/cache_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dospath.h"
#include "platform/file_replacement.h"
#include "platform/sysutils.h"

// A range that runs past the end comes back shorter, and an offset beyond the end throws
// std::out_of_range; the file version throws EReadError for both.
std::string CacheMemoryBytes::Read(uint64_t offset, size_t length) const {
  return std::string(bytes_.substr(static_cast<size_t>(offset), length));
}

CacheFileBytes::CacheFileBytes(const std::string& path) : hostPath_(DosToHostPath(path)) {
  // O_NONBLOCK: a FIFO put in the cache's place must not hold the program up.
  handle_ = ::open(hostPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (handle_ < 0) throw EFileOpenFailure(path, hostPath_, std::strerror(errno));
  struct stat info {};
  // The destructor doesn't run when a constructor throws, so the handle must be closed here.
  if (::fstat(handle_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(handle_);
    throw EFileOpenFailure(path, hostPath_, "it is not a regular file");
  }
  size_ = static_cast<uint64_t>(info.st_size);
}

CacheFileBytes::~CacheFileBytes() {
  if (handle_ >= 0) ::close(handle_);
}

std::string CacheFileBytes::Read(uint64_t offset, size_t length) const {
  std::string bytes(length, '\0');
  size_t done = 0;
  // pread may return fewer bytes than asked, so it is repeated from offset + done until length is
  // reached.
  while (done < length) {
    const ssize_t got = ::pread(handle_, bytes.data() + done, length - done,
                                static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EReadError(hostPath_ + " cannot be read: " + std::strerror(errno));
    if (got == 0) throw EReadError(hostPath_ + " ended early: it changed while it was read");
    done += static_cast<size_t>(got);
  }
  return bytes;
}
