// Decoding a 12-megapixel photo (4000 x 3000: smooth gradients plus noise, made at the
// start into a temporary folder) through LoadPictureFile, against the libraries' own
// plainest decode of the same file into a buffer: PNG with libpng, JPEG with libjpeg
// at full size and at the scale a 96 x 128 hint chooses. The main window's paths: the
// preview's reading for its box (LoadPicturePreview), "Load Bitmap" from the file
// (LoadPicture: the working picture and its copy, the main picture) and from a preview
// that read the picture whole. And the whole vexilo-make build of a 96 x 128 logo from
// each file (BMP too), from the process start to the batch file's start, and its
// resize alone (vexilo-make resize) with the process's peak memory, against reading the
// BMP file.
#include <benchmark/benchmark.h>

#include <png.h>
#include <cstdio>
// jpeglib.h wants size_t and FILE declared first.
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ingame/png_writer.h"
#include "picture_formats/jpeg_decoder.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/process.h"
#include "picture_formats/picture_files.h"
#include "resample/load_command.h"
#include "resample/resize_command.h"
#include "resample/row_resize.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kHintWidth = 96, kHintHeight = 128;

// Rows of R, G, B: three gradients, each with its own noise of +-8.
std::vector<uint8_t> PhotoLikeRows() {
  std::vector<uint8_t> rgb(size_t{kWidth} * kHeight * 3);
  uint32_t state = 12345;
  size_t i = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int smooth[3] = {x * 255 / kWidth, y * 255 / kHeight, (x + y) * 255 / (kWidth + kHeight)};
      for (int c = 0; c < 3; ++c) {
        state = state * 1664525u + 1013904223u;
        const int noisy = smooth[c] + static_cast<int>(state >> 28) - 8;
        rgb[i++] = static_cast<uint8_t>(noisy < 0 ? 0 : noisy > 255 ? 255 : noisy);
      }
    }
  return rgb;
}

