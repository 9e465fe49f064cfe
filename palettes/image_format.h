// ImageFormat: the six pixel formats of the raster image (TDibGraphic).
//
// It lives here, below the image library, because the default palettes are reached by
// format. The helpers that describe a format (bits per pixel, description text, ...)
// are in imaging/image_formats.h.
#pragma once

#include <cstdint>

enum class ImageFormat : uint8_t {
  imfBilevel = 0,   // "Black and white", 1 bit, palette index 0 or 1
  imfGray4 = 1,     // "16 shades of gray", 4 bits, palette index 0 to 15
  imfGray8 = 2,     // "256 shades of gray", 8 bits, palette index 0 to 255
  imfPalette4 = 3,  // "16 color", 4 bits, palette index 0 to 15
  imfPalette8 = 4,  // "256 color", 8 bits, palette index 0 to 255
  imfRgb24 = 5,     // "True color", 24 bits: blue, green, red bytes; no palette
};

inline constexpr int kImageFormatCount = 6;

// True for the five formats whose pixels are palette indices.
constexpr bool IsIndexedFormat(ImageFormat format) {
  return static_cast<uint8_t>(format) < static_cast<uint8_t>(ImageFormat::imfRgb24);
}
