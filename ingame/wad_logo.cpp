/*
 * Copies a logo into qlumpy's picture type, lets ApplyDecalMask work on that copy, and converts
 * the result back, leaving the stored logo unchanged.
 */
#include "ingame/wad_logo.h"

#include "tools/qlumpy/indexed_picture.h"

IndexedLogo WadLogoOf(const IndexedLogo& stored) {
  IndexedPicture picture;
  picture.width = stored.width;
  picture.height = stored.height;
  picture.pixels = stored.indices;
  const int count = PaletteEntryCount(stored.palette);
  for (int i = 0; i < count; ++i) {
    const PALETTEENTRY& e = stored.palette.palPalEntry[i];
    picture.palette[static_cast<size_t>(i)] = {e.peRed, e.peGreen, e.peBlue};
  }
  // Needs palette and pixels both filled in, since the rule looks for blue among the entries; the
  // pixels may be moved out only afterwards.
  ApplyDecalMask(picture);
  IndexedLogo logo;
  logo.width = picture.width;
  logo.height = picture.height;
  logo.indices = std::move(picture.pixels);
  // qlumpy writes every entry; those the picture's palette lacked are black.
  logo.palette.palVersion = kPaletteVersion;
  logo.palette.palNumEntries = kMaxPaletteEntries;
  for (int i = 0; i < kMaxPaletteEntries; ++i) {
    const RgbColor& c = picture.palette[static_cast<size_t>(i)];
    logo.palette.palPalEntry[i] = {c.red, c.green, c.blue, 0};
  }
  return logo;
}
