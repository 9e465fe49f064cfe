// The phone photo and the vector logo. A 12-megapixel HEIC (4000 x 3000, gradients and
// noise, encoded at the start with libheif's HEVC encoder into a temporary folder): the
// whole vexilo-make build of a 96 x 128 logo from it, against libheif's own decode of
// the file in process (read the container, decode the primary picture to interleaved
// RGB) and Vexilo's LoadPictureFile of it. A clan logo SVG (a shield of curves, a
// gradient, a star, strokes) built at 96 x 128 by the whole process, and drawn in
// process. And the hostile files of tests/data/pictures refused by the whole process.
#include <benchmark/benchmark.h>

#include <libheif/heif.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture_formats/picture_files.h"
#include "tests/support/process.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

heif_error AppendBytes(heif_context*, const void* data, size_t size, void* userdata) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(userdata);
  bytes->insert(bytes->end(), static_cast<const uint8_t*>(data),
                static_cast<const uint8_t*>(data) + size);
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// A photo as a phone stores it: lossy HEVC (quality 80) of gradients with noise of +-8.
std::vector<uint8_t> PhotoHeic() {
  heif_image* image = nullptr;
  heif_image_create(kWidth, kHeight, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
  heif_image_add_plane(image, heif_channel_interleaved, kWidth, kHeight, 8);
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  uint32_t state = 12345;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int smooth[3] = {x * 255 / kWidth, y * 255 / kHeight, (x + y) * 255 / (kWidth + kHeight)};
      for (int c = 0; c < 3; ++c) {
        state = state * 1664525u + 1013904223u;
        const int noisy = smooth[c] + static_cast<int>(state >> 28) - 8;
        plane[y * stride + x * 3 + c] = static_cast<uint8_t>(noisy < 0 ? 0 : noisy > 255 ? 255 : noisy);
      }
    }
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
  heif_encoder_set_lossy_quality(encoder, 80);
  heif_context_encode_image(context, image, encoder, nullptr, nullptr);
  std::vector<uint8_t> bytes;
  heif_writer writer{1, AppendBytes};
  heif_context_write(context, &writer, &bytes);
  heif_encoder_release(encoder);
  heif_context_free(context);
  heif_image_release(image);
  return bytes;
}

constexpr const char* kClanLogo = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">
<defs><linearGradient id="metal" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#f4f4f4"/><stop offset="0.5" stop-color="#9aa4b0"/><stop offset="1" stop-color="#3c4450"/>
</linearGradient></defs>
<path d="M256 24 C340 60 420 64 472 56 C476 250 420 400 256 488 C92 400 36 250 40 56 C92 64 172 60 256 24 Z"
 fill="url(#metal)" stroke="#1a1a1a" stroke-width="12"/>
<path d="M256 70 C320 98 380 104 428 98 C428 250 380 360 256 436 C132 360 84 250 84 98 C132 104 192 98 256 70 Z"
 fill="#b01818"/>
<polygon points="256,120 284,206 374,206 301,258 329,344 256,292 183,344 211,258 138,206 228,206"
 fill="#ffd23c" stroke="#5a3c00" stroke-width="6" stroke-linejoin="round"/>
<circle cx="256" cy="236" r="30" fill="none" stroke="#5a3c00" stroke-width="5"/>
<path d="M150 380 Q256 420 362 380" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round"/>
<rect x="196" y="396" width="120" height="22" rx="8" fill="#1a1a1a" opacity="0.6"/>
</svg>
)svg";

struct Files {
  fs::path folder;
  std::string heic, svg, game;
  Files() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vexilo-bench-XXXXXX";
    folder = ::mkdtemp(pattern.data());
    heic = (folder / "photo.heic").string();
    const std::vector<uint8_t> photo = PhotoHeic();
    std::ofstream(heic, std::ios::binary)
        .write(reinterpret_cast<const char*>(photo.data()), static_cast<std::streamsize>(photo.size()));
    svg = (folder / "logo.svg").string();
    std::ofstream(svg) << kClanLogo;
    game = (folder / "game").string();
    fs::create_directories(folder / "game" / "cstrike");
    std::fclose(std::fopen((folder / "game" / "hl.exe").c_str(), "wb"));
  }
  ~Files() {
    std::error_code ignored;  // a build's batch file may still be clearing drive c:
    fs::remove_all(folder, ignored);
  }
};

