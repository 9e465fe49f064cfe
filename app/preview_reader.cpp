#include "app/preview_reader.h"

#include <QMetaObject>
#include <QObject>
#include <filesystem>

#include "platform/dospath.h"

FileStamp FileStampOf(const std::string& fileName) {
  const std::string host = DosToHostPath(fileName);
  std::error_code error;
  FileStamp stamp;
  stamp.size = std::filesystem::file_size(host, error);
  const auto modified = std::filesystem::last_write_time(host, error);
  if (!error) stamp.modified = modified.time_since_epoch().count();
  return stamp;
}

PreviewReader::PreviewReader(std::function<void(Result&)> done)
    : receiver_(std::make_unique<QObject>()), done_(std::move(done)) {}

PreviewReader::~PreviewReader() { Drop(); }

void PreviewReader::Start(const std::string& fileName, int boxWidth, int boxHeight) {
  Drop();
  const uint64_t reading = ++reading_;
  result_ = std::make_unique<Result>();
  result_->fileName = fileName;
  result_->stamp = FileStampOf(fileName);
  Result* result = result_.get();
  QObject* receiver = receiver_.get();
  thread_ = std::thread([this, result, receiver, reading, boxWidth, boxHeight] {
    try {
      result->read = LoadPicturePreview(result->fileName, boxWidth, boxHeight, result->picture);
    } catch (...) {
      result->error = std::current_exception();
    }
    // Handed over on the window's thread; a reading dropped by then is not.
    QMetaObject::invokeMethod(receiver, [this, reading] { Deliver(reading); },
                              Qt::QueuedConnection);
  });
}

void PreviewReader::Finish() { Deliver(reading_); }

void PreviewReader::Drop() {
  ++reading_;
  if (thread_.joinable()) thread_.join();
  result_.reset();
}

void PreviewReader::Deliver(uint64_t reading) {
  if (reading != reading_ || !thread_.joinable()) return;
  thread_.join();
  std::unique_ptr<Result> result = std::move(result_);
  done_(*result);
}
