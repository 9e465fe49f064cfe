// Reading a picture for the main window's preview on a thread of its own, for the files
// whose reading takes long (PreviewReadingTakesLong: a large PNG, which has no reduced
// reading), so that the window answers meanwhile. One worker reads one picture at a
// time; only the latest reading asked for is handed over, and a newer request waits for
// nothing but the reading in flight, whose result is then dropped.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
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
  // still wanted when it ends.
  explicit PreviewReader(std::function<void(Result& result)> done);
  ~PreviewReader();  // waits for the reading in flight
  PreviewReader(const PreviewReader&) = delete;
  PreviewReader& operator=(const PreviewReader&) = delete;

  // Asks for fileName read with LoadPicturePreview for a box of boxWidth x boxHeight; the
  // reading asked for before is no longer wanted.
  void Start(const std::string& fileName, int boxWidth, int boxHeight);
  // Waits for the reading wanted, if any, and hands it over now.
  void Finish();
  // The reading asked for last is no longer wanted.
  void Drop();

 private:
  struct Request {
    uint64_t id;
    std::string fileName;
    FileStamp stamp;
    int boxWidth, boxHeight;
  };
  void Work();
  // On the window's thread: hands over the result when it is the one wanted.
  void Deliver();

  std::function<void(Result&)> done_;
  std::unique_ptr<QObject> receiver_;  // of the handovers; pending ones go with it
  uint64_t lastId_ = 0;
  uint64_t wanted_ = 0;  // the request whose result is wanted; 0: none
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Request> next_;     // waiting for the worker
  std::unique_ptr<Result> result_;  // the worker's last result
  uint64_t resultId_ = 0;
  bool stopping_ = false;
  std::thread worker_;  // last: it starts once the rest is made
};
