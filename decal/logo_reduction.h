// The colour reduction of the build, with or without see-through pixels of the
// picture's own (see_through_mask.h).
#pragma once

#include <exception>

#include "decal/logo_colours.h"
#include "decal/see_through_mask.h"

class TBitmap;
class TDibGraphic;

// Reduces picture to 256 colours in place, with the quantizer or the best palette.
// With a mask, only the opaque pixels choose the palette: the quantizer picks 255
// colours from them and leaves entry 255 free, so no opaque pixel lands on the
// see-through entry. Any failure is handed back, so that the caller can still save and
// mark the picture before it reports it.
std::exception_ptr ReduceToPalette(TDibGraphic& picture, LogoColours colours,
                                   const SeeThroughMask& mask);

// The Reduced and Best ways for a picture with its own see-through pixels, in place:
// the mask's pixels and the marker take entry 255, which becomes pure blue; every
// other pixel keeps its index. An entry other than 255 that is pure blue moves to
// (0, 0, 254), since every pure blue entry is see-through in the game. Returns the
// number of see-through pixels, the marker not counted.
int KeepMaskedColours(IndexedLogo& logo, const SeeThroughMask& mask);

// The Classic way's last step on an 8-bit or 24-bit bitmap: made 24-bit, the marker and
// the mask's pixels painted pure blue, converted to the halftone palette.
void MakeClassicLogo(TBitmap& bitmap, const SeeThroughMask& mask);
