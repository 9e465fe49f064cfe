/*
 * Turns a reduced 8-bit picture into a logo whose see-through pixels sit on entry 255, and moves
 * such pictures between images, bitmaps and plain index data. KeepReducedColours does the main
 * work on an IndexedLogo, which IndexedLogoOf fills and StoreIndexedLogo writes back. Which
 * colours turn see-through is settled by the nearest halftone entry, the same entry
 * CountHalftoneSeeThrough looks for in a converted bitmap. Either count can go to
 * SeeThroughWarning, as both leave out the marker.
 */
#include "decal/logo_colours.h"

#include <algorithm>
#include <cstring>

#include "imaging/bitmap_graphic.h"
#include "imaging/dib_graphic.h"
#include "platform/dospath.h"
#include "platform/gdi.h"
#include "platform/graphics.h"
#include "platform/streams.h"
#include "platform/sysutils.h"

namespace {

constexpr PALETTEENTRY kPureBlue{0, 0, 255, 0};

// The halftone entry the 8-bit conversion gives pure blue.
int HalftoneBlueIndex() {
  // Searched once, on the first call, and kept for the later ones.
  static const int index = NearestColorIndex(HalftoneColorTable().data(), 256, 0, 0, 255);
  return index;
}

int SquaredDistance(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  // The byte channels widen to int before subtracting, so differences may be negative; the largest
  // sum is 3 * 255 * 255 = 195075.
  const int dr = a.peRed - b.peRed, dg = a.peGreen - b.peGreen, db = a.peBlue - b.peBlue;
  return dr * dr + dg * dg + db * db;
}

void MoveEntry(std::vector<uint8_t>& indices, uint8_t from, uint8_t to) {
  for (uint8_t& index : indices)
    if (index == from) index = to;
}

}  // namespace

std::optional<LogoColours> LogoColoursNamed(std::string_view name) {
  const std::string word = LowerCase(std::string(name));
  if (word == "reduced") return LogoColours::Reduced;
  if (word == "classic") return LogoColours::Classic;
  if (word == "best") return LogoColours::Best;
  return std::nullopt;
}

bool HalftoneMakesSeeThrough(uint8_t red, uint8_t green, uint8_t blue) {
  return NearestColorIndex(HalftoneColorTable().data(), 256, red, green, blue) ==
         HalftoneBlueIndex();
}

int KeepReducedColours(IndexedLogo& logo) {
  PaletteRecord& palette = logo.palette;
  // Must be read before the count is raised to 256 below, or missing entries would pass for
  // present ones and keep stale colours.
  const int count = PaletteEntryCount(palette);
  // Entries beyond the count are missing: a pixel that names one shows black, as the
  // image modules read it.
  for (int e = count; e < kMaxPaletteEntries; ++e) palette.palPalEntry[e] = PALETTEENTRY{0, 0, 0, 0};
  palette.palVersion = kPaletteVersion;
  palette.palNumEntries = kMaxPaletteEntries;

  // Judging the 256 entries once spares a halftone search for each pixel.
  std::array<bool, 256> seeThroughEntry{};
  for (int e = 0; e < kMaxPaletteEntries; ++e) {
    const PALETTEENTRY& c = palette.palPalEntry[e];
    seeThroughEntry[e] = HalftoneMakesSeeThrough(c.peRed, c.peGreen, c.peBlue);
  }

  // 1. The see-through pixels, and how often each entry is used by the others.
  std::vector<bool> seeThrough(logo.indices.size(), false);
  // See-through pixels are left out because step 3 gives them entry 255 anyway; an entry only they
  // use is therefore free to take.
  std::array<int, 256> used{};
  int turned = 0;
  for (int y = 0; y < logo.height; ++y) {
    for (int x = 0; x < logo.width; ++x) {
      const size_t p = static_cast<size_t>(y) * logo.width + x;
      const bool marker = x == kMarkerX && y == kMarkerY;
      if (marker || seeThroughEntry[logo.indices[p]]) {
        seeThrough[p] = true;
        if (!marker) ++turned;
      } else {
        ++used[logo.indices[p]];
      }
    }
  }

  // 2. Free entry 255 for pure blue.
  if (used[kSeeThroughIndex] > 0) {
    // Reached only when an opaque pixel uses 255. The lowest unused entry is preferred, since
    // taking it changes no opaque pixel's colour.
    int free = -1;
    for (int e = 0; e < kSeeThroughIndex && free < 0; ++e)
      if (used[e] == 0) free = e;
    if (free < 0) {
      // Every entry is used: the least used one (the lowest on a tie) gives way, its
      // pixels going to the nearest other entry (the lowest on a tie).
      const int least = static_cast<int>(std::min_element(used.begin(), used.end()) - used.begin());
      int nearest = -1, best = 0;
      for (int e = 0; e < kMaxPaletteEntries; ++e) {
        if (e == least) continue;
        const int d = SquaredDistance(palette.palPalEntry[least], palette.palPalEntry[e]);
        if (nearest < 0 || d < best) nearest = e, best = d;
      }
      // See-through pixels on this entry move too, which does not matter as step 3 overwrites
      // them.
      MoveEntry(logo.indices, static_cast<uint8_t>(least), static_cast<uint8_t>(nearest));
      used[nearest] += used[least];
      used[least] = 0;
      free = least;
    }
    if (free != kSeeThroughIndex) {
      // The colour is copied before step 3 paints 255 blue, so the moved pixels look the same
      // under their new index.
      palette.palPalEntry[free] = palette.palPalEntry[kSeeThroughIndex];
      MoveEntry(logo.indices, kSeeThroughIndex, static_cast<uint8_t>(free));
    }
  }

  // 3. Pure blue at entry 255, and the see-through pixels on it.
  palette.palPalEntry[kSeeThroughIndex] = kPureBlue;
  // Has to come after the moves: a see-through pixel set to 255 earlier would be carried off with
  // the opaque ones.
  for (size_t p = 0; p < seeThrough.size(); ++p)
    if (seeThrough[p]) logo.indices[p] = kSeeThroughIndex;
  return turned;
}

