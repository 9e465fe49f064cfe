// A standing player drawn beside the logo for scale: 72 world units tall (one logo pixel
// is one world unit), 32 wide, an outline one screen pixel thick.
#pragma once

#include "ingame/look_settings.h"

inline constexpr int kPlayerHeight = 72;
inline constexpr int kPlayerWidth = 32;
inline constexpr LookRgb kPlayerOutlineColour{255, 224, 0};

// True inside the player's shape; x from the left of the player, y up from the feet, in
// world units.
bool InsidePlayer(double x, double y);

// Draws the outline with its feet on screen row `floor` (the row just below the lowest
// pixel drawn) and its left side at screen column `left`, `scale` screen pixels a world
// unit; either may lie off the picture, and only what the picture holds is drawn.
void DrawPlayerOutline(LookPicture& picture, int left, int floor, double scale);
