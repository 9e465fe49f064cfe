// The largest picture a file may ask for. Checked from the header, before any pixel
// memory is taken, so that a small file claiming a huge picture is refused at once.
// 2^28 pixels at 4 bytes are exactly the gigabyte a platform bitmap may hold at most.
#pragma once

#include <cstdint>

namespace picture {

inline constexpr int64_t kMaxPictureSide = 65535;

#ifdef VEXILO_FUZZ_LIMITS
// Fuzz builds take small pictures only, so that the fuzzer spends its time exploring the
// decoders instead of filling and clearing memory.
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 18;
inline constexpr int64_t kPixelsTakenFreely = int64_t{1} << 12;
#else
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 28;
// A picture up to this many pixels (4096 x 4096, 64 MiB held) is taken whatever the
// size of its file.
inline constexpr int64_t kPixelsTakenFreely = int64_t{1} << 24;
#endif

// A larger one needs a file of at least a byte for every kPixelsPerFileByte pixels it
// holds: photographs and scans have ten times that, while a bomb of zeros, a huge
// canvas around a tiny frame or a header declaring a size its data never fills have a
// thousandth of it.
inline constexpr int64_t kPixelsPerFileByte = 16;

// A picture file larger than this is refused before it is read: no picture of the
// largest size needs more, even stored raw.
inline constexpr int64_t kMaxPictureFileBytes = int64_t{1} << 30;

inline bool PictureSizeAllowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// Whether fileBytes of data can plausibly hold a picture of width x height (both within
// PictureSizeAllowed).
inline bool PictureDataPlausible(int64_t fileBytes, int64_t width, int64_t height) {
  const int64_t pixels = width * height;
  return pixels <= kPixelsTakenFreely || fileBytes >= pixels / kPixelsPerFileByte;
}

// A canvas the library composes whole (an animation's, a GIF's screen) is taken only
// when its first frame covers a fair part of it, or when it is small.
inline constexpr int64_t kCanvasPerFrame = 64;
inline bool CanvasFitsFrame(int64_t canvasWidth, int64_t canvasHeight, int64_t frameWidth,
                            int64_t frameHeight) {
  const int64_t canvas = canvasWidth * canvasHeight;
  return canvas <= kPixelsTakenFreely || frameWidth * frameHeight >= canvas / kCanvasPerFrame;
}

}  // namespace picture
