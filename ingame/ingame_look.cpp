#include "ingame/ingame_look.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ingame/light_table.h"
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

// The world unit under the centre of screen pixel `pixel`, counted from the scene's
// logo corner.
int64_t UnitAt(int pixel, double scale) {
  return static_cast<int64_t>(std::floor((pixel + 0.5) / scale));
}

// Each channel value (0..255) in the light level's light, as LitBlend gives it for a
// see-through logo pixel.
std::array<uint8_t, 256> LitChannels(int lightLevel) {
  std::array<uint8_t, 256> lit{};
  const float seeThrough[4] = {0, 0, 0, 0};
  for (int v = 0; v < 256; ++v) {
    const auto value = static_cast<uint8_t>(v);
    lit[static_cast<size_t>(v)] = LitBlend(seeThrough, {value, value, value}, lightLevel).red;
  }
  return lit;
}

// One row of wall, plain and lit, from world units that repeat along the row: each
// unit's colour is worked out once.
struct WallRow {
  std::vector<LookRgb> plain, lit;

  void Fill(const LookSettings& settings, const std::vector<int64_t>& unitX, int64_t unitY,
            const std::array<uint8_t, 256>& litChannels) {
    const size_t n = unitX.size();
    plain.resize(n);
    lit.resize(n);
    for (size_t x = 0; x < n; ++x) {
      if (x > 0 && unitX[x] == unitX[x - 1]) {
        plain[x] = plain[x - 1];
        lit[x] = lit[x - 1];
        continue;
      }
      const LookRgb colour = WallColourAt(settings, unitX[x], unitY);
      plain[x] = colour;
      lit[x] = {litChannels[colour.red], litChannels[colour.green], litChannels[colour.blue]};
    }
  }
};

}  // namespace

double ScreenScale(const LookSettings& settings) {
  if (settings.distance <= 0) return 1.0;
  return kFocalPixels / std::max(settings.distance, static_cast<double>(kMinLookDistance));
}

LookPicture DrawInGameLook(const IndexedLogo& logo, const LookSettings& settings) {
  const double scale = ScreenScale(settings);
  LookTexture texture = LogoTextureOf(logo, TextureGammaTable(settings.gamma, settings.texGamma));
  if (settings.powerOfTwo) texture = PowerOfTwoTexture(texture);
  const MipChain chain = BuildMipChain(std::move(texture));

  // The scene on screen: the logo at its top left, the player to its right, the margin
  // all round.
  const int logoWidth = OnScreen(logo.width, scale), logoHeight = OnScreen(logo.height, scale);
  const int innerWidth = settings.playerOutline
                             ? OnScreen(logo.width + kPlayerGap + kPlayerWidth, scale)
                             : logoWidth;
  const int innerHeight = settings.playerOutline
                              ? OnScreen(std::max(logo.height, kPlayerHeight), scale)
                              : logoHeight;
  const int margin = settings.margin > 0 ? OnScreen(settings.margin, scale) : 0;
  const int64_t sceneWidth = innerWidth + 2LL * margin, sceneHeight = innerHeight + 2LL * margin;

  // The picture: the view's part of the scene, around its centre. Picture pixel (x, y)
  // is scene pixel (x - originX, y - originY) counted from the logo's top left corner.
  LookPicture picture;
  const int viewWidth = std::clamp(settings.viewWidth, 1, kScreenWidth);
  const int viewHeight = std::clamp(settings.viewHeight, 1, kScreenHeight);
  picture.width = static_cast<int>(std::min<int64_t>(sceneWidth, viewWidth));
  picture.height = static_cast<int>(std::min<int64_t>(sceneHeight, viewHeight));
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  const int originX = static_cast<int>(margin - (sceneWidth - picture.width) / 2);
  const int originY = static_cast<int>(margin - (sceneHeight - picture.height) / 2);

  // The logo's columns the picture shows.
  const int firstColumn = std::clamp(-originX, 0, logoWidth);
  const int endColumn = std::clamp(picture.width - originX, 0, logoWidth);
  TrilinearSampler sampler(chain, logoWidth, logoHeight, firstColumn,
                                 endColumn - firstColumn);
  std::vector<float> logoRow(static_cast<size_t>(endColumn - firstColumn) * 4);

  const int lightLevel = LightLevel(settings.light, settings.gamma, settings.lightGamma);
  std::vector<int64_t> unitX(static_cast<size_t>(picture.width));
  for (int x = 0; x < picture.width; ++x) unitX[static_cast<size_t>(x)] = UnitAt(x - originX, scale);
  const std::array<uint8_t, 256> litChannels = LitChannels(lightLevel);
  WallRow wall;
  int64_t wallUnitY = std::numeric_limits<int64_t>::min();

  for (int y = 0; y < picture.height; ++y) {
    const int64_t unitY = UnitAt(y - originY, scale);
    if (unitY != wallUnitY) {
      wall.Fill(settings, unitX, unitY, litChannels);
      wallUnitY = unitY;
    }
    uint8_t* out = &picture.rgb[static_cast<size_t>(y) * picture.width * 3];
    const auto put = [&out](LookRgb colour) {
      out[0] = colour.red;
      out[1] = colour.green;
      out[2] = colour.blue;
      out += 3;
    };
    const int logoY = y - originY;
    if (logoY < 0 || logoY >= logoHeight || firstColumn == endColumn) {
      for (int x = 0; x < picture.width; ++x) put(wall.lit[static_cast<size_t>(x)]);
      continue;
    }
    sampler.Row(logoY, logoRow.data());
    const int logoLeft = originX + firstColumn, logoEnd = originX + endColumn;
    for (int x = 0; x < logoLeft; ++x) put(wall.lit[static_cast<size_t>(x)]);
    const float* over = logoRow.data();
    for (int x = logoLeft; x < logoEnd; ++x, over += 4)
      put(LitBlend(over, wall.plain[static_cast<size_t>(x)], lightLevel));
    for (int x = logoEnd; x < picture.width; ++x) put(wall.lit[static_cast<size_t>(x)]);
  }
  if (settings.playerOutline)
    DrawPlayerOutline(picture, originX + OnScreen(logo.width + kPlayerGap, scale),
                      originY + innerHeight, scale);
  return picture;
}
