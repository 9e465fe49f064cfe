// The logo a WAD holds once our qlumpy has made it from an 8-bit picture named "{...":
// qlumpy's masked-decal rule (tools/qlumpy/indexed_picture.h, ApplyDecalMask) moves every
// pure blue entry to index 255, so a Classic logo, whose halftone palette has its blue
// elsewhere, is a colour logo in the game; a palette without pure blue stays as given,
// a one-colour logo.
#pragma once

#include "decal/logo_colours.h"

IndexedLogo WadLogoOf(const IndexedLogo& stored);
