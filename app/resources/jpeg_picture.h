// Decoding a JPEG picture held in memory (the splash picture is stored in the program).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TBitmap;

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes, rows top-down, red first
};

// Decodes with the JPEG library's decompressor; raises Exception with the library's
// message for data that is not a readable JPEG picture.
RgbPicture DecodeJpeg(const uint8_t* data, size_t size);

// Gives bitmap the picture's size and pixels, 24 bits per pixel.
void CopyToBitmap(const RgbPicture& picture, TBitmap& bitmap);

// The splash picture, 512 x 289, built into the program.
const std::vector<uint8_t>& SplashJpegBytes();
