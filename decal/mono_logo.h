// One-colour logos: the game draws every pixel in palette entry 255's colour, with the
// pixel's index as its opacity (0 see-through .. 255 opaque), whenever entry 255 is not
// pure blue. The picture's brightness becomes the opacity, or its own opacity when it
// is a 32-bit picture with one (TAlphaFormat::afDefined); entries 0 to 254 are a grey
// ramp (entry i is i, i, i), as the game's own grey logos are.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "decal/logo_colours.h"
#include "decal/logo_kind.h"

class TBitmap;

// "colour" or "mono", in any letter case; nothing for another word.
std::optional<LogoKind> LogoKindNamed(std::string_view name);

struct LogoTint {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const LogoTint&) const = default;
};

// The colours the game's own menu offers for one-colour logos.
struct NamedTint {
  const char* name;
  LogoTint tint;
};
inline constexpr std::array<NamedTint, 9> kMenuTints = {{
    {"Orange", {255, 120, 24}},
    {"Yellow", {225, 180, 24}},
    {"Blue", {0, 60, 255}},
    {"Light blue", {0, 167, 255}},
    {"Green", {0, 167, 0}},
    {"Red", {255, 43, 0}},
    {"Brown", {123, 73, 0}},
    {"Light grey", {100, 100, 100}},
    {"Dark grey", {36, 36, 36}},
}};

// Pure blue at entry 255 would make the logo a colour logo; the nearest tint that does not.
inline constexpr LogoTint kPureBlueTint{0, 0, 255};
inline constexpr LogoTint kNearPureBlueTint{0, 0, 254};
inline constexpr const char* SPureBlueTintMoved =
    "A one-colour logo cannot be pure blue (0 0 255): the game would take it for a colour "
    "logo. It is drawn in 0 0 254 instead.";

// The tint as stored: pure blue moves to kNearPureBlueTint.
LogoTint StoredTint(LogoTint tint);

// The opacity of a colour: its brightness, 0.299 red + 0.587 green + 0.114 blue, rounded.
uint8_t BrightnessLevel(uint8_t red, uint8_t green, uint8_t blue);

// The one-colour logo of a picture (not empty), entry 255 StoredTint(tint).
IndexedLogo OneColourLogoOf(const TBitmap& picture, LogoTint tint);

// How a one-colour logo looks over any background, as a 32-bit picture with alpha
// (afDefined): every pixel entry 255's colour, its index the opacity.
void OneColourLookOf(const IndexedLogo& logo, TBitmap& look);
