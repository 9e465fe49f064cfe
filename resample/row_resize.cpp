#include "resample/row_resize.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "picture_formats/picture_rows.h"
#include "platform/sysutils.h"
#include "resample/alpha_passes.h"
#include "resample/pixel_rows.h"
#include "resample/resample.h"
#include "resample/resample_engine.h"
#include "resample/resample_passes.h"
#include "resample/resize_command.h"
#include "resample/tap_lists.h"
#include "resample/transparency.h"

namespace {

static_assert(kPictureBandRows == resample_passes::kLanes,
              "a band is one block of the vector engine");

// Bands lent to the reader or waiting to be filtered: enough that the reader seldom
// waits, few enough to stay small (16 rows each).
constexpr int kBands = 4;

// The resize as a row sink: each band through the horizontal passes it may need, on
// the worker thread (or on the reader's when the worker is behind); the vertical pass
// as the bands come or at the end, into the new main picture.
class RowResize : public PictureRowSink {
 public:
  RowResize(std::optional<KeyColour> keyColour, const ResizeSizeOf& sizeOf,
            const FilterEntry& filter)
      : keyColour_(keyColour), sizeOf_(sizeOf), filter_(filter) {}

  ~RowResize() override { StopWorker(); }

  void Begin(int width, int height, const TBitmap& format) override {
    width_ = width;
    height_ = height;
    const PictureSize size = sizeOf_(width, height);
    if (const std::string refusal = ResizeSizeRefusal(size.width, size.height); !refusal.empty())
      throw Exception(refusal);
    size_ = size;
    corner_.AssignPart(format, 1, 1);
    transparent_ = format.HasAlpha();
    // A key colour always leaves the picture with alpha; a file's own alpha may turn
    // out to say nothing, and then the opaque resampler's result is the one taken.
    alphaPass_ = keyColour_.has_value() || transparent_;
    opaquePass_ = !keyColour_.has_value();
    vector_ = VectorEngineAvailable();
    if (opaquePass_) {
      across_.emplace(BuildTapLists(ResampleScale(size.width, width), width, size.width,
                                    filter_.Kernel, filter_.Support));
      work_.emplace(size.width, height);
    }
    if (alphaPass_) {
      alphaAcross_.emplace(BuildTapLists(ResampleScale(size.width, width), width, size.width,
                                         filter_.Kernel, filter_.Support));
      alphaWork_.resize(static_cast<size_t>(size.width) * height);
    }
    if (!alphaPass_) StartVerticalPass();
    bands_.resize(kBands);
    for (auto& band : bands_) {
      band = std::make_unique<TBitmap>();
      band->Assign(&format);
      free_.push_back(band.get());
    }
    readerScratch_ = std::make_unique<Scratch>(width, vector_, alphaPass_);
    workerScratch_ = std::make_unique<Scratch>(width, vector_, alphaPass_);
    worker_ = std::thread([this] { Work(); });
  }

  TBitmap& Band() override {
    std::unique_lock lock(mutex_);
    for (;;) {
      RethrowWorkerError();
      if (!free_.empty()) {
        lent_ = free_.back();
        free_.pop_back();
        return *lent_;
      }
      if (!ready_.empty()) {  // the worker is behind: filter a band here
        const Ready band = ready_.front();
        ready_.pop_front();
        lock.unlock();
        Process(band, *readerScratch_);
        lock.lock();
        free_.push_back(band.band);
        continue;
      }
      changed_.wait(lock);
    }
  }

  void BandRead(int first, int count) override {
    std::lock_guard lock(mutex_);
    ready_.push_back({lent_, first, count});
    lent_ = nullptr;
    changed_.notify_all();
  }

