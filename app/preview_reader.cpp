/*
 * Reads picture previews on one worker thread and hands over only the latest one wanted. Start
 * leaves a request in a single slot, Work loads it and queues Deliver on the receiver's thread,
 * and Finish waits for the result instead. The mutex guards the slot, the result and the wanted
 * id, where 0 means nothing is wanted.
 */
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
    : done_(std::move(done)), receiver_(std::make_unique<QObject>()), worker_([this] { Work(); }) {}

PreviewReader::~PreviewReader() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    next_.reset();
  }
  changed_.notify_all();
  worker_.join();
}

void PreviewReader::Start(const std::string& fileName, int boxWidth, int boxHeight) {
  const uint64_t id = ++lastId_;
  {
    const std::lock_guard lock(mutex_);
    // Replaces a request not yet begun: with 1 loading, starting 2 and then 3 means 2 is never
    // read.
    next_ = Request{id, fileName, FileStampOf(fileName), boxWidth, boxHeight};
    wanted_ = id;
  }
  changed_.notify_all();
}

void PreviewReader::Drop() {
  const std::lock_guard lock(mutex_);
  wanted_ = 0;
  next_.reset();
}

void PreviewReader::Finish() {
  std::unique_lock lock(mutex_);
  if (wanted_ == 0) return;
  changed_.wait(lock, [this] { return result_ && resultId_ == wanted_; });
  lock.unlock();
  Deliver();
}

void PreviewReader::Deliver() {
  std::unique_ptr<Result> result;
  {
    const std::lock_guard lock(mutex_);
    if (!result_ || resultId_ != wanted_) return;
    result = std::move(result_);
    wanted_ = 0;
  }
  // Called with the mutex released, so done_ can call Start or Drop without deadlock.
  done_(*result);
}

void PreviewReader::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || next_.has_value(); });
    if (stopping_) return;
    const Request request = std::move(*next_);
    next_.reset();
    // The read runs unlocked, so Start and Drop need not wait for it.
    lock.unlock();
    auto result = std::make_unique<Result>();
    result->fileName = request.fileName;
    result->stamp = request.stamp;
    try {
      result->read =
          LoadPicturePreview(request.fileName, request.boxWidth, request.boxHeight, result->picture);
    } catch (...) {
      // An exception leaving the thread's function would end the program, so it travels in the
      // result.
      result->error = std::current_exception();
    }
    lock.lock();
    result_ = std::move(result);  // an older result nobody took goes
    resultId_ = request.id;
    changed_.notify_all();
    // Handed over on the window's thread, if it is still the one wanted then.
    QMetaObject::invokeMethod(receiver_.get(), [this] { Deliver(); }, Qt::QueuedConnection);
  }
}
