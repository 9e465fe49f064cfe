// Byte streams: the abstract TStream, files and memory.
//
// Positions and sizes are 64-bit byte counts. Read and Write move as many bytes as
// they can and return the count; ReadBuffer and WriteBuffer insist on all of them.
// Seeking past the end is allowed (a later write there extends the stream).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;

  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Returns the new position.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t size) = 0;

  // Raise EReadError "Stream read error" / EWriteError "Stream write error" when fewer
  // bytes than asked for could be moved.
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);

  // Copies count bytes from source's position; count 0 copies all of source from its
  // start. Returns the number of bytes copied.
  int64_t CopyFrom(TStream& source, int64_t count);
};

// A file on disk. The name may be a DOS path ("c:\mydecal\{new.bmp") or a host path.
class TFileStream : public TStream {
 public:
  // Files are only read through it; every file written goes through a replacement
  // (file_replacement.h), never in place.
  enum class Mode {
    OpenRead,   // read only, others may not write (EFOpenError "Cannot open file %s";
                // also for anything but a regular file: a folder, a FIFO, a device)
  };
  TFileStream(const std::string& fileName, Mode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t size) override;

  const std::string& FileName() const { return fileName_; }

 protected:
  // A stream on a file the caller has opened; it owns the handle from now on.
  TFileStream(std::string fileName, int handle) : fileName_(std::move(fileName)), fd_(handle) {}
  int Handle() const { return fd_; }
  // Gives the handle back to the caller, who closes it; the stream is done.
  int ReleaseHandle() {
    const int handle = fd_;
    fd_ = -1;
    return handle;
  }

 private:
  std::string fileName_;
  int fd_ = -1;
};

// A stream in memory that grows as it is written.
class TMemoryStream : public TStream {
 public:
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  void SetSize(int64_t size) override;

  uint8_t* Memory() { return data_.data(); }
  const uint8_t* Memory() const { return data_.data(); }
  void Clear();
  // Replace the contents with all of stream (from its start); position 0 afterwards.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::string& fileName);
  // Write all contents to stream / to a file, replaced whole (see file_replacement.h).
  void SaveToStream(TStream& stream) const;
  void SaveToFile(const std::string& fileName) const;

 private:
  std::vector<uint8_t> data_;
  int64_t position_ = 0;
};
