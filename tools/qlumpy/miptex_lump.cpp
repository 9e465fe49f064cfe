/*
 * Cuts a rectangle out of an indexed picture and packs it, with its smaller mip levels and
 * palette, into the bytes of one lump. Both builders start with CutLump, which does the checking,
 * and end with AssembleLump, which lays out the bytes; they differ in how the smaller levels are
 * made. BuildMiptexLump averages colours and looks up the nearest palette entry, while
 * BuildOneColourLump averages the indices themselves. Each smaller level is computed from level 0,
 * not from the level before it, so rounding errors do not add up.
 */
#include "tools/qlumpy/miptex_lump.h"

#include <cstring>

#include "platform/dospath.h"
#include "platform/little_endian.h"
#include "platform/sysutils.h"

namespace {

// Compares squared RGB distances over entries 0 to lastIndex; on a tie the lowest index wins,
// because only a strictly smaller distance replaces the best. The caller lowers lastIndex to keep
// the key index out of the search.
uint8_t NearestIndex(int red, int green, int blue, const std::array<RgbColor, 256>& palette,
                     int lastIndex) {
  int best = 0;
  // -1 marks that nothing has been compared yet, so entry 0 is taken whatever its distance.
  int bestDistance = -1;
  for (int i = 0; i <= lastIndex; ++i) {
    const RgbColor& c = palette[static_cast<size_t>(i)];
    const int dr = c.red - red, dg = c.green - green, db = c.blue - blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
      if (distance == 0) break;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace

std::vector<uint8_t> ReduceMipLevel(const std::vector<uint8_t>& full, int width, int height,
                                    int level, const std::array<RgbColor, 256>& palette,
                                    bool masked) {
  // Level 2 gives scale 4: a 64 x 32 picture becomes 16 x 8, each pixel standing for a block of
  // 16. Sides that scale does not divide would lose their last columns or rows; CutLump admits
  // only multiples of 16.
  const int scale = 1 << level;
  const int outWidth = width / scale, outHeight = height / scale;
  const int blockPixels = scale * scale;
  std::vector<uint8_t> out(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight));
  for (int oy = 0; oy < outHeight; ++oy) {
    for (int ox = 0; ox < outWidth; ++ox) {
      int red = 0, green = 0, blue = 0, counted = 0;
      for (int y = oy * scale; y < (oy + 1) * scale; ++y) {
        const uint8_t* row = full.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = ox * scale; x < (ox + 1) * scale; ++x) {
          // See-through pixels are left out of the sums, or their key blue would tint the edges of
          // the decal.
          if (masked && row[x] == kMaskIndex) continue;
          const RgbColor& c = palette[row[x]];
          red += c.red;
          green += c.green;
          blue += c.blue;
          ++counted;
        }
      }
      uint8_t& pixel = out[static_cast<size_t>(oy) * static_cast<size_t>(outWidth) + static_cast<size_t>(ox)];
      // A block becomes see-through only when more than half of it is: of 4 pixels, 3 see-through
      // give the key, 2 give the mean of the other two. This also catches a block with counted 0,
      // which would otherwise divide by zero below.
      if (masked && (blockPixels - counted) * 2 > blockPixels) {
        pixel = kMaskIndex;
        continue;
      }
      // Adding half rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4 = 3, not 2.
      const int half = counted / 2;
      // A masked picture searches only up to 254, so an opaque block never turns see-through,
      // however blue its mean is.
      pixel = NearestIndex((red + half) / counted, (green + half) / counted, (blue + half) / counted,
                           palette, masked ? kMaskIndex - 1 : 255);
    }
  }
  return out;
}

namespace {

// The rectangle's pixels (level 0), after checking the name and the rectangle.
struct CutPicture {
  // Both sides have passed MiptexSideValid, and level0 holds width * height indices, row after row
  // without gaps.
  int width = 0, height = 0;
  std::vector<uint8_t> level0;
};

CutPicture CutLump(const IndexedPicture& picture, const std::string& name, const LumpRect& rect) {
  // A name shorter than the field leaves at least one zero byte after it, and keeps the copy in
  // AssembleLump inside the field.
  if (name.empty() || name.size() >= kMiptexNameSize)
    throw Exception("The lump name \"" + name + "\" must have 1 to 15 characters");
  for (int field : {rect.x, rect.y, rect.width, rect.height})
    if (field < -1) throw Exception("The lump's position and size must be -1 or above");
  // -1 means 0 for a position and the rest of the picture for a size: x 16 with width -1 in a
  // 64-wide picture gives 48. An x beyond the picture gives a negative width, which the next check
  // refuses.
  const int x = rect.x < 0 ? 0 : rect.x;
  const int y = rect.y < 0 ? 0 : rect.y;
  const int width = rect.width < 0 ? picture.width - x : rect.width;
  const int height = rect.height < 0 ? picture.height - y : rect.height;
  // The sums are made in 64 bits, since a position and a size taken from the script could overflow
  // an int together.
  if (static_cast<int64_t>(x) + width > picture.width ||
      static_cast<int64_t>(y) + height > picture.height || width <= 0 || height <= 0)
    throw Exception("The lump " + IntToStr(x) + "," + IntToStr(y) + " " + IntToStr(width) + " x " +
                    IntToStr(height) + " is larger than the picture (" + IntToStr(picture.width) +
                    " x " + IntToStr(picture.height) + ")");
  if (!MiptexSideValid(width) || !MiptexSideValid(height))
    throw Exception("The lump size " + IntToStr(width) + " x " + IntToStr(height) +
                    " is not a multiple of 16 from 16 to 256");

  CutPicture cut{width, height,
                 std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height))};
  // Rows are copied one at a time because the source steps by the picture's width and the cut by
  // its own.
  for (int row = 0; row < height; ++row)
    std::memcpy(cut.level0.data() + static_cast<size_t>(row) * static_cast<size_t>(width),
                picture.pixels.data() + static_cast<size_t>(y + row) * static_cast<size_t>(picture.width) +
                    static_cast<size_t>(x),
                static_cast<size_t>(width));
  return cut;
}