void WriteJpeg(const std::string& path, const std::vector<uint8_t>& rgb) {
  FILE* file = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t{info.next_scanline} * kWidth * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

void WriteInterlacedPng(const std::string& path, const std::vector<uint8_t>& rgb) {
  FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_bytep> rows(kHeight);
  for (int y = 0; y < kHeight; ++y)
    rows[y] = const_cast<png_bytep>(rgb.data() + size_t{static_cast<size_t>(y)} * kWidth * 3);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// The files, made once per run in a folder removed at exit.
struct Photos {
  fs::path folder;
  std::string png, interlacedPng, jpeg, bmp, game;
  Photos() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vexilo-bench-XXXXXX";
    folder = ::mkdtemp(pattern.data());
    png = (folder / "photo.png").string();
    jpeg = (folder / "photo.jpg").string();
    const std::vector<uint8_t> rgb = PhotoLikeRows();
    WritePng(png, LookPicture{kWidth, kHeight, rgb});  // the in-game look's PNG writer
    interlacedPng = (folder / "interlaced.png").string();
    WriteInterlacedPng(interlacedPng, rgb);
    WriteJpeg(jpeg, rgb);
    bmp = (folder / "photo.bmp").string();
    const std::vector<uint8_t> file = Bmp24(kWidth, kHeight, [&](int x, int top) {
      const uint8_t* p = rgb.data() + (size_t{static_cast<size_t>(kHeight - 1 - top)} * kWidth + x) * 3;
      return Rgb{p[0], p[1], p[2]};
    });
    std::FILE* out = std::fopen(bmp.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    // A game folder of the original edition, and drive c: beside it.
    game = (folder / "game").string();
    fs::create_directories(folder / "game" / "cstrike");
    fs::create_directories(folder / "drive_c");
    std::fclose(std::fopen((folder / "game" / "hl.exe").c_str(), "wb"));
  }
  ~Photos() {
    std::error_code ignored;  // a build's batch file may still be clearing drive c:
    fs::remove_all(folder, ignored);
  }
};

const Photos& TestPhotos() {
  static const Photos photos;
  return photos;
}

void LoadPng(benchmark::State& state) {
  const std::string& path = TestPhotos().png;
  for (auto _ : state) {
    TBitmap bitmap;
    LoadPictureFile(path, bitmap);
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
}
BENCHMARK(LoadPng)->Unit(benchmark::kMillisecond)->UseRealTime();

// libpng alone: the file's own rows (R, G, B), no transforms, into a buffer made once
// (as the pixel memory LoadPictureFile takes is kept for the next picture of its size:
// neither pays the page faults of fresh memory in the loop).
void LibpngDecode(benchmark::State& state) {
  const std::string& path = TestPhotos().png;
  std::vector<uint8_t> pixels(size_t{kWidth} * kHeight * 3);
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + rowBytes * y;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(LibpngDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadJpeg(benchmark::State& state) {
  const std::string& path = TestPhotos().jpeg;
  const int hintWidth = static_cast<int>(state.range(0)), hintHeight = static_cast<int>(state.range(1));
  for (auto _ : state) {
    TBitmap bitmap;
    LoadPictureFile(path, bitmap, hintWidth, hintHeight);
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
}
BENCHMARK(LoadJpeg)->Args({0, 0})->Args({kHintWidth, kHintHeight})->Unit(benchmark::kMillisecond)->UseRealTime();

// libjpeg alone: R, G, B rows into a buffer made once, at the scale LoadJpeg takes for
// the hint, as many rows per call as the library gives.
void LibjpegDecode(benchmark::State& state) {
  const std::string& path = TestPhotos().jpeg;
  const unsigned denominator = static_cast<unsigned>(
      JpegScaleDenominator(kWidth, kHeight, static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  std::vector<uint8_t> pixels(size_t{kWidth} * kHeight * 3);
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = denominator;
    jpeg_start_decompress(&info);
    const size_t rowBytes = size_t{info.output_width} * 3;
    std::vector<JSAMPROW> rows(info.output_height);
    for (JDIMENSION y = 0; y < info.output_height; ++y) rows[y] = pixels.data() + rowBytes * y;
    while (info.output_scanline < info.output_height)
      jpeg_read_scanlines(&info, rows.data() + info.output_scanline,
                          info.output_height - info.output_scanline);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(LibjpegDecode)->Args({0, 0})->Args({kHintWidth, kHintHeight})->Unit(benchmark::kMillisecond)->UseRealTime();

// The picture file of state.range(0): 0 PNG, 1 JPEG, 2 BMP, 3 interlaced PNG.
const std::string& PhotoOf(benchmark::State& state) {
  const Photos& photos = TestPhotos();
  static const char* const labels[] = {"png", "jpeg", "bmp", "interlaced png"};
  state.SetLabel(labels[state.range(0)]);
  switch (state.range(0)) {
    case 0: return photos.png;
    case 1: return photos.jpeg;
    case 2: return photos.bmp;
    default: return photos.interlacedPng;
  }
}

// What the file list's preview reads for its box of 127 x 98 pixels.
void Preview(benchmark::State& state) {
  const std::string& path = PhotoOf(state);
  for (auto _ : state) {
    TBitmap bitmap;
    benchmark::DoNotOptimize(LoadPicturePreview(path, 127, 98, bitmap));
  }
}
BENCHMARK(Preview)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Load Bitmap" from the file, into pictures kept from one load to the next as the
// window keeps them.
void WindowLoad(benchmark::State& state) {
  const std::string& path = PhotoOf(state);
  TBitmap mainPicture, workingPicture;
  for (auto _ : state) {
    LoadPicture(path, mainPicture, workingPicture);
    benchmark::DoNotOptimize(mainPicture.ScanLine(0));
  }
}
BENCHMARK(WindowLoad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Load Bitmap" of a picture the preview read whole (PNG and BMP): a copy of the
// preview's picture, taken over as the working picture, and the main picture's copy.
void WindowLoadFromPreview(benchmark::State& state) {
  const std::string& path = PhotoOf(state);
  TBitmap preview, mainPicture, workingPicture;
  LoadPicturePreview(path, 127, 98, preview);
  for (auto _ : state) {
    TBitmap decoded;
    decoded.Assign(&preview);
    LoadDecodedPicture(decoded, mainPicture, workingPicture);
    benchmark::DoNotOptimize(mainPicture.ScanLine(0));
  }
}
BENCHMARK(WindowLoadFromPreview)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// vexilo-make's load and resize to 96 x 128 with Lanczos3 in this process (0 PNG, 2 BMP):
// from the file's rows on two threads (LoadResizedPicture), against the whole picture
// read first (LoadPictureToResize, then ResizePicture).
const FilterEntry& Lanczos3() { return FilterTable[static_cast<size_t>(FilterRowNamed("Lanczos3"))]; }

void ResizeFromRows(benchmark::State& state) {
  const std::string& path = PhotoOf(state);
  for (auto _ : state) {
    TBitmap mainPicture, workingPicture;
    LoadResizedPicture(path, mainPicture, workingPicture, std::nullopt,
                       [](int, int) { return PictureSize{kHintWidth, kHintHeight}; }, Lanczos3());
    benchmark::DoNotOptimize(mainPicture.ScanLine(0));
  }
}
BENCHMARK(ResizeFromRows)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void ResizeWhole(benchmark::State& state) {
  const std::string& path = PhotoOf(state);
  for (auto _ : state) {
    TBitmap mainPicture, workingPicture;
    LoadPictureToResize(path, mainPicture, workingPicture, std::nullopt, 0, 0);
    ResizePicture(workingPicture, mainPicture, "96", "128", Lanczos3());
    benchmark::DoNotOptimize(mainPicture.ScanLine(0));
  }
}
BENCHMARK(ResizeWhole)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Runs vexilo-make under GNU time, whose child's peak resident memory is the tool's own
// (a child spawned straight from this large process would count its pages too); the
// peak in kilobytes, 0 if it could not be had.
long RunMeasured(benchmark::State& state, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment) {
  const std::string report = (TestPhotos().folder / "peak.txt").string();
  std::vector<std::string> timed{"-f", "%M", "-o", report,
                                 std::string(VEXILO_BIN_DIR) + "/vexilo-make"};
  timed.insert(timed.end(), args.begin(), args.end());
  const ProcessResult r = RunProcess("/usr/bin/time", timed, environment);
  if (r.exitStatus != 0) state.SkipWithError(r.err.c_str());
  std::FILE* file = std::fopen(report.c_str(), "r");
  long peak = 0;
  if (file != nullptr) {
    if (std::fscanf(file, "%ld", &peak) != 1) peak = 0;
    std::fclose(file);
  }
  return peak;
}

// vexilo-make build of a 96 x 128 logo from the picture file of state.range(0): 0 PNG,
// 1 JPEG, 2 BMP. Wall time of the process (under GNU time, a millisecond more), which
// ends once the batch file is started, and its peak resident memory (peak_MB).
void BuildProcess(benchmark::State& state) {
  const Photos& photos = TestPhotos();
  const std::string& picture =
      state.range(0) == 0 ? photos.png : state.range(0) == 1 ? photos.jpeg : photos.bmp;
  const std::vector<std::string> environment{"VEXILO_DRIVE_C=" + (photos.folder / "drive_c").string(),
                                             "HOME=" + photos.folder.string()};
  long peak = 0;
  for (auto _ : state) {
    peak = std::max(peak, RunMeasured(state, {"build", picture, "--game", photos.game, "--size",
                                              "96x128", "--cs"},
                                      environment));
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
  state.SetLabel(state.range(0) == 0 ? "png" : state.range(0) == 1 ? "jpeg" : "bmp");
}
BENCHMARK(BuildProcess)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// vexilo-make resize of the picture file of state.range(0) (as BuildProcess) to 96 x 128
// with Lanczos3, the PNG and BMP read in rows into the resampler on two threads: wall
// time and the process's peak resident memory (peak_MB).
void ResizeProcess(benchmark::State& state) {
  const Photos& photos = TestPhotos();
  const std::string& picture =
      state.range(0) == 0 ? photos.png : state.range(0) == 1 ? photos.jpeg : photos.bmp;
  const std::string out = (photos.folder / "resized.bmp").string();
  long peak = 0;
  for (auto _ : state) {
    peak = std::max(peak, RunMeasured(state, {"resize", picture, out, "--size", "96x128",
                                              "--filter", "Lanczos3"},
                                      {"HOME=" + photos.folder.string()}));
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
  state.SetLabel(state.range(0) == 0 ? "png" : state.range(0) == 1 ? "jpeg" : "bmp");
}
BENCHMARK(ResizeProcess)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of a BMP's resize: reading its 36 MB into memory, no decoding.
void ReadBmpFile(benchmark::State& state) {
  const std::string& path = TestPhotos().bmp;
  std::vector<uint8_t> bytes(fs::file_size(path));
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (read != bytes.size()) state.SkipWithError("short read");
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(ReadBmpFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same as a process of its own (dd, one read into fresh memory of the file's size),
// the floor of a whole vexilo-make run on the BMP.
void ReadBmpFileProcess(benchmark::State& state) {
  const std::string& path = TestPhotos().bmp;
  const std::string block = "bs=" + std::to_string(fs::file_size(path));
  for (auto _ : state) {
    const ProcessResult r = RunProcess("/bin/dd", {"if=" + path, "of=/dev/null", block});
    if (r.exitStatus != 0) state.SkipWithError(r.err.c_str());
  }
}
BENCHMARK(ReadBmpFileProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
