// A one-colour logo for the game's own menu: the multiplayer options list the pictures of
// "<mod>/logos/" and paint the chosen one in the colour picked there. Such a picture is
// 64 x 64, 8 bits, a grey palette (entry i is i, i, i) whose index is the opacity. The
// logo is fitted inside the square keeping its shape, centred, the rest see-through
// (index 0); each menu pixel is the mean opacity of the logo pixels it covers.
#pragma once

#include <string>
#include <vector>

#include "decal/decal_build.h"
#include "decal/logo_colours.h"

inline constexpr int kMenuLogoSide = 64;
inline constexpr const char* kMenuLogoFileName = "vexilo.bmp";

// The menu picture of a one-colour logo's opacity levels (its indices).
IndexedLogo MenuLogoOf(const IndexedLogo& oneColour);

// Writes the menu picture as "<mod>\logos\vexilo.bmp" beside each mod's WAD the boxes
// choose (the saved-logo folder has no menu), making the folder "logos" when it is
// missing. Returns the DOS paths written.
std::vector<std::string> WriteMenuLogos(const IndexedLogo& oneColour, const std::string& gameDir,
                                        const DecalBoxes& boxes);
