/*
 * Writes a file's new contents under a temporary name in the target's folder and gives them the
 * target's name only once they are complete. Construction settles the host path, refuses
 * unsuitable targets, sweeps leftovers and opens the temporary file; Write fills it, and Commit
 * syncs, closes and renames. Until the rename succeeds, temporary_ holds the temporary name, so
 * the destructor removes the file on any earlier exit. The two helpers at the end run that
 * sequence for a block of bytes and for a copied file.
 */
#include "platform/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/dospath.h"

namespace {

constexpr const char* kTemporaryMark = ".vexilo-";
// A name of up to 255 bytes must leave room for the dot, the mark and "PID-N".
constexpr size_t kNameBytesKept = 200;

std::string Reason(int error) { return std::strerror(error); }

std::string NameOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// ".NAME.vexilo-": what every temporary file for this target starts with.
std::string TemporaryPrefix(const std::string& hostPath) {
  // With the name cut to 200 bytes the prefix is at most 1 + 200 + 8 = 209 bytes, which leaves 46
  // of 255 for the process number, dash and counter.
  return "." + NameOf(hostPath).substr(0, kNameBytesKept) + kTemporaryMark;
}

// Removes the temporary files for this target that a process which no longer runs left
// behind (killed midway, or the machine went down).
void SweepStaleTemporaries(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  // Names are collected first and unlinked after closedir, so the folder does not change while it
  // is being read.
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos) continue;
    long pid = 0;
    bool digits = true;
    for (char c : rest.substr(0, dash)) {
      if (c < '0' || c > '9' || pid > 1'000'000'000) digits = false;
      else pid = pid * 10 + (c - '0');
    }
    // This process's own files stay, since another replacement of the same target may still be
    // open here.
    if (!digits || pid == ::getpid()) continue;
    // Signal 0 delivers nothing and only tests for the process. Only ESRCH proves it gone; EPERM
    // means it runs under another user, so its file is kept.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) stale.emplace_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) ::unlink((folder + "/" + name).c_str());
}

}  // namespace

std::string ReplacementRefusal(const std::string& hostPath) {
  struct stat info {};
  // lstat looks at a link itself where stat would look at its destination. Other lookup errors
  // also pass here and surface when the temporary file is opened.
  if (::lstat(hostPath.c_str(), &info) != 0) return {};  // a new file
  if (S_ISREG(info.st_mode)) return {};
  if (S_ISLNK(info.st_mode)) return "it is a symbolic link, not a regular file";
  if (S_ISDIR(info.st_mode)) return "it is a folder, not a regular file";
  return "it is not a regular file";
}

EFileCreateFailure::EFileCreateFailure(const std::string& fileName, const std::string& hostPath,
                                       const std::string& reason)
    : EFCreateError(Format(SFCreateError, {fileName})),
      FileFailure("Cannot create", hostPath, reason) {}

EFileWriteFailure::EFileWriteFailure(const std::string& hostPath, const std::string& reason)
    : EWriteError(SWriteError), FileFailure("Cannot write", hostPath, reason) {}

EFileOpenFailure::EFileOpenFailure(const std::string& fileName, const std::string& hostPath,
                                   const std::string& reason)
    : EFOpenError(Format(SFOpenError, {fileName})), FileFailure("Cannot read", hostPath, reason) {}

TFileReplacement::Temporary TFileReplacement::OpenTemporary(const std::string& fileName,
                                                            const std::string& hostPath) {
  if (const std::string refusal = ReplacementRefusal(hostPath); !refusal.empty())
    throw EFileCreateFailure(fileName, hostPath, refusal);
  const std::string folder = HostFolderOf(hostPath);
  const std::string prefix = TemporaryPrefix(hostPath);
  SweepStaleTemporaries(folder, prefix);

  // The temporary file shares the target's folder because rename cannot move a file between file
  // systems.
  const std::string stem = folder + "/" + prefix + std::to_string(::getpid()) + "-";
  for (int n = 1;; ++n) {
    std::string temporary = stem + std::to_string(n);
    // 0666: the system takes the umask off, as for any file a program creates.
    const int fd =
        ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return {fd, std::move(temporary)};
    // O_EXCL makes open fail with EEXIST on a name already taken, so the loop tries the next
    // number, from 1 up to 1000. Any other error ends it at once.
    if (errno != EEXIST || n >= 1000) throw EFileCreateFailure(fileName, hostPath, Reason(errno));
  }
}

