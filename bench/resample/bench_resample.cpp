// Resampling speed: a camera-sized picture down to a logo with each filter, a small
// picture to a wide strip, and the per-pixel reference for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "platform/graphics.h"
#include "resample/filters.h"
#include "resample/resample.h"
#include "resample/resample_engine.h"
#include "tests/resample/reference_resample.h"

namespace {

// Fills a 24-bit bitmap with noise from a fixed seed, so repeated runs resample the same bytes and
// their times can be compared.
std::unique_ptr<TBitmap> RandomPicture(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(TPixelFormat::pf24bit);
  bitmap->SetHeight(height);
  bitmap->SetWidth(width);
  std::mt19937 random(42);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bitmap->ScanLine(y);
    // Three bytes per pixel, each the top eight bits of one 32-bit draw.
    for (int i = 0; i < 3 * width; ++i) row[i] = static_cast<uint8_t>(random() >> 24);
  }
  return bitmap;
}

// Built on the first call and then shared by the benchmarks that use it, so a resampler must leave
// its source unchanged.
TBitmap& LargePicture() {
  static const auto picture = RandomPicture(4000, 3000);
  return *picture;
}

TBitmap& SmallPicture() {
  static const auto picture = RandomPicture(640, 480);
  return *picture;
}

// Common body of the engine benchmarks. The benchmark's argument is an index into FilterTable, and
// the label shows that filter's name in the results. The destination is made once before the loop,
// so its allocation is not timed.
void Resample(benchmark::State& state, TBitmap& source, int width, int height,
              ResampleEngine engine) {
  const FilterEntry& filter = FilterTable[state.range(0)];
  state.SetLabel(std::string(filter.Name));
  auto destination = std::make_unique<TBitmap>();
  destination->SetPixelFormat(TPixelFormat::pf24bit);
  destination->SetHeight(height);
  destination->SetWidth(width);
  for (auto _ : state) {
    ResampleFilteredWith(source, *destination, filter.Kernel, filter.Support, engine);
    benchmark::DoNotOptimize(destination->ScanLine(0));
  }
}

void BM_Large4000x3000To96x128(benchmark::State& state) {
  Resample(state, LargePicture(), 96, 128, ResampleEngine::Automatic);
}
// DenseRange includes both ends, hence the - 1.
BENCHMARK(BM_Large4000x3000To96x128)->DenseRange(0, kFilterCount - 1)->Unit(benchmark::kMillisecond);

void BM_Small640x480To256x48(benchmark::State& state) {
  Resample(state, SmallPicture(), 256, 48, ResampleEngine::Automatic);
}
BENCHMARK(BM_Small640x480To256x48)->DenseRange(0, kFilterCount - 1)->Unit(benchmark::kMillisecond);

void BM_PortableLanczos3Large(benchmark::State& state) {
  Resample(state, LargePicture(), 96, 128, ResampleEngine::Portable);
}
// The 5 is a position in FilterTable: reordering the table changes the filter measured here while
// the benchmark's name stays the same.
BENCHMARK(BM_PortableLanczos3Large)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(2);

// Uses the same source, target size and filter index as BM_PortableLanczos3Large, so the two times
// compare directly.
void BM_ReferenceLanczos3Large(benchmark::State& state) {
  const FilterEntry& filter = FilterTable[state.range(0)];
  auto destination = std::make_unique<TBitmap>();
  destination->SetPixelFormat(TPixelFormat::pf24bit);
  destination->SetHeight(128);
  destination->SetWidth(96);
  for (auto _ : state) {
    ReferenceResample(LargePicture(), *destination, filter.Kernel, filter.Support);
    benchmark::DoNotOptimize(destination->ScanLine(0));
  }
}
BENCHMARK(BM_ReferenceLanczos3Large)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