  // After the last band: the new main picture, as LoadPictureToResize and ResizePicture
  // make it.
  void Finish(TBitmap& mainPicture) {
    StopWorker();
    if (workerError_) std::rethrow_exception(workerError_);
    if (vertical_) {
      resample_passes::VerticalRows(*work_, *down_, nextTop_, nextBottom_ - nextTop_, resized_,
                                    vector_);
      mainPicture.Exchange(resized_);
      return;
    }
    // The working picture's format as the load leaves it, one pixel of it.
    if (transparent_ && !translucent_) corner_.SetAlphaFormat(TAlphaFormat::afIgnored);
    if (keyColour_)
      MakeKeyColourSeeThrough(corner_, keyColour_->red, keyColour_->green, keyColour_->blue);
    NewMainPicture();
    if (corner_.HasAlpha()) {
      resized_.SetPixelFormat(TPixelFormat::pf32bit);
      resized_.SetAlphaFormat(TAlphaFormat::afDefined);
      const TapLists down = BuildTapLists(ResampleScale(size_.height, height_), height_,
                                          size_.height, filter_.Kernel, filter_.Support);
      alpha_passes::VerticalRows(alphaWork_.data(), size_.width, down, 0, size_.height, resized_);
    } else {
      resized_.SetAlphaFormat(TAlphaFormat::afIgnored);
      const resample_passes::PassTaps down(BuildTapLists(ResampleScale(size_.height, height_),
                                                         height_, size_.height, filter_.Kernel,
                                                         filter_.Support));
      resample_passes::VerticalRows(*work_, down, 0, size_.height, resized_, vector_);
    }
    mainPicture.Exchange(resized_);
  }

 private:
  struct Ready {
    TBitmap* band;
    int first, count;
  };