const Files& TestFiles() {
  static const Files files;
  return files;
}

// Each picture's builds on a drive c: of their own: the batch file a build starts may
// still be clearing its working folder when the next build begins.
void RunBuild(benchmark::State& state, const std::string& picture) {
  const Files& files = TestFiles();
  const std::string tool = std::string(VEXILO_BIN_DIR) + "/vexilo-make";
  const fs::path drive = files.folder / ("drive_" + fs::path(picture).extension().string().substr(1));
  fs::create_directories(drive);
  const std::vector<std::string> environment{"VEXILO_DRIVE_C=" + drive.string(),
                                             "HOME=" + files.folder.string()};
  for (auto _ : state) {
    const ProcessResult r = RunProcess(
        tool, {"build", picture, "--game", files.game, "--size", "96x128", "--cs"}, environment);
    if (r.exitStatus != 0) state.SkipWithError(r.err.c_str());
  }
}

// libheif's own decode of the file, in process: what any program reading it must do.
void LibheifDecode(benchmark::State& state) {
  const std::string& path = TestFiles().heic;
  for (auto _ : state) {
    heif_context* context = heif_context_alloc();
    heif_context_read_from_file(context, path.c_str(), nullptr);
    heif_image_handle* handle = nullptr;
    heif_context_get_primary_image_handle(context, &handle);
    heif_image* image = nullptr;
    const heif_error error =
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
    if (error.code != heif_error_Ok) state.SkipWithError(error.message);
    int stride = 0;
    benchmark::DoNotOptimize(heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride));
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
  }
}
BENCHMARK(LibheifDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadHeic(benchmark::State& state) {
  const std::string& path = TestFiles().heic;
  for (auto _ : state) {
    TBitmap bitmap;
    LoadPictureFile(path, bitmap);
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
}
BENCHMARK(LoadHeic)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 96 x 128 logo built from the photo, from the process start to the batch file's.
void HeicBuildProcess(benchmark::State& state) { RunBuild(state, TestFiles().heic); }
BENCHMARK(HeicBuildProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The clan logo drawn straight at 96 x 128 in process, and built by the whole process.
void DrawSvg(benchmark::State& state) {
  const std::string& path = TestFiles().svg;
  for (auto _ : state) {
    TBitmap bitmap;
    ReadSvgFile(path)->DrawStretched(bitmap, 96, 128);
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
}
BENCHMARK(DrawSvg)->Unit(benchmark::kMillisecond)->UseRealTime();

void SvgBuildProcess(benchmark::State& state) { RunBuild(state, TestFiles().svg); }
BENCHMARK(SvgBuildProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// A hostile file refused by `vexilo-make copy`, the whole process. The million-element
// SVG (28 MB) is written once into the temporary folder.
void HostileCopy(benchmark::State& state) {
  static const char* const files[] = {"heic/huge-grid.heic",    "heic/lying-size.heic",
                                      "avif/lying-size.avif",   "avif/lying-canvas.avif",
                                      "svg/billion-laughs.svg", "svg/passwd-image.svg",
                                      nullptr};
  std::string picture;
  if (files[state.range(0)] != nullptr) {
    picture = std::string(VEXILO_TESTDATA) + "/pictures/" + files[state.range(0)];
  } else {
    picture = (TestFiles().folder / "million.svg").string();
    if (!fs::exists(picture)) {
      std::ofstream out(picture);
      out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"128\">";
      for (int i = 0; i < 1000000; ++i) out << "<rect width=\"1\" height=\"1\"/>";
      out << "</svg>";
    }
  }
  state.SetLabel(files[state.range(0)] ? files[state.range(0)] : "a million elements");
  const std::string tool = std::string(VEXILO_BIN_DIR) + "/vexilo-make";
  const std::string out = (TestFiles().folder / "out.bmp").string();
  for (auto _ : state) {
    const ProcessResult r = RunProcess(tool, {"copy", picture, out});
    if (r.exitStatus != 1) state.SkipWithError("not refused");
  }
}
BENCHMARK(HostileCopy)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
