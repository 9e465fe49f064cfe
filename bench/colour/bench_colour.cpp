// The 256-colour conversion of the make-WAD command on pictures of the largest size the
// game takes (12288 pixels), and its parts: counting and selection, the selection as
// written (for comparison), and the dithering pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "colour/best_palette.h"
#include "colour/dither.h"
#include "colour/image_format_transform.h"
#include "colour/quantizer.h"
#include "colour/quantizer_selection.h"
#include "tests/colour/colour_test_support.h"
#include "decal/logo_colours.h"
#include "tests/colour/reference_selection.h"

namespace {

// A photograph-like picture: smooth shading plus regions of near-constant colour, so
// that several hundred colour cells hold enough pixels to become candidates.
std::unique_ptr<TDibGraphic> Photo(int width, int height) {
  return colour_test::MakePhotoLikeImage(width, height, 2024, 4);
}

// The candidate keys of a picture, as the quantizer lists them before the selection.
std::vector<ColorKey> Candidates(const TDibGraphic& image) {
  std::vector<int> counts(kColorKeyCount, 0);
  int distinct = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (counts[ColorKeyOf(image.GetPixel(x, y))]++ == 0) ++distinct;
  std::vector<ColorKey> keys;
  for (int k = 0; k < kColorKeyCount; ++k)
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
  for (int k = 0; k < kColorKeyCount; k += 8) candidates.push_back(static_cast<ColorKey>(k));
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

// Pictures whose table threshold passes too few cells, so that the quantizer lowers it:
// a three-channel gradient (3488 distinct keys, none above 10), noise (every cell
// passes only at 0: the most candidates there are), and grain over a photograph.
std::unique_ptr<TDibGraphic> Lowered(int kind) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> level(0, 255), grain(-24, 24);
  const auto photo = Photo(96, 128);
  auto clamp = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
  auto triangle = [](int v) { return std::abs(v % 510 - 255); };
  return colour_test::MakeRgbImage(96, 128, [&](int x, int y) -> ColorWord {
    switch (kind) {
      case 0: return MakeColorWord(clamp(x * 255 / 95), clamp(y * 255 / 127), clamp(triangle((x + y) * 4)));
      case 1: return MakeColorWord(clamp(level(random)), clamp(level(random)), clamp(level(random)));
      default: {
        const ColorWord c = photo->GetPixel(x, y);
        return MakeColorWord(clamp(RedOf(c) + grain(random)), clamp(GreenOf(c) + grain(random)),
                             clamp(BlueOf(c) + grain(random)));
      }
    }
  });
}

// The reduced colours of "&Make WAD" at 96 x 128: quantize (lowering the threshold where
// needed), dither, and make the final picture (marker, see-through pixels, entry 255).
void BM_ReducedColours(benchmark::State& state) {
  const auto image = state.range(0) < 0 ? Photo(96, 128) : Lowered(static_cast<int>(state.range(0)));
  TImageFormatTransform transform;
  transform.TargetFormat = ImageFormat::imfPalette8;
  TDibGraphic reduced;
  for (auto _ : state) {
    transform.ApplyOnDest(*image, reduced);
    IndexedLogo logo = IndexedLogoOf(reduced);
    benchmark::DoNotOptimize(KeepReducedColours(logo));
  }
}
BENCHMARK(BM_ReducedColours)->ArgName("photo_gradient_noise_grain")->Arg(-1)->Arg(0)->Arg(1)->Arg(2)
    ->Unit(benchmark::kMillisecond);

// The best palette at 96 x 128, with its dithering, and the final picture.
void BM_BestPalette(benchmark::State& state) {
  const auto source = state.range(0) < 0 ? Photo(96, 128) : Lowered(static_cast<int>(state.range(0)));
  TDibGraphic image;
  for (auto _ : state) {
    image.Assign(source.get());
    ReduceToBestPalette(image, 256, true);
    IndexedLogo logo = IndexedLogoOf(image);
    benchmark::DoNotOptimize(KeepReducedColours(logo));
  }
}
BENCHMARK(BM_BestPalette)->ArgName("photo_gradient_noise_grain")->Arg(-1)->Arg(0)->Arg(1)->Arg(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