  // What one thread needs to filter bands.
  struct Scratch {
    Scratch(int width, bool vector, bool alpha)
        : rows(width, vector),
          converted(static_cast<size_t>(width) * 4),
          line(alpha ? static_cast<size_t>(width) : 0) {}
    resample_passes::HorizontalScratch rows;
    std::vector<uint8_t> converted;
    std::vector<alpha_passes::Premultiplied> line;
  };

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (ready_.empty()) {
        if (stop_) return;
        changed_.wait(lock);
        continue;
      }
      const Ready band = ready_.front();
      ready_.pop_front();
      lock.unlock();
      try {
        Process(band, *workerScratch_);
      } catch (...) {
        lock.lock();
        workerError_ = std::current_exception();
        ready_.clear();
        changed_.notify_all();
        return;
      }
      lock.lock();
      free_.push_back(band.band);
      changed_.notify_all();
    }
  }

  // Waits for the bands handed over to be filtered, then ends the worker.
  void StopWorker() {
    if (!worker_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      changed_.notify_all();
    }
    worker_.join();
  }

  void RethrowWorkerError() {
    if (workerError_) std::rethrow_exception(workerError_);
  }

  // The new main picture at its size, of the format Load gives the main picture for the
  // working picture's (corner_), as ResizePicture makes it; its pixels still to come.
  void NewMainPicture() {
    TBitmap main;
    CopyIntoMainPicture(corner_, main);
    resized_.AssignPart(main, 1, 1);
    resized_.SetHeight(size_.height);
    resized_.SetWidth(size_.width);
  }

  // The picture's format is known now (no alpha can come), so is the new main picture's:
  // its rows are filtered as soon as the work rows under their taps are all there.
  void StartVerticalPass() {
    vertical_ = true;
    NewMainPicture();
    resized_.SetAlphaFormat(TAlphaFormat::afIgnored);
    down_.emplace(BuildTapLists(ResampleScale(size_.height, height_), height_, size_.height,
                                filter_.Kernel, filter_.Support));
    for (int y = 0; y < size_.height; ++y) {
      const int32_t* index = down_->Index(y);
      const auto [low, high] = std::minmax_element(index, index + down_->Count(y));
      tapBands_.push_back({*low / kPictureBandRows, *high / kPictureBandRows});
    }
    bandDone_.assign(static_cast<size_t>((height_ + kPictureBandRows - 1) / kPictureBandRows), 0);
    bandsBelow_ = static_cast<int>(bandDone_.size());
    nextBottom_ = size_.height;
  }

  // One band filtered, then the destination rows it completes, from the top (bands that
  // come from the top down) or from the bottom (bands from a bottom-up file).
  void Process(const Ready& ready, Scratch& scratch) {
    Filter(ready, scratch);
    if (!vertical_) return;
    int top = 0, topEnd = 0, bottom = 0, bottomEnd = 0;
    {
      std::lock_guard lock(mutex_);
      bandDone_[static_cast<size_t>(ready.first / kPictureBandRows)] = 1;
      const int bands = static_cast<int>(bandDone_.size());
      while (bandsAbove_ < bands && bandDone_[static_cast<size_t>(bandsAbove_)]) ++bandsAbove_;
      while (bandsBelow_ > 0 && bandDone_[static_cast<size_t>(bandsBelow_ - 1)]) --bandsBelow_;
      top = topEnd = nextTop_;
      while (topEnd < nextBottom_ && tapBands_[static_cast<size_t>(topEnd)].last < bandsAbove_)
        ++topEnd;
      bottom = bottomEnd = nextBottom_;
      while (bottom > topEnd && tapBands_[static_cast<size_t>(bottom - 1)].first >= bandsBelow_)
        --bottom;
      nextTop_ = topEnd;
      nextBottom_ = bottom;
    }
    resample_passes::VerticalRows(*work_, *down_, top, topEnd - top, resized_, vector_);
    resample_passes::VerticalRows(*work_, *down_, bottom, bottomEnd - bottom, resized_, vector_);
  }

  // One band through the horizontal passes, into the work rows of its picture rows.
  void Filter(const Ready& ready, Scratch& scratch) {
    const TBitmap* source = ready.band;
    TBitmap keyed;
    if (keyColour_) {
      keyed.Assign(ready.band);
      MakeKeyColourSeeThrough(keyed, keyColour_->red, keyColour_->green, keyColour_->blue);
      source = &keyed;
    }
    const SourceRowReader reader(*source);
    if (transparent_ && !keyColour_ && !translucent_.load(std::memory_order_relaxed)) {
      for (int k = 0; k < ready.count; ++k) {
        const uint8_t* row = source->ScanLine(k);
        for (int x = 0; x < width_; ++x)
          if (row[4 * x + 3] != 255) {
            translucent_.store(true, std::memory_order_relaxed);
            break;
          }
      }
    }
    if (opaquePass_) {
      resample_passes::HorizontalRows(reader, 0, ready.count, ready.first, *across_, size_.width,
                                      *work_, vector_, scratch.rows);
    }
    if (alphaPass_) {
      const bool sourceAlpha = source->HasAlpha();
      for (int k = 0; k < ready.count; ++k) {
        alpha_passes::HorizontalRow(
            reader.Row(k, scratch.converted.data()), reader.Stride(), sourceAlpha, width_,
            *alphaAcross_, scratch.line.data(),
            alphaWork_.data() + static_cast<size_t>(ready.first + k) * size_.width);
      }
    }
  }

  const std::optional<KeyColour> keyColour_;
  const ResizeSizeOf& sizeOf_;
  const FilterEntry& filter_;

  int width_ = 0, height_ = 0;
  PictureSize size_;
  TBitmap corner_;
  bool transparent_ = false, alphaPass_ = false, opaquePass_ = false, vector_ = false;
  std::atomic<bool> translucent_{false};  // an alpha below 255 seen
  std::optional<resample_passes::PassTaps> across_;
  std::optional<resample_passes::WorkPlanes> work_;
  std::optional<alpha_passes::AcrossTaps> alphaAcross_;
  std::vector<alpha_passes::Premultiplied> alphaWork_;

  TBitmap resized_;  // the new main picture

  // The vertical pass as the bands come, for a picture without alpha.
  struct TapBands {
    int first, last;  // the bands of a destination row's taps
  };
  bool vertical_ = false;
  std::optional<resample_passes::PassTaps> down_;
  std::vector<TapBands> tapBands_;
  std::vector<uint8_t> bandDone_;
  int bandsAbove_ = 0;   // bands done from the top without a gap
  int bandsBelow_ = 0;   // the first of the bands done to the bottom without a gap
  int nextTop_ = 0, nextBottom_ = 0;  // destination rows not yet filtered

  std::vector<std::unique_ptr<TBitmap>> bands_;
  std::unique_ptr<Scratch> readerScratch_, workerScratch_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<TBitmap*> free_;
  std::deque<Ready> ready_;
  TBitmap* lent_ = nullptr;
  bool stop_ = false;
  std::exception_ptr workerError_;
  std::thread worker_;
};

}  // namespace

bool LoadResizedPicture(const std::string& fileName, TBitmap& mainPicture,
                        TBitmap& workingPicture, std::optional<KeyColour> keyColour,
                        const ResizeSizeOf& sizeOf, const FilterEntry& filter) {
  RowResize resize(keyColour, sizeOf, filter);
  if (!ReadPictureRows(fileName, resize)) return false;
  TBitmap resized;
  resize.Finish(resized);
  mainPicture.Exchange(resized);
  workingPicture.Assign(nullptr);
  return true;
}
