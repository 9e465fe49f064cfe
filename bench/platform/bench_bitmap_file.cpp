// TBitmap file speed on a 4000 x 3000 24-bit BMP (36 MB), against the floor: reading
// the same file's bytes from the page cache in 1 MiB pieces into a reused buffer.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

// The picture file, written once per run of the program.
const std::string& PictureFile() {
  static const std::string path = [] {
    std::string p = TempPath("vexilo_bench_4000x3000.bmp");
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetWidth(kWidth);
    bitmap.SetHeight(kHeight);
    for (int y = 0; y < kHeight; ++y) {
      uint8_t* row = bitmap.ScanLine(y);
      for (int i = 0; i < kWidth * 3; ++i) row[i] = static_cast<uint8_t>(i * 7 + y);
    }
    bitmap.SaveToFile(p);
    return p;
  }();
  return path;
}

void ReadFileBytes(benchmark::State& state) {
  const std::string& path = PictureFile();
  std::vector<char> buffer(1 << 20);
  int64_t total = 0;
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t n;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) total += n;
    ::close(fd);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(total);
}
BENCHMARK(ReadFileBytes)->Unit(benchmark::kMillisecond);

void LoadFromFile(benchmark::State& state) {
  const std::string& path = PictureFile();
  for (auto _ : state) {
    TBitmap bitmap;
    bitmap.LoadFromFile(path);
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
  state.SetBytesProcessed(state.iterations() * (54 + int64_t{kWidth} * 3 * kHeight));
}
BENCHMARK(LoadFromFile)->Unit(benchmark::kMillisecond);

void SaveToFile(benchmark::State& state) {
  TBitmap bitmap;
  bitmap.LoadFromFile(PictureFile());
  const std::string out = TempPath("vexilo_bench_saved.bmp");
  for (auto _ : state) bitmap.SaveToFile(out);
  state.SetBytesProcessed(state.iterations() * (54 + int64_t{kWidth} * 3 * kHeight));
  std::remove(out.c_str());
}
BENCHMARK(SaveToFile)->Unit(benchmark::kMillisecond);

// The 8-bit halftone conversion of a large picture (nearest colour, cached).
void ConvertTo8Bits(benchmark::State& state) {
  TBitmap source;
  source.LoadFromFile(PictureFile());
  for (auto _ : state) {
    state.PauseTiming();
    TBitmap bitmap;
    bitmap.Assign(&source);
    state.ResumeTiming();
    bitmap.SetPixelFormat(TPixelFormat::pf8bit);
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
}
BENCHMARK(ConvertTo8Bits)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
