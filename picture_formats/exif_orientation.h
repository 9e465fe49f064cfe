// The orientation a camera records in a JPEG's Exif block (APP1), and turning a
// decoded picture upright by it: phones store every photo as the sensor saw it and
// say how to turn it.
#pragma once

#include <cstdint>
#include <span>

#include "platform/graphics.h"

// The Exif orientation, 1..8, of an APP1 payload starting with "Exif\0\0"; 1 (as
// stored) when the payload is no Exif block, has no orientation or a damaged one.
int ExifOrientation(std::span<const uint8_t> app1);

// Whether the orientation swaps width and height (5 to 8: a quarter turn).
inline bool OrientationTurnsQuarter(int orientation) { return orientation >= 5 && orientation <= 8; }

// Turns and mirrors the picture as the orientation says (1: nothing). The bitmap
// keeps its pixel and alpha format.
void ApplyOrientation(TBitmap& bitmap, int orientation);
