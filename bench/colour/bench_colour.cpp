// The 256-colour conversion of the make-WAD command on pictures of the largest size the
// game takes (12288 pixels), and its parts: counting and selection, the selection as
// written (for comparison), and the dithering pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "colour/dither.h"
#include "colour/image_format_transform.h"
#include "colour/quantizer.h"
#include "colour/quantizer_selection.h"
#include "tests/colour/colour_test_support.h"
#include "tests/colour/reference_selection.h"

namespace {

// A photograph-like picture: smooth shading plus regions of near-constant colour, so
// that several hundred colour cells hold enough pixels to become candidates.
std::unique_ptr<TDibGraphic> Photo(int width, int height) {
  return colour_test::MakePhotoLikeImage(width, height, 2024, 4);
}

// The candidate keys of a picture, as the quantizer lists them before the selection.
std::vector<ColorKey> Candidates(const TDibGraphic& image) {
  std::vector<int> counts(ColorKeyCount, 0);
  int distinct = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (counts[ColorKeyOf(image.GetPixel(x, y))]++ == 0) ++distinct;
  std::vector<ColorKey> keys;
  for (int k = 0; k < ColorKeyCount; ++k)
    if (counts[k] > QuantizerThreshold(distinct)) keys.push_back(static_cast<ColorKey>(k));
  return keys;
}

void Sizes(benchmark::internal::Benchmark* b) { b->Args({96, 128})->Args({256, 48}); }

void BM_Quantize256(benchmark::State& state) {
  const auto image = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  state.counters["candidates"] = static_cast<double>(Candidates(*image).size());
  PaletteRecord palette{};
  for (auto _ : state) {
    QuantizeColors(*image, palette, 256, {});
    benchmark::DoNotOptimize(palette);
  }
}
BENCHMARK(BM_Quantize256)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

void BM_Selection256(benchmark::State& state) {
  const auto image = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::vector<ColorKey> candidates = Candidates(*image);
  state.counters["candidates"] = static_cast<double>(candidates.size());
  for (auto _ : state) {
    std::vector<ColorKey> list = candidates;
    SelectSpreadColors(list, 256, {});
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_Selection256)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// The most candidates a picture of 12288 pixels can give: 4096 cells of 3 pixels.
void BM_Selection256Of4096(benchmark::State& state) {
  std::vector<ColorKey> candidates;
  for (int k = 0; k < ColorKeyCount; k += 8) candidates.push_back(static_cast<ColorKey>(k));
  for (auto _ : state) {
    std::vector<ColorKey> list = candidates;
    SelectSpreadColors(list, 256, {});
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_Selection256Of4096)->Unit(benchmark::kMicrosecond);

void BM_Selection256AsWritten(benchmark::State& state) {
  const auto image = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<ColorWord> candidates;
  for (ColorKey k : Candidates(*image)) candidates.push_back(ColorOfKey(k));
  state.counters["candidates"] = static_cast<double>(candidates.size());
  for (auto _ : state) {
    std::vector<ColorWord> list = candidates;
    reference::SelectSpreadColors(list, 256);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_Selection256AsWritten)->Args({96, 128})->Unit(benchmark::kMillisecond);

void BM_Dither256(benchmark::State& state) {
  const auto image = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  PaletteRecord palette{};
  QuantizeColors(*image, palette, 256, {});
  TDibGraphic dest;
  for (auto _ : state) {
    dest.NewImage(image->Width(), image->Height(), ImageFormat::imfPalette8, &palette, 72, 72);
    DitherImage(*image, dest, {});
    benchmark::DoNotOptimize(dest.Bits());
  }
}
BENCHMARK(BM_Dither256)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// What "&Make WAD" does to the working picture: quantize to 256 colours and dither.
void BM_Convert256(benchmark::State& state) {
  const auto image = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  TImageFormatTransform transform;
  transform.TargetFormat = ImageFormat::imfPalette8;
  TDibGraphic dest;
  for (auto _ : state) {
    transform.ApplyOnDest(*image, dest);
    benchmark::DoNotOptimize(dest.Bits());
  }
}
BENCHMARK(BM_Convert256)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace
