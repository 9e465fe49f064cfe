// What the in-game look is drawn from and into: the view settings and a plain RGB picture.
// The defaults show the logo one picture pixel per screen pixel in full light on a flat
// mid-grey wall, so that every pixel can be checked against the texture gamma formula.
// The gamma settings are the engine's (gamma, texgamma, lightgamma) with its defaults.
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

inline constexpr double kDefaultGamma = 2.5;       // the player's brightness setting
inline constexpr double kDefaultTexGamma = 2.0;    // the textures' own gamma
inline constexpr double kDefaultLightGamma = 2.5;  // the light maps' own gamma
inline constexpr LookRgb kDefaultWall{128, 128, 128};

// The engine holds gamma, texgamma and lightgamma within this range; the window and
// vexilo-make refuse values outside it.
inline constexpr double kMinLookGamma = 1.8, kMaxLookGamma = 3.0;
inline constexpr const char* SLookGammaRange = "a number from 1.8 to 3.0, the game's range";
// Counter-Strike fixes the textures' and the light maps' gamma whatever the player sets.
inline constexpr double kCounterStrikeTexGamma = 2.0, kCounterStrikeLightGamma = 2.5;

// The screen the look is drawn for: a 90-degree view across 1280 pixels.
inline constexpr int kScreenWidth = 1280, kScreenHeight = 960;

// What the window's controls and vexilo-make accept.
inline constexpr int kMaxLookDistance = 8192;  // world units, the width of a large map
inline constexpr int kMinLookDistance = 16;    // the nearest a player's eye gets to a wall
inline constexpr int kMaxLookMargin = 1024;    // world units

struct LookSettings {
  double light = 1.0;     // the wall's light, 0 (dark) to 1 (full)
  // World units from the eye; 0 = one logo pixel per screen pixel. Nearer than the
  // focal distance (ingame_look.h) magnifies the logo, farther shrinks it.
  double distance = 0.0;
  double gamma = kDefaultGamma;  // each gamma kMinLookGamma..kMaxLookGamma
  double texGamma = kDefaultTexGamma;
  double lightGamma = kDefaultLightGamma;
  bool powerOfTwo = false;  // hardware without textures of any size
  LookRgb wall = kDefaultWall;
  WallPattern wallPattern = WallPattern::Flat;
  bool playerOutline = false;  // a standing player beside the logo, for scale
  int margin = 0;  // world units of wall shown around the logo (and the player)
  // The most pixels shown, around the screen's centre: the whole screen, or a window's
  // smaller view of it (each at least 1, at most the screen's).
  int viewWidth = kScreenWidth, viewHeight = kScreenHeight;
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
