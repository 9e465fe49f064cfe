/*
 * Shrinks or enlarges a one-colour logo's opacity levels into the fixed menu square by averaging
 * blocks of pixels in whole numbers, and saves the result for the chosen mods. WriteMenuLogos
 * renders the picture once through MenuLogoOf and then saves that same picture to every
 * destination that has a mod.
 */
#include "decal/menu_logo.h"

#include <algorithm>

#include "imaging/bitmap_graphic.h"
#include "platform/dospath.h"
#include "platform/system.h"

namespace {

// The menu picture's resolution, as the pictures of the game's own folder give it.
constexpr int kMenuLogoDpi = 72;

}  // namespace

IndexedLogo MenuLogoOf(const IndexedLogo& oneColour) {
  IndexedLogo menu;
  menu.width = menu.height = kMenuLogoSide;
  menu.indices.assign(static_cast<size_t>(kMenuLogoSide) * kMenuLogoSide, 0);
  menu.palette.palVersion = kPaletteVersion;
  menu.palette.palNumEntries = kMaxPaletteEntries;
  for (int i = 0; i < kMaxPaletteEntries; ++i) {
    const auto grey = static_cast<uint8_t>(i);
    menu.palette.palPalEntry[i] = {grey, grey, grey, 0};
  }
  const int w = oneColour.width, h = oneColour.height;
  // An empty logo gives a wholly see-through square; going on would divide by zero below.
  if (w < 1 || h < 1) return menu;
  // The fitted size keeps the shape; the longer side fills the square.
  const int fitWidth = std::max(1, w >= h ? kMenuLogoSide : kMenuLogoSide * w / h);
  // A 128 x 32 logo becomes 64 x 16 with top = 24. The floor of 1 keeps a very thin logo visible:
  // 1 x 256 would otherwise get width 0.
  const int fitHeight = std::max(1, h >= w ? kMenuLogoSide : kMenuLogoSide * h / w);
  const int left = (kMenuLogoSide - fitWidth) / 2, top = (kMenuLogoSide - fitHeight) / 2;
  for (int y = 0; y < fitHeight; ++y) {
    // When enlarging, both ends can round to the same row, so the span is at least one row and
    // count is not zero.
    const int y0 = y * h / fitHeight, y1 = std::max(y0 + 1, (y + 1) * h / fitHeight);
    for (int x = 0; x < fitWidth; ++x) {
      const int x0 = x * w / fitWidth, x1 = std::max(x0 + 1, (x + 1) * w / fitWidth);
      int sum = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) sum += oneColour.indices[static_cast<size_t>(sy) * w + sx];
      const int count = (y1 - y0) * (x1 - x0);
      // Adding half of count rounds to nearest: four pixels summing to 510 give 512 / 4 = 128.
      menu.indices[static_cast<size_t>(top + y) * kMenuLogoSide + left + x] =
          static_cast<uint8_t>((sum + count / 2) / count);
    }
  }
  return menu;
}

std::vector<std::string> WriteMenuLogos(const IndexedLogo& oneColour, const std::string& gameDir,
                                        const DecalBoxes& boxes) {
  TBitmapGraphic picture;
  StoreIndexedLogo(MenuLogoOf(oneColour), picture, kMenuLogoDpi, kMenuLogoDpi);
  std::vector<std::string> written;
  for (const DecalDestination& destination : DecalDestinations(gameDir, boxes)) {
    if (destination.mod.empty()) continue;
    const std::string folder = ExtractFileDir(destination.wadPath) + "\\logos";
    CreateDir(folder);  // that it exists already is fine; a failure shows in the save
    const std::string path = folder + "\\" + kMenuLogoFileName;
    picture.SaveToFile(path);
    written.push_back(path);
  }
  return written;
}
