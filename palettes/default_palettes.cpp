/*
 * Builds the five default palettes from small constant tables and keeps one shared set of them.
 * BuildDefaultPalette computes a record without touching the set; CreateDefaultPalettes stores
 * five such records, DefaultPalette hands out references into them, and FreeDefaultPalettes drops
 * them. Creation therefore has to come before the first lookup, and a reference is valid only
 * until the set is freed or created again.
 */
#include "palettes/default_palettes.h"

#include <array>
#include <memory>

#include "platform/sysutils.h"

namespace {

struct Rgb {
  uint8_t red, green, blue;
};

// The 16-colour table; also entries 0 to 15 of the 256-colour one.
constexpr std::array<Rgb, 16> kSixteenColours = {{
    {0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},    {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},   {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
}};

// Entries 16 to 31: the gray levels.
constexpr std::array<uint8_t, 16> kGrayLevels = {0,   20,  32,  44,  56,  69,  81,  97,
                                                 113, 130, 146, 162, 182, 203, 227, 255};

// Entries 32 to 247: nine rings of 24, each built from a ramp A < B < C < D < E.
constexpr std::array<std::array<uint8_t, 5>, 9> kRingRamps = {{
    {0, 65, 125, 190, 255},
    {125, 158, 190, 223, 255},
    {182, 199, 219, 235, 255},
    {0, 28, 56, 85, 113},
    {56, 69, 85, 97, 113},
    {81, 89, 97, 105, 113},
    {0, 16, 32, 48, 65},
    {32, 40, 48, 56, 65},
    {44, 48, 52, 60, 65},
}};

// The walk around the colour circle, blue -> magenta -> red -> yellow -> green -> cyan,
// one channel at a time: ramp positions (0 = A ... 4 = E) of red, green, blue.
constexpr std::array<std::array<uint8_t, 3>, 24> kRingWalk = {{
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3},
    {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0},
    {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1},
    {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
}};

void SetEntry(PaletteRecord& palette, int index, Rgb c) {
  palette.palPalEntry[index] = PALETTEENTRY{c.red, c.green, c.blue, 0};
}

// Value initialisation zeroes all 256 entries, so those at and beyond the count are zero without
// further work.
PaletteRecord EmptyRecord(int count) {
  PaletteRecord palette{};
  palette.palVersion = kPaletteVersion;
  palette.palNumEntries = static_cast<uint16_t>(count);
  return palette;
}

// The last value, (count - 1) * step, must not exceed 255 or the cast would wrap. The three
// callers end exactly there: 1 * 255, 15 * 17 and 255 * 1.
PaletteRecord GrayRamp(int count, int step) {
  PaletteRecord palette = EmptyRecord(count);
  for (int i = 0; i < count; ++i) {
    const auto v = static_cast<uint8_t>(i * step);
    SetEntry(palette, i, {v, v, v});
  }
  return palette;
}

PaletteRecord SixteenColours() {
  PaletteRecord palette = EmptyRecord(16);
  for (int i = 0; i < 16; ++i) SetEntry(palette, i, kSixteenColours[i]);
  return palette;
}

PaletteRecord TwoHundredFiftySixColours() {
  PaletteRecord palette = EmptyRecord(256);
  for (int i = 0; i < 16; ++i) SetEntry(palette, i, kSixteenColours[i]);
  for (int i = 0; i < 16; ++i) {
    const uint8_t v = kGrayLevels[i];
    SetEntry(palette, 16 + i, {v, v, v});
  }
  for (int ring = 0; ring < 9; ++ring) {
    const auto& ramp = kRingRamps[ring];
    for (int pos = 0; pos < 24; ++pos) {
      const auto& walk = kRingWalk[pos];
      // Each walk position picks one ramp value per channel. Ring 1, position 1 is entry 32 + 24 +
      // 1 = 57; its walk {1, 0, 4} on the ramp 125, 158, 190, 223, 255 gives red 158, green 125,
      // blue 255. The last entry written is 32 + 24 * 8 + 23 = 247.
      SetEntry(palette, 32 + 24 * ring + pos, {ramp[walk[0]], ramp[walk[1]], ramp[walk[2]]});
    }
  }
  // The table has three entries off its own pattern; they are kept as they are.
  SetEntry(palette, 30, {227, 179, 179});
  // This is ring 2, position 5 (32 + 48 + 5), where the pattern gives 255, 182, 235. These
  // assignments must follow the loops, which would otherwise overwrite them.
  SetEntry(palette, 85, {223, 182, 235});
  SetEntry(palette, 96, {182, 223, 182});
  // Entries 248 to 255 stay black.
  return palette;
}

// The pointer is null until CreateDefaultPalettes runs and again after FreeDefaultPalettes;
// DefaultPalettesExist and DefaultPalette test for that.
std::unique_ptr<std::array<PaletteRecord, 5>>& Palettes() {
  static std::unique_ptr<std::array<PaletteRecord, 5>> palettes;
  return palettes;
}

[[noreturn]] void InvalidFormat() {
  throw EVazodereError("Internal error: Invalid image format");
}

}  // namespace

PaletteRecord BuildDefaultPalette(ImageFormat format) {
  switch (format) {
    case ImageFormat::imfBilevel: return GrayRamp(2, 255);
    case ImageFormat::imfGray4: return GrayRamp(16, 17);
    case ImageFormat::imfGray8: return GrayRamp(256, 1);
    case ImageFormat::imfPalette4: return SixteenColours();
    case ImageFormat::imfPalette8: return TwoHundredFiftySixColours();
    case ImageFormat::imfRgb24: break;
  }
  InvalidFormat();
}

void CreateDefaultPalettes() {
  auto palettes = std::make_unique<std::array<PaletteRecord, 5>>();
  // The loop index serves as both format value and array position, so the five indexed formats
  // must keep the values 0 to 4. The new set is complete before it replaces the old one.
  for (int f = 0; f < 5; ++f) (*palettes)[f] = BuildDefaultPalette(static_cast<ImageFormat>(f));
  Palettes() = std::move(palettes);
}

void FreeDefaultPalettes() { Palettes().reset(); }

bool DefaultPalettesExist() { return Palettes() != nullptr; }

const PaletteRecord& DefaultPalette(ImageFormat format) {
  // This test comes first because imfRgb24, with value 5, would index past the five records.
  if (!IsIndexedFormat(format)) InvalidFormat();
  if (!Palettes()) throw EVazodereError("Internal error: default palettes not created");
  return (*Palettes())[static_cast<int>(format)];
}
