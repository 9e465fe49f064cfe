// Builds small BMP files byte by byte for the reader's tests: every field can be set,
// including the ones a writer would never get wrong.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct BmpBuilder {
  int headerSize = 40;  // 12: core header; 16..64: Windows/OS/2 2.x
  int32_t width = 4, height = 2;
  uint16_t planes = 1, bitCount = 8;
  uint32_t compression = 0;
  int32_t xPelsPerMeter = 2835, yPelsPerMeter = 2835;
  uint32_t coloursUsed = 0;
  std::vector<std::array<uint8_t, 3>> palette;  // (red, green, blue)
  std::vector<uint8_t> pixels;                  // the pixel data as stored
  bool arrayHeader = false;                     // an OS/2 bitmap-array header in front

  static void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
  }

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> info;
    Put32(info, static_cast<uint32_t>(headerSize));
    if (headerSize == 12) {
      Put16(info, static_cast<uint16_t>(width));
      Put16(info, static_cast<uint16_t>(height));
      Put16(info, planes);
      Put16(info, bitCount);
    } else {
      Put32(info, static_cast<uint32_t>(width));
      Put32(info, static_cast<uint32_t>(height));
      Put16(info, planes);
      Put16(info, bitCount);
      Put32(info, compression);
      Put32(info, static_cast<uint32_t>(pixels.size()));
      Put32(info, static_cast<uint32_t>(xPelsPerMeter));
      Put32(info, static_cast<uint32_t>(yPelsPerMeter));
      Put32(info, coloursUsed);
      Put32(info, 0);
      while (info.size() < static_cast<size_t>(headerSize)) info.push_back(0);
      info.resize(static_cast<size_t>(headerSize));
    }
    for (const auto& c : palette) {
      info.push_back(c[2]);
      info.push_back(c[1]);
      info.push_back(c[0]);
      if (headerSize != 12) info.push_back(0);
    }
    const uint32_t lead = arrayHeader ? 14 : 0;
    const uint32_t offset = lead + 14 + static_cast<uint32_t>(info.size());
    std::vector<uint8_t> out;
    if (arrayHeader) {
      out.push_back('B');
      out.push_back('A');
      Put32(out, 14);  // size of this entry
      Put32(out, 0);   // no next entry
      Put16(out, 0);
      Put16(out, 0);
    }
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + static_cast<uint32_t>(pixels.size()));
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offset);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
  }
};
