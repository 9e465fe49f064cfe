/*
 * Renders the logo on its wall at viewing distance. The palette indices become a gamma-corrected
 * texture, optionally with power-of-two sides, whose mipmaps are sampled at the logo's screen
 * size; each pixel is then blended over the wall colour at its world position and lit. The player
 * outline is drawn on the finished picture, and the margin is wrapped around the result last, so
 * it surrounds both.
 */
#include "ingame/ingame_look.h"

#include <algorithm>
#include <cmath>

#include "ingame/logo_texture.h"
#include "ingame/mipmaps.h"
#include "ingame/player_outline.h"
#include "ingame/power_of_two.h"
#include "ingame/wall.h"

namespace {

// The floor of 1 keeps distant things from vanishing: at distance 8192 the scale is 0.078125, so 4
// units give 0.3125, which rounds to 0 and is raised to 1.
int OnScreen(int worldUnits, double scale) {
  return std::max(1, static_cast<int>(std::lround(worldUnits * scale)));
}

}  // namespace

double ScreenScale(const LookSettings& settings) {
  // Distance 1280 gives 0.5. The comparison also keeps distance 0 out of the division.
  return settings.distance > kFocalPixels ? kFocalPixels / settings.distance : 1.0;
}

namespace {

// The picture inside `margin` screen pixels of lit wall on every side.
LookPicture WithWallAround(const LookPicture& inner, int margin, const LookSettings& settings,
                           double scale) {
  LookPicture picture;
  picture.width = inner.width + 2 * margin;
  picture.height = inner.height + 2 * margin;
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  const float seeThrough[4] = {0, 0, 0, 0};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Counted from the inner picture's corner, so negative in the left and top margin; the wall
      // pattern thus continues unbroken from the wall already drawn inside.
      const int ix = x - margin, iy = y - margin;
      if (ix >= 0 && iy >= 0 && ix < inner.width && iy < inner.height) {
        picture.Set(x, y, inner.At(ix, iy));
        continue;
      }
      const LookRgb wall = WallColourAt(settings, (ix + 0.5) / scale, (iy + 0.5) / scale);
      picture.Set(x, y, LitBlend(seeThrough, wall, settings.light));
    }
  }
  return picture;
}

}  // namespace

LookPicture DrawInGameLook(const IndexedLogo& logo, const LookSettings& settings) {
  const double scale = ScreenScale(settings);
  LookTexture texture = LogoTextureOf(logo, TextureGammaTable(settings.gamma, settings.texGamma));
  if (settings.powerOfTwo) texture = PowerOfTwoTexture(texture);
  // Taken from the logo, not the texture, so power-of-two sides change the filtering but not the
  // size on screen.
  const int logoWidth = OnScreen(logo.width, scale), logoHeight = OnScreen(logo.height, scale);
  const std::vector<float> drawn =
      SampleTrilinear(BuildMipChain(std::move(texture)), logoWidth, logoHeight);

  LookPicture picture;
  picture.width = settings.playerOutline
                      ? OnScreen(logo.width + kPlayerGap + kPlayerWidth, scale)
                      : logoWidth;
  picture.height = settings.playerOutline
                       ? OnScreen(std::max(logo.height, kPlayerHeight), scale)
                       : logoHeight;
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  const float seeThrough[4] = {0, 0, 0, 0};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const float* over = x < logoWidth && y < logoHeight
                              ? &drawn[(static_cast<size_t>(y) * logoWidth + x) * 4]
                              : seeThrough;
      // The wall is sampled at the pixel's centre in world units: at scale 0.5, x = 3 reads 3.5 /
      // 0.5 = 7.
      const LookRgb wall = WallColourAt(settings, (x + 0.5) / scale, (y + 0.5) / scale);
      picture.Set(x, y, LitBlend(over, wall, settings.light));
    }
  }
  if (settings.playerOutline)
    DrawPlayerOutline(picture, OnScreen(logo.width + kPlayerGap, scale), scale);
  // The test is needed because OnScreen never returns 0: a margin of 0 would become one pixel.
  if (settings.margin > 0)
    return WithWallAround(picture, OnScreen(settings.margin, scale), settings, scale);
  return picture;
}
