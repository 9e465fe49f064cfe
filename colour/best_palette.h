// The best-quality palette: a second colour reduction, made with libimagequant with its
// own dithering, at the slowest setting that fits a build's time (see best_palette.cpp),
// on one thread so that a picture always gives the same bytes.
//
// The picture gets wanted - 1 colours of its own; the last entry is pure blue
// (0, 0, 255) and no pixel uses it, so that a logo's see-through entry is free (see
// decal/logo_colours.h). Where the library finds fewer colours, the entries between
// them and the last are black and unused.
#pragma once

#include "palettes/palette_record.h"

class TDibGraphic;

// Converts image in place to imfPalette8 (wanted 256) or imfPalette4 (wanted 16); any
// other wanted count raises EVazodereError. dither false maps every pixel to its nearest
// colour. The resolution is kept. A failure of the library raises EVazodereError
// naming it; the image is then unchanged.
void ReduceToBestPalette(TDibGraphic& image, int wanted, bool dither);