IndexedLogo IndexedLogoOf(const TDibGraphic& image) {
  if (image.Format() != ImageFormat::imfPalette8)
    throw EVazodereError("Internal error: Invalid image format");
  IndexedLogo logo;
  logo.width = image.Width();
  logo.height = image.Height();
  logo.palette = image.Palette();
  logo.indices.resize(static_cast<size_t>(logo.width) * logo.height);
  // Rows are copied one at a time through ScanLine, width bytes each, so the indices stay packed
  // whatever the image's row spacing.
  for (int y = 0; y < logo.height; ++y)
    std::memcpy(logo.indices.data() + static_cast<size_t>(y) * logo.width, image.ScanLine(y),
                static_cast<size_t>(logo.width));
  return logo;
}

void StoreIndexedLogo(const IndexedLogo& logo, TDibGraphic& image, int xDpi, int yDpi) {
  // Sizes the image first, because the loop below writes straight into its rows.
  image.NewImage(logo.width, logo.height, ImageFormat::imfPalette8, &logo.palette,
                 static_cast<uint16_t>(xDpi), static_cast<uint16_t>(yDpi));
  for (int y = 0; y < logo.height; ++y)
    std::memcpy(image.ScanLine(y), logo.indices.data() + static_cast<size_t>(y) * logo.width,
                static_cast<size_t>(logo.width));
}

IndexedLogo IndexedLogoOfBitmap(TBitmap& bitmap) {
  TMemoryStream file;
  bitmap.SaveToStream(file);
  // Saving leaves the position at the end, so it is rewound before loading.
  file.Seek(0, TSeekOrigin::soBeginning);
  TBitmapGraphic logo;
  logo.LoadFromStream(file);
  return IndexedLogoOf(logo);
}

int CountHalftoneSeeThrough(TBitmap& bitmap) {
  if (bitmap.Empty() || bitmap.PixelFormat() != TPixelFormat::pf8bit) return 0;
  // Compares indices, not colours, so the count means something only for a bitmap on the halftone
  // palette.
  const int blue = HalftoneBlueIndex();
  int count = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x)
      if (row[x] == blue && !(x == kMarkerX && y == kMarkerY)) ++count;
  }
  return count;
}

std::string SeeThroughWarning(int seeThrough, int width, int height) {
  const long long others = static_cast<long long>(width) * height - 1;  // the marker aside
  // A 1 by 1 picture leaves no others and returns before the division below. For 64 by 64, others
  // is 4095: 40 pixels give 4000 and no warning, 41 give 4100 and warn.
  if (others <= 0 || seeThrough * 100LL <= others) return {};
  // Tenths of a percent, rounded to nearest by adding half the divisor: 41 of 4095 gives 43047 /
  // 4095 = 10, shown as 1.0 %.
  const long long tenths = (seeThrough * 1000LL + others / 2) / others;
  return Format("%d of %d pixels (%d.%d %%) are at or near pure blue and will be "
                "see-through in the game.",
                {static_cast<long long>(seeThrough), others, tenths / 10, tenths % 10});
}
