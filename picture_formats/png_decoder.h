// PNG files, decoded with libpng straight into the rows of a 32-bit bitmap.
#pragma once

#include <cstdint>
#include <span>

#include "platform/graphics.h"

// Every colour type and depth: 16-bit samples are cut to 8, palettes, grey and tRNS
// expanded; interlaced files too. afDefined for an alpha channel or a tRNS chunk.
// A damaged, truncated or oversized file raises EInvalidGraphic "PNG image is not
// valid: <reason>"; bitmap is then left in no particular state.
void DecodePng(std::span<const uint8_t> bytes, TBitmap& bitmap);
