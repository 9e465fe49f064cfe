// Small helpers shared by the colour tests: pictures made from a function, the image
// modules started once for the whole test program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "palettes/color_word.h"
#include "palettes/palette_record.h"
#include "imaging/dib_graphic.h"
#include "imaging/image_modules.h"
#include "platform/sysutils.h"

namespace colour_test {

// The default palettes exist from the first call to the end of the test program.
inline void StartImageModulesOnce() { static ImageModules modules; }

// Names a parameterised test after its row's `name`.
struct RowName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& row) const {
    return row.param.name;
  }
};

using PixelFunction = std::function<ColorWord(int x, int y)>;

inline std::unique_ptr<TDibGraphic> MakeRgbImage(int width, int height,
                                                 const PixelFunction& pixel) {
  StartImageModulesOnce();
  auto image = std::make_unique<TDibGraphic>();
  image->NewImage(width, height, ImageFormat::imfRgb24, nullptr, 72, 72);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image->SetPixel(x, y, pixel(x, y));
  return image;
}

inline ColorWord Gray(int v) {
  return MakeColorWord(static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v));
}

// A palette of the given colours, version 0x300, flags 0.
inline PaletteRecord MakePalette(const std::vector<ColorWord>& colors) {
  PaletteRecord palette{};
  palette.palVersion = kPaletteVersion;
  palette.palNumEntries = static_cast<uint16_t>(colors.size());
  for (size_t i = 0; i < colors.size(); ++i)
    palette.palPalEntry[i] = PALETTEENTRY{RedOf(colors[i]), GreenOf(colors[i]), BlueOf(colors[i]), 0};
  return palette;
}

// A picture that looks like a photograph to the quantizer: a few hundred regions of
// near-constant colour (each region's pixels within a few levels of its own colour),
// so that many colour cells hold enough pixels to pass the threshold.
inline std::unique_ptr<TDibGraphic> MakePhotoLikeImage(int width, int height, uint32_t seed,
                                                       int block = 4) {
  std::mt19937 random(seed);
  const int blocksX = (width + block - 1) / block, blocksY = (height + block - 1) / block;
  std::vector<ColorWord> regions(static_cast<size_t>(blocksX) * blocksY);
  std::uniform_int_distribution<int> channel(0, 255), noise(-2, 2);
  for (auto& c : regions)
    c = MakeColorWord(static_cast<uint8_t>(channel(random)), static_cast<uint8_t>(channel(random)),
                      static_cast<uint8_t>(channel(random)));
  auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return MakeRgbImage(width, height, [&](int x, int y) {
    const ColorWord c = regions[static_cast<size_t>(y / block) * blocksX + x / block];
    return MakeColorWord(clamp(RedOf(c) + noise(random)), clamp(GreenOf(c) + noise(random)),
                         clamp(BlueOf(c) + noise(random)));
  });
}

}  // namespace colour_test
