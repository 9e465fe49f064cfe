// WebP files, decoded with libwebp straight into the rows of a 32-bit bitmap.
#pragma once

#include <cstdint>
#include <span>

#include "platform/graphics.h"

// Still pictures, lossy or lossless, afDefined when the file has alpha. Of an animated
// file the first frame as it is shown (composited on the canvas; afDefined when any of
// it is see-through). A damaged or truncated file raises EInvalidGraphic "WebP image is
// not valid: <reason>"; bitmap is then left in no particular state.
void DecodeWebp(std::span<const uint8_t> bytes, TBitmap& bitmap);
