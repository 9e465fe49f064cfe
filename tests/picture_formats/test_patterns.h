// The patterns the test pictures under tests/data/pictures were made from
// (make_test_pictures.cpp), as formulas the tests compare decoded pixels with.
#pragma once

#include <cstdint>

namespace test_patterns {

inline constexpr int kWidth = 24;
inline constexpr int kHeight = 16;

struct Bgra {
  uint8_t b, g, r, a;
  bool operator==(const Bgra&) const = default;
};

// Smooth enough for lossy formats, different in every channel and pixel.
inline Bgra Colour(int x, int y) {
  return Bgra{static_cast<uint8_t>(40 + 6 * y), static_cast<uint8_t>(20 + 8 * x),
              static_cast<uint8_t>(200 - 4 * x - 3 * y), 255};
}

// Opacity rising left to right, see-through in the first column, opaque in the last.
inline uint8_t Opacity(int x, int) { return static_cast<uint8_t>(x * 255 / (kWidth - 1)); }

inline Bgra ColourWithOpacity(int x, int y) {
  Bgra c = Colour(x, y);
  c.a = Opacity(x, y);
  return c;
}

// A logo picture twice the size of a 96 x 128 logo: the left half see-through over
// white (the colour that would fringe the edge), the right half opaque orange.
inline constexpr int kHalfWidth = 192, kHalfHeight = 256;
inline constexpr Bgra kHalfOrange{20, 120, 230, 255};
inline Bgra HalfTransparent(int x, int) {
  return x < kHalfWidth / 2 ? Bgra{255, 255, 255, 0} : kHalfOrange;
}

// The grey pattern (16-bit PNG: stored as level * 257, whose high byte is the level).
inline uint8_t GreyLevel(int x, int y) { return static_cast<uint8_t>(9 * x + 2 * y); }

// The indexed pattern (GIF, PNG palette): 64 colours, index 0 see-through where a file
// has transparency.
inline constexpr int kPaletteSize = 64;
inline int Index(int x, int y) { return (x + 3 * y) % kPaletteSize; }
inline Bgra PaletteColour(int index) {
  return Bgra{static_cast<uint8_t>(index * 4), static_cast<uint8_t>(255 - index * 4),
              static_cast<uint8_t>((index * 16) % 256), 255};
}

// The inset frame of inset-frame.gif: a 12 x 8 frame at (4, 2) on the 24 x 16 screen.
inline constexpr int kFrameLeft = 4, kFrameTop = 2, kFrameWidth = 12, kFrameHeight = 8;

// The picture for the JPEG scale-down table: odd sides, so that rounding shows.
inline constexpr int kScalingWidth = 203;
inline constexpr int kScalingHeight = 149;

}  // namespace test_patterns