// The lump's bytes: header, the four levels (level 0 first), the palette, padding.
std::vector<uint8_t> AssembleLump(const std::string& name, const CutPicture& cut,
                                  const std::array<std::vector<uint8_t>, kMipLevels>& levels,
                                  const std::array<RgbColor, 256>& palette) {
  // The bytes start as zero, so the rest of the name field after the copied name is zero.
  std::vector<uint8_t> lump(wad3::kMiptexHeaderBytes);
  const std::string upper = UpperCase(name);
  std::memcpy(lump.data(), upper.data(), upper.size());
  le::Write32(lump.data() + wad3::kMiptexWidthAt, static_cast<uint32_t>(cut.width));
  le::Write32(lump.data() + wad3::kMiptexHeightAt, static_cast<uint32_t>(cut.height));
  for (int level = 0; level < kMipLevels; ++level) {
    // The offset is the lump's size just before the level is appended, so it counts from the
    // lump's start. For 64 x 64, levels 1 and 2 begin 4096 and 5120 bytes after level 0.
    le::Write32(lump.data() + wad3::kMiptexMipOffsetsAt + 4 * static_cast<size_t>(level),
                static_cast<uint32_t>(lump.size()));
    const std::vector<uint8_t>& pixels = levels[static_cast<size_t>(level)];
    lump.insert(lump.end(), pixels.begin(), pixels.end());
  }
  // The entry count goes before the colours, which are written red first, unlike in the BMP.
  le::Append16(lump, static_cast<uint16_t>(wad3::kPaletteEntries));
  for (const RgbColor& c : palette) {
    lump.push_back(c.red);
    lump.push_back(c.green);
    lump.push_back(c.blue);
  }
  while (lump.size() % 4 != 0) lump.push_back(0);
  return lump;
}

// Level `level` of a one-colour logo: the truncated mean of each block's indices.
std::vector<uint8_t> OpacityMipLevel(const CutPicture& cut, int level) {
  const int scale = 1 << level;
  const int outWidth = cut.width / scale, outHeight = cut.height / scale;
  std::vector<uint8_t> out(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight));
  for (int oy = 0; oy < outHeight; ++oy) {
    for (int ox = 0; ox < outWidth; ++ox) {
      // The indices are opacities here, so their mean is itself a valid index and needs no palette
      // search: 255, 255, 255 and 0 give 765 / 4 = 191.
      int sum = 0;
      for (int y = oy * scale; y < (oy + 1) * scale; ++y)
        for (int x = ox * scale; x < (ox + 1) * scale; ++x)
          sum += cut.level0[static_cast<size_t>(y) * static_cast<size_t>(cut.width) + static_cast<size_t>(x)];
      out[static_cast<size_t>(oy) * static_cast<size_t>(outWidth) + static_cast<size_t>(ox)] =
          static_cast<uint8_t>(sum / (scale * scale));
    }
  }
  return out;
}

}  // namespace

// masked must be true only for a picture whose key is at index 255, as ApplyDecalMask leaves it.
// Level 0 keeps the picture's indices unchanged; only the smaller levels go through the colour
// search.
std::vector<uint8_t> BuildMiptexLump(const IndexedPicture& picture, const std::string& name,
                                     const LumpRect& rect, bool masked) {
  CutPicture cut = CutLump(picture, name, rect);
  std::array<std::vector<uint8_t>, kMipLevels> levels;
  for (int level = 1; level < kMipLevels; ++level)
    levels[static_cast<size_t>(level)] =
        ReduceMipLevel(cut.level0, cut.width, cut.height, level, picture.palette, masked);
  levels[0] = cut.level0;
  return AssembleLump(name, cut, levels, picture.palette);
}

std::vector<uint8_t> BuildOneColourLump(const IndexedPicture& picture, const std::string& name,
                                        const LumpRect& rect) {
  const CutPicture cut = CutLump(picture, name, rect);
  std::array<std::vector<uint8_t>, kMipLevels> levels;
  levels[0] = cut.level0;
  for (int level = 1; level < kMipLevels; ++level)
    levels[static_cast<size_t>(level)] = OpacityMipLevel(cut, level);
  std::array<RgbColor, 256> palette{};  // black
  // Index 255 serves here as the place of the logo's colour, not as a see-through key; the other
  // entries stay black whatever the picture held.
  palette[kMaskIndex] = picture.palette[kMaskIndex];
  return AssembleLump(name, cut, levels, palette);
}
