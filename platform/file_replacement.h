// Replacing a file whole or not at all. Every file the program and its tools write goes
// through here.
//
// The new contents go to a temporary file beside the target, ".NAME.vexilo-PID-N" (NAME
// the target's name, PID the writing process), are flushed to disk, and the temporary
// file is then renamed over the target. A run killed midway, a full disk or a file-size
// limit therefore leave the old file as it was. A temporary file whose process no longer
// runs is removed when the next writer of the same target starts.
//
// A target that exists and is not a regular file (a symbolic link, a folder, a FIFO, a
// device) is refused: a link is never followed and never replaced. A new file gets mode
// 0666 less the umask, like any file a program creates.
//
// Failures raise the platform's exceptions with the platform's messages, so that the
// windows show what they always showed: EFCreateError "Cannot create file %s" (the name
// as given) when the target is refused or the temporary file cannot be made or renamed,
// EWriteError "Stream write error" when the bytes cannot be written or flushed. Both are
// also a FileFailure, which tells the host path and the system's reason for the tools.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/streams.h"
#include "platform/sysutils.h"

// What went wrong with a file, for messages that name it and the reason.
class FileFailure {
 public:
  FileFailure(std::string action, std::string hostPath, std::string reason)
      : action_(std::move(action)), hostPath_(std::move(hostPath)), reason_(std::move(reason)) {}
  virtual ~FileFailure() = default;
  const std::string& HostPath() const { return hostPath_; }
  const std::string& Reason() const { return reason_; }
  // "Cannot write /home/me/out.bmp: No space left on device"
  std::string Describe() const { return action_ + " " + hostPath_ + ": " + reason_; }

 private:
  std::string action_;
  std::string hostPath_;
  std::string reason_;
};

class EFileCreateFailure : public EFCreateError, public FileFailure {
 public:
  EFileCreateFailure(const std::string& fileName, const std::string& hostPath,
                     const std::string& reason);
};

class EFileWriteFailure : public EWriteError, public FileFailure {
 public:
  EFileWriteFailure(const std::string& hostPath, const std::string& reason);
};

class EFileOpenFailure : public EFOpenError, public FileFailure {
 public:
  EFileOpenFailure(const std::string& fileName, const std::string& hostPath,
                   const std::string& reason);
};

// A file stream onto the temporary file that will replace fileName (DOS or host path).
// Nothing changes at the target until Commit; an uncommitted replacement removes its
// temporary file when it is destroyed. Write raises EFileWriteFailure on a system error
// rather than returning a short count.
class TFileReplacement : public TFileStream {
 public:
  explicit TFileReplacement(const std::string& fileName);
  ~TFileReplacement() override;

  int64_t Write(const void* buffer, int64_t count) override;

  // Flushes the temporary file to disk and renames it over the target.
  void Commit();

  const std::string& HostPath() const { return hostPath_; }

 private:
  struct Temporary {
    int handle;
    std::string path;
  };
  // Checks the target, sweeps stale temporary files and opens a new one.
  static Temporary OpenTemporary(const std::string& fileName, const std::string& hostPath);
  TFileReplacement(const std::string& fileName, std::string hostPath);
  TFileReplacement(const std::string& fileName, std::string hostPath, Temporary temporary);

  std::string hostPath_;
  std::string temporary_;
};

// Empty when the host path may be replaced (a regular file, or nothing there);
// otherwise why not: "it is a symbolic link, not a regular file", ...
std::string ReplacementRefusal(const std::string& hostPath);

// The message of an exception, with the system's reason added when it is a FileFailure:
// "Cannot create file c:\x\out.wad: No such file or directory", and the host path for a
// write failure, whose platform message names no file: "Cannot write /x/out.wad: File
// too large". For the tools' messages; the windows show the platform's message alone.
std::string MessageWithReason(const std::exception& error);

// Replaces fileName (DOS or host path) with bytes.
void ReplaceFile(const std::string& fileName, std::string_view bytes);

// Replaces fileName with a copy of the regular file source (host path). A source that
// cannot be read raises EFOpenError "Cannot open file %s" (also a FileFailure).
void ReplaceFileWithCopy(const std::string& fileName, const std::string& sourceHostPath);
