// The whole "&Make WAD" build from a loaded picture to the started batch file: the
// checks, the save, the reload through the picture container, the 256-colour
// reduction, the marker and the halftone picture, the lump script and the batch file.
// The benchmark's folder holds no batch interpreter, so the start fails at once and
// nothing runs. Drive c: is a scratch folder. The counter panel_ms is the time panel's
// figure ("Time: N mS"), which leaves out the checks and the batch file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "decal/make_wad.h"
#include "imaging/image_modules.h"
#include "platform/system.h"
#include "tests/support/scratch_drive.h"

namespace {

// A 24-bit picture of many colours, as a photograph resized to the game's size.
void FillPicture(TBitmap& bitmap, int width, int height) {
  bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  bitmap.SetWidth(width);
  bitmap.SetHeight(height);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<uint8_t>((x * 7 + y * 3) % 256);
      row[3 * x + 1] = static_cast<uint8_t>((y * 5 + (x * y) / 16) % 256);
      row[3 * x + 2] = static_cast<uint8_t>((x * x + y) % 256);
    }
  }
}

void BM_MakeWad(benchmark::State& state) {
  const ScratchDrive drive;
  const ImageModules modules;
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  TBitmap loaded;
  FillPicture(loaded, width, height);

  TPicture mainPicture, workingPicture;
  TStringList script, batch, memo1;
  FillScriptTemplate(script);
  MakeWadState wad{mainPicture, workingPicture, true, "c:\\Half Life", ProgramDir(),
                   DecalBoxes{.cs = true}, DecalLists{script, batch, memo1}};
  std::string refused, timePanel;
  MakeWadView view{
      .refuse = [&](const std::string& message) { refused = message; },
      .setState = [](const std::string&) {},
      .setTime = [&](const std::string& text) { timePanel = text; },
      .scriptWritten = [](const std::string&) {},
  };

  double panelMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    mainPicture.Bitmap().Assign(&loaded);  // each build starts from the loaded picture
    state.ResumeTiming();
    MakeWad(wad, view);
    state.PauseTiming();
    if (!refused.empty()) {
      state.SkipWithError(refused.c_str());
      break;
    }
    panelMs += std::stod(timePanel.substr(6));  // "Time: N mS"
    state.ResumeTiming();
  }
  state.counters["panel_ms"] = benchmark::Counter(panelMs, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_MakeWad)->Args({96, 128})->Args({256, 48})->Unit(benchmark::kMillisecond);

}  // namespace
