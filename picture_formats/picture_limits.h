// The largest picture a file may ask for. Checked from the header, before any pixel
// memory is taken, so that a small file claiming a huge picture is refused at once.
// 2^28 pixels at 4 bytes are exactly the gigabyte a platform bitmap may hold at most.
#pragma once

#include <cstdint>

namespace picture {

inline constexpr int64_t kMaxPictureSide = 65535;
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 28;

// A picture file larger than this is refused before it is read: no picture of the
// largest size needs more, even stored raw.
inline constexpr int64_t kMaxPictureFileBytes = int64_t{1} << 30;

inline bool PictureSizeAllowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

}  // namespace picture
