// The dithering pass of the image format transform: Floyd-Steinberg error diffusion.
//
// Rows go from the top row down, each from left to right (no serpentine order). Every
// pixel is written into dest with SetPixel semantics (an indexed dest stores the index
// of the nearest palette colour, lowest index on a tie); the difference between the
// wanted and the stored colour, per channel, is spread as
//     7/16 to the right, 3/16 below left, 5/16 below, 1/16 below right,
// each share truncated toward zero by itself. The wanted colour of a pixel is its
// source colour plus the error it received, clamped to 0..255 (the pixel to the right
// is clamped as soon as it receives its share; the sums for the next row are clamped
// only once the pixel's own colour is added). The first and last pixel of a row
// receive error but pass none on, so pictures 1 or 2 pixels wide are simply mapped to
// their nearest colours.
#pragma once

#include <functional>

class TDibGraphic;

// Called before each row y (from 0).
using DitherRowEvent = std::function<void(int y)>;

// Dithers source into dest, which must already hold a picture of source's width and
// height (EVazodereError otherwise); dest's format and palette decide the colours.
void DitherImage(const TDibGraphic& source, TDibGraphic& dest, const DitherRowEvent& beforeRow);
