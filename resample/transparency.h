// Transparency given to a picture at load time: a key colour made see-through, and an
// alpha channel that says nothing dropped.
#pragma once

#include <cstdint>

class TBitmap;

// Pixels of colour key (red, green, blue) become fully see-through: picture becomes a
// 32-bit picture with alpha (afDefined) when it was not one. Returns how many matched.
int MakeKeyColourSeeThrough(TBitmap& picture, uint8_t red, uint8_t green, uint8_t blue);

// A picture with alpha whose every pixel is fully opaque is an opaque picture: its
// alpha format becomes afIgnored, so it takes the opaque paths (faster, same result).
void DropOpaqueAlpha(TBitmap& picture);