TFileReplacement::TFileReplacement(const std::string& fileName)
    : TFileReplacement(fileName, DosToHostPath(fileName)) {}

// hostPath is copied, not moved, into the next constructor: OpenTemporary reads it in the same
// call, and the order of evaluating arguments is not fixed.
TFileReplacement::TFileReplacement(const std::string& fileName, std::string hostPath)
    : TFileReplacement(fileName, hostPath, OpenTemporary(fileName, hostPath)) {}

TFileReplacement::TFileReplacement(const std::string& fileName, std::string hostPath,
                                   Temporary temporary)
    : TFileStream(fileName, temporary.handle),
      hostPath_(std::move(hostPath)),
      temporary_(std::move(temporary.path)) {}

TFileReplacement::~TFileReplacement() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

int64_t TFileReplacement::Write(const void* buffer, int64_t count) {
  int64_t done = 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    // A write may take only part of the bytes, for instance just before the disk fills; the next
    // round then gets the actual error.
    const ssize_t n = ::write(Handle(), in + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EFileWriteFailure(hostPath_, Reason(errno));
    // A write that accepts nothing is reported as a full disk, since retrying it could loop
    // forever.
    if (n == 0) throw EFileWriteFailure(hostPath_, Reason(ENOSPC));
    done += n;
  }
  return done;
}

void TFileReplacement::Commit() {
  if (Handle() < 0) return;
  // The data must be on disk before the name points at it, or a crash could leave an
  // empty file under the target's name.
  if (::fsync(Handle()) != 0) throw EFileWriteFailure(hostPath_, Reason(errno));
  // close can still report a delayed write error, so it is checked before the old file is
  // replaced.
  if (::close(ReleaseHandle()) != 0) throw EFileWriteFailure(hostPath_, Reason(errno));
  // rename replaces a link that appeared since the check, never what it points at.
  if (::rename(temporary_.c_str(), hostPath_.c_str()) != 0)
    throw EFileCreateFailure(FileName(), hostPath_, Reason(errno));
  temporary_.clear();
  // Syncing the folder makes the rename itself durable. Failure here is ignored because the target
  // has already been replaced.
  const int folder = ::open(HostFolderOf(hostPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

std::string MessageWithReason(const std::exception& error) {
  // This casts sideways, from the std::exception base to the FileFailure base of the same object,
  // and gives null for other exceptions.
  const auto* failure = dynamic_cast<const FileFailure*>(&error);
  if (failure == nullptr) return error.what();
  if (dynamic_cast<const EWriteError*>(&error) != nullptr) return failure->Describe();
  return std::string(error.what()) + ": " + failure->Reason();
}

void ReplaceFile(const std::string& fileName, std::string_view bytes) {
  TFileReplacement file(fileName);
  file.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  file.Commit();
}

void ReplaceFileWithCopy(const std::string& fileName, const std::string& sourceHostPath) {
  // O_NONBLOCK keeps open from waiting on a FIFO that has no writer, so the check below can reject
  // it.
  const int source = ::open(sourceHostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (source < 0) throw EFileOpenFailure(sourceHostPath, sourceHostPath, Reason(errno));
  struct stat info {};
  if (::fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(source);
    throw EFileOpenFailure(sourceHostPath, sourceHostPath, "it is not a regular file");
  }
  try {
    TFileReplacement file(fileName);
    // The size only picks the buffer: 300 bytes for a 300-byte file, 1 MiB for a 5 MiB one. The
    // minimum of 1 matters for an empty file, as a read into an empty buffer would return 0
    // without testing for the end.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::clamp<off_t>(info.st_size, 1, 1 << 20)));
    for (;;) {
      const ssize_t n = ::read(source, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw EFileOpenFailure(sourceHostPath, sourceHostPath, Reason(errno));
      if (n == 0) break;
      file.Write(buffer.data(), n);
    }
    file.Commit();
  } catch (...) {
    ::close(source);
    // By now unwinding has destroyed file and with it the uncommitted temporary; the plain
    // descriptor source has no owner and needs the explicit close.
    throw;
  }
  ::close(source);
}
