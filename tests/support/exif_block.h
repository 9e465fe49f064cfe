// An Exif block (a JPEG's APP1 payload) with one directory entry, for the tests and the
// Exif reader's fuzz seeds.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// tag, type, value (a 16-bit value first in its field), in either byte order.
inline std::vector<uint8_t> ExifBlock(bool bigEndian, uint16_t tag, uint16_t type, uint16_t value) {
  std::vector<uint8_t> b{'E', 'x', 'i', 'f', 0, 0};
  auto put16 = [&](uint16_t v) {
    if (bigEndian) b.insert(b.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    else b.insert(b.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
  };
  auto put32 = [&](uint32_t v) {
    if (bigEndian) put16(static_cast<uint16_t>(v >> 16)), put16(static_cast<uint16_t>(v));
    else put16(static_cast<uint16_t>(v)), put16(static_cast<uint16_t>(v >> 16));
  };
  b.insert(b.end(), bigEndian ? std::initializer_list<uint8_t>{'M', 'M', 0, '*'}
                              : std::initializer_list<uint8_t>{'I', 'I', '*', 0});
  put32(8);  // the first directory, right after the TIFF header
  put16(1);
  put16(tag);
  put16(type);
  put32(1);
  put16(value);
  put16(0);
  put32(0);  // no next directory
  return b;
}
