// Redrawing the in-game look after a control moves, for a 256 x 256 logo: the window
// redraws on every change, so this must stay well under a 60 Hz frame (16 ms), magnified
// views included.
#include <benchmark/benchmark.h>

#include "ingame/ingame_look.h"

namespace {

IndexedLogo BenchLogo(bool colour) {
  IndexedLogo logo;
  logo.width = logo.height = 256;
  logo.palette.palVersion = 0x300;
  logo.palette.palNumEntries = 256;
  for (int i = 0; i < 256; ++i)
    logo.palette.palPalEntry[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7),
                                   static_cast<uint8_t>(255 - i), 0};
  logo.palette.palPalEntry[255] = colour ? PALETTEENTRY{0, 0, 255, 0} : PALETTEENTRY{255, 120, 24, 0};
  uint32_t state = 1;
  for (int i = 0; i < 256 * 256; ++i) {
    state = state * 1664525u + 1013904223u;
    logo.indices.push_back(static_cast<uint8_t>(state >> 24));
  }
  return logo;
}

// Arguments: colour logo (1) or one-colour (0), distance, power-of-two rounding, and the
// view: 0 the logo alone; 1 the window's (block wall, player, its margin of wall, its
// 320 x 308 view); 2 the same on the whole 1280 x 960 screen, as vexilo-make preview
// draws it. Distances below 640 magnify: 64 is the window's nearest step (ten screen
// pixels a logo pixel), 16 the nearest a player gets.
void BM_InGameLook(benchmark::State& state) {
  const IndexedLogo logo = BenchLogo(state.range(0) != 0);
  LookSettings settings;
  settings.distance = static_cast<double>(state.range(1));
  settings.powerOfTwo = state.range(2) != 0;
  if (state.range(3) != 0) {
    settings.wallPattern = WallPattern::Blocks;
    settings.playerOutline = true;
    settings.margin = 48;
  }
  if (state.range(3) == 1) {
    settings.viewWidth = 320;
    settings.viewHeight = 308;
  }
  for (auto _ : state) benchmark::DoNotOptimize(DrawInGameLook(logo, settings));
}
BENCHMARK(BM_InGameLook)
    ->ArgNames({"colour", "distance", "pot", "view"})
    ->Args({1, 0, 0, 0})
    ->Args({0, 0, 0, 0})
    ->Args({1, 0, 0, 1})
    ->Args({1, 1000, 1, 1})
    ->Args({1, 3000, 0, 1})
    ->Args({1, 320, 0, 1})
    ->Args({1, 64, 0, 1})
    ->Args({0, 64, 1, 1})
    ->Args({1, 16, 0, 1})
    ->Args({1, 0, 0, 2})
    ->Args({1, 320, 0, 2})
    ->Args({1, 64, 0, 2})
    ->Args({1, 16, 0, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
