// Reading a PNG file back for the tests, through libpng's simplified reader: every pixel
// as 8-bit red, green, blue, rows from the top.
#pragma once

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct TestPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

inline TestPng ReadTestPng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    throw std::runtime_error(std::string("bad PNG: ") + image.message);
  image.format = PNG_FORMAT_RGB;
  TestPng png;
  png.width = static_cast<int>(image.width);
  png.height = static_cast<int>(image.height);
  png.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr))
    throw std::runtime_error(std::string("bad PNG: ") + image.message);
  return png;
}
