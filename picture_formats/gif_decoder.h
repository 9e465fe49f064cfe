// GIF files, decoded with giflib: the first frame, composited on the logical screen.
#pragma once

#include <cstdint>
#include <span>

#include "platform/graphics.h"

// The picture has the logical screen's size (the first frame's extent when the screen
// declares none); the frame is clipped to it. When the frame has a transparent index
// or leaves part of the screen uncovered, those pixels are see-through (white, alpha
// 0) and the picture afDefined; otherwise it is opaque. A damaged or truncated file
// raises EInvalidGraphic "GIF image is not valid: <reason>"; bitmap is then left in
// no particular state.
void DecodeGif(std::span<const uint8_t> bytes, TBitmap& bitmap);
