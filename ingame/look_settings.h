// What the in-game look is drawn from and into: the view settings and a plain RGB picture.
// The defaults show the logo one picture pixel per screen pixel in full light on a flat
// mid-grey wall, so that every pixel can be checked against the texture gamma formula.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct LookRgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const LookRgb&) const = default;
};

// The wall behind the logo: one flat colour, or our own block wall tinted by it.
enum class WallPattern { Flat, Blocks };

inline constexpr double kDefaultGamma = 2.5;     // the player's brightness setting
inline constexpr double kDefaultTexGamma = 2.0;  // the textures' own gamma
inline constexpr LookRgb kDefaultWall{128, 128, 128};

// What the window's controls and vexilo-make accept.
inline constexpr int kMaxLookDistance = 8192;  // world units, the width of a large map
inline constexpr int kMaxLookMargin = 1024;    // world units
inline constexpr double kMinLookGamma = 0.5, kMaxLookGamma = 5.0;

struct LookSettings {
  double light = 1.0;     // the wall's light, 0 (dark) to 1 (full)
  double distance = 0.0;  // world units from the eye; 0 = one logo pixel per screen pixel
  double gamma = kDefaultGamma;
  double texGamma = kDefaultTexGamma;
  bool powerOfTwo = false;  // hardware without textures of any size
  LookRgb wall = kDefaultWall;
  WallPattern wallPattern = WallPattern::Flat;
  bool playerOutline = false;  // a standing player beside the logo, for scale
  int margin = 0;  // world units of wall shown around the logo (and the player)
  bool operator==(const LookSettings&) const = default;
};

// Rows from the top, three bytes (red, green, blue) a pixel.
struct LookPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3

  LookRgb At(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
  void Set(int x, int y, LookRgb colour) {
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    rgb[at] = colour.red;
    rgb[at + 1] = colour.green;
    rgb[at + 2] = colour.blue;
  }
};
