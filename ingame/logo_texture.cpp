/*
 * Turns an indexed logo into the four-channel texture the in-game look draws. Entry 255 of the
 * palette picks one of two paths: a colour logo gets its gamma-corrected colours and then a second
 * pass that fills the see-through texels, while a one-colour logo gets a single tint with the
 * pixel indices as opacity. The second pass reads colours the first one stored, so it has to run
 * after it.
 */
#include "ingame/logo_texture.h"

namespace {

struct Colour {
  int red = 0, green = 0, blue = 0;
};

Colour PaletteColour(const PaletteRecord& palette, int index, const GammaTable& gamma) {
  // A short palette may hold fewer entries than an index asks for; such an index comes out black
  // instead of reading past the palette's count.
  if (index >= PaletteEntryCount(palette)) return {};
  const PALETTEENTRY& entry = palette.palPalEntry[index];
  return {gamma[entry.peRed], gamma[entry.peGreen], gamma[entry.peBlue]};
}

void Put(LookTexture& texture, size_t texel, Colour colour, int opacity) {
  uint8_t* out = &texture.rgba[texel * 4];
  out[0] = static_cast<uint8_t>(colour.red);
  out[1] = static_cast<uint8_t>(colour.green);
  out[2] = static_cast<uint8_t>(colour.blue);
  out[3] = static_cast<uint8_t>(opacity);
}

// The see-through texels take the average of their opaque neighbours' colours, truncated
// as the engine's is.
void FillSeeThroughFromNeighbours(const IndexedLogo& logo, LookTexture& texture) {
  const int w = logo.width, h = logo.height;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t texel = static_cast<size_t>(y) * w + x;
      if (logo.indices[texel] != kSeeThroughIndex) continue;
      Colour sum;
      int count = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const size_t near = static_cast<size_t>(ny) * w + nx;
          // Judged by the logo's indices, not by stored colours, so a see-through texel filled
          // earlier in this scan never feeds the next one.
          if (logo.indices[near] == kSeeThroughIndex) continue;
          const uint8_t* c = &texture.rgba[near * 4];
          // These values have already been through the gamma table, so it must not be applied
          // again. Reds of 200, 100 and 101 sum to 401 and give 133.
          sum.red += c[0];
          sum.green += c[1];
          sum.blue += c[2];
          ++count;
        }
      }
      if (count == 0) continue;
      Put(texture, texel,
          {sum.red / count, sum.green / count, sum.blue / count},
          0);
    }
  }
}

}  // namespace

bool IsColourLogo(const PaletteRecord& palette) {
  if (PaletteEntryCount(palette) < 256) return false;
  const PALETTEENTRY& entry = palette.palPalEntry[kSeeThroughIndex];
  return entry.peRed == 0 && entry.peGreen == 0 && entry.peBlue == 255;
}

LookTexture LogoTextureOf(const IndexedLogo& logo, const GammaTable& gamma) {
  LookTexture texture{logo.width, logo.height,
                      std::vector<uint8_t>(static_cast<size_t>(logo.width) * logo.height * 4)};
  const size_t texels = static_cast<size_t>(logo.width) * logo.height;
  if (IsColourLogo(logo.palette)) {
    std::array<Colour, 256> drawn;
    for (int i = 0; i < 256; ++i) drawn[i] = PaletteColour(logo.palette, i, gamma);
    for (size_t texel = 0; texel < texels; ++texel) {
      const int index = logo.indices[texel];
      if (index == kSeeThroughIndex)
        Put(texture, texel, {}, 0);
      else
        Put(texture, texel, drawn[index], 255);
    }
    FillSeeThroughFromNeighbours(logo, texture);
  } else {
    const Colour tint = PaletteColour(logo.palette, kSeeThroughIndex, gamma);
    for (size_t texel = 0; texel < texels; ++texel) Put(texture, texel, tint, logo.indices[texel]);
  }
  return texture;
}
