#include "ingame/ingame_look.h"

#include <algorithm>
#include <cmath>

#include "ingame/logo_texture.h"
#include "ingame/mipmaps.h"
#include "ingame/player_outline.h"
#include "ingame/power_of_two.h"
#include "ingame/wall.h"

namespace {

int OnScreen(int worldUnits, double scale) {
  return std::max(1, static_cast<int>(std::lround(worldUnits * scale)));
}

}  // namespace

double ScreenScale(const LookSettings& settings) {
  return settings.distance > kFocalPixels ? kFocalPixels / settings.distance : 1.0;
}

LookPicture DrawInGameLook(const IndexedLogo& logo, const LookSettings& settings) {
  const double scale = ScreenScale(settings);
  LookTexture texture = LogoTextureOf(logo, TextureGammaTable(settings.gamma, settings.texGamma));
  if (settings.powerOfTwo) texture = PowerOfTwoTexture(texture);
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
      const LookRgb wall = WallColourAt(settings, (x + 0.5) / scale, (y + 0.5) / scale);
      picture.Set(x, y, LitBlend(over, wall, settings.light));
    }
  }
  if (settings.playerOutline)
    DrawPlayerOutline(picture, OnScreen(logo.width + kPlayerGap, scale), scale);
  return picture;
}
