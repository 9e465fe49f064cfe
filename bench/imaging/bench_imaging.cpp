// Reading and writing a large BMP through TBitmapGraphic, against reading the file's
// bytes; SetPixel on a 256-colour image through the nearest-colour cache.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "imaging/bitmap_graphic.h"
#include "imaging/image_modules.h"
#include "platform/gdi.h"
#include "platform/streams.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// A 4000 x 3000 24-bit BMP written once per run, removed at exit.
struct LargeFile {
  std::filesystem::path path;
  LargeFile() {
    path = std::filesystem::temp_directory_path() /
           ("vexilo-bench-" + std::to_string(::getpid()) + ".bmp");
    TBitmapGraphic image;
    image.NewImage(kWidth, kHeight, ImageFormat::imfRgb24, nullptr, 72, 72);
    std::mt19937 random(7);
    uint8_t* bits = image.Bits();
    const size_t size = static_cast<size_t>(image.RowSize()) * kHeight;
    for (size_t i = 0; i < size; ++i) bits[i] = static_cast<uint8_t>(random());
    image.SaveToFile(path.string());
  }
  ~LargeFile() { std::filesystem::remove(path); }
};

const LargeFile& File() {
  static ImageModules modules;
  static LargeFile file;
  return file;
}

// Baseline: the file's bytes from the page cache, 1 MiB at a time into a reused buffer.
void BM_ReadFileBytes(benchmark::State& state) {
  const std::string path = File().path.string();
  std::vector<uint8_t> buffer(1 << 20);
  for (auto _ : state) {
    TFileStream stream(path, TFileStream::Mode::OpenRead);
    int64_t total = 0, got = 0;
    while ((got = stream.Read(buffer.data(), static_cast<int64_t>(buffer.size()))) > 0) total += got;
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

// The floor of any reader that returns a new picture: the file's bytes read in one
// piece into fresh pixel memory (huge pages), which the kernel must first zero.
void BM_ReadFileIntoFreshPixelMemory(benchmark::State& state) {
  const std::string path = File().path.string();
  const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
  for (auto _ : state) {
    uint8_t* memory = AllocatePixelMemory(static_cast<size_t>(size));
    TFileStream stream(path, TFileStream::Mode::OpenRead);
    benchmark::DoNotOptimize(stream.Read(memory, size));
    FreePixelMemory(memory, static_cast<size_t>(size));
  }
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReadFileIntoFreshPixelMemory)->Unit(benchmark::kMillisecond);

// The reader: one read straight into the pixel memory, which from the second run on is
// the block the previous image freed, taken over without being cleared.
void BM_ReadBmp24(benchmark::State& state) {
  const std::string path = File().path.string();
  for (auto _ : state) {
    TBitmapGraphic image;
    image.LoadFromFile(path);
    benchmark::DoNotOptimize(image.Bits());
  }
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(BM_ReadBmp24)->Unit(benchmark::kMillisecond);

void BM_WriteBmp24(benchmark::State& state) {
  TBitmapGraphic image;
  image.LoadFromFile(File().path.string());
  const std::string out = File().path.string() + ".out.bmp";
  for (auto _ : state) image.SaveToFile(out);
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(out));
  std::filesystem::remove(out);
}
BENCHMARK(BM_WriteBmp24)->Unit(benchmark::kMillisecond);

// SetPixel on imfPalette8: Arg(0) a few colours (cache hits), Arg(1) all different
// colours (a palette scan each).
void BM_SetPixelPalette8(benchmark::State& state) {
  File();
  TDibGraphic image;
  image.NewImage(512, 512, ImageFormat::imfPalette8, nullptr, 0, 0);
  std::vector<ColorWord> colours(512 * 512);
  std::mt19937 random(3);
  for (auto& c : colours)
    c = state.range(0) == 0 ? MakeColorWord(static_cast<uint8_t>(random() % 4 * 60), 100, 200)
                            : static_cast<ColorWord>(random() & 0xFFFFFF);
  for (auto _ : state) {
    size_t i = 0;
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) image.SetPixel(x, y, colours[i++]);
    benchmark::DoNotOptimize(image.Bits());
  }
  state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(BM_SetPixelPalette8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
