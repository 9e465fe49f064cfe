// Reading a picture for the main window's preview on a thread of its own, for the files
// whose reading takes long (PreviewReadingTakesLong: a large PNG, which has no reduced
// reading), so that the window answers meanwhile. One reading at a time; asking for
// another, or dropping it, means the result of the one in flight is never handed over.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "picture_formats/picture_files.h"
#include "platform/graphics.h"

class QObject;

// A file as it was when read: its size and modification time.
struct FileStamp {
  uintmax_t size = 0;
  int64_t modified = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp FileStampOf(const std::string& fileName);  // DOS or host path

class PreviewReader {
 public:
  struct Result {
    std::string fileName;
    FileStamp stamp;
    PicturePreview read;
    TBitmap picture;
    std::exception_ptr error;  // the reading's failure, as LoadPicturePreview raised it
  };
  // done runs on the thread that made the reader (the window's), once for each reading
  // not dropped.
  explicit PreviewReader(std::function<void(Result& result)> done);
  ~PreviewReader();  // waits for a reading in flight
  PreviewReader(const PreviewReader&) = delete;
  PreviewReader& operator=(const PreviewReader&) = delete;

  // Starts reading fileName with LoadPicturePreview for a box of boxWidth x boxHeight;
  // a reading in flight is dropped first.
  void Start(const std::string& fileName, int boxWidth, int boxHeight);
  bool Busy() const { return thread_.joinable(); }
  // Waits for the reading in flight, if any, and hands its result over now.
  void Finish();
  // Drops the reading in flight: its result is never handed over.
  void Drop();

 private:
  void Deliver(uint64_t reading);

  std::unique_ptr<QObject> receiver_;  // of the handovers; pending ones go with it
  std::function<void(Result&)> done_;
  std::thread thread_;
  std::unique_ptr<Result> result_;
  uint64_t reading_ = 0;  // the reading in flight; a delivery for another one is late
};
