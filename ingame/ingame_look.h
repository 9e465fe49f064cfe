// The logo as the game draws it on a wall: texture gamma, the colour or one-colour rule,
// power-of-two sides when asked, mipmaps and trilinear filtering at the viewing distance
// (bilinear magnification nearer than one logo pixel a screen pixel), blended over the
// wall and lit with it through the light table, and a standing player beside it when
// asked. The window shows this picture and `vexilo-make preview` writes it, so both agree.
//
// Screen scale: one world unit (one logo pixel) is kFocalPixels / distance screen pixels:
// distance 0 draws the logo at its own size, as does kFocalPixels; nearer magnifies (at
// most from kMinLookDistance), farther shrinks. With the player outline the scene widens
// to the right of the logo and is at least a player tall; otherwise it has the logo's
// size on screen. A margin adds that many world units of wall on every side; the wall's
// pattern stays where it was. The picture is the scene, or its centre part as large as
// the view (at most the screen, kScreenWidth x kScreenHeight) when the scene is larger.
#pragma once

#include "decal/logo_colours.h"
#include "ingame/look_settings.h"

// A 90-degree view across the screen (kScreenWidth pixels).
inline constexpr double kFocalPixels = kScreenWidth / 2.0;
inline constexpr int kPlayerGap = 16;  // world units between the logo and the player

// Screen pixels a world unit at the settings' distance.
double ScreenScale(const LookSettings& settings);

// The logo must have at least one pixel; each gamma above zero (the callers keep them to
// the game's range), light 0..1, distance 0 or from kMinLookDistance and margin
// 0..kMaxLookMargin (the callers check what the player typed).
LookPicture DrawInGameLook(const IndexedLogo& logo, const LookSettings& settings);
