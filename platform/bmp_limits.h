// How many pixels a BMP file can truly hold: the rule both BMP readers (the platform
// bitmap's and the image modules' decoder) apply before they take pixel memory, so that
// a small file declaring a huge picture is refused instead of filling gigabytes.
#pragma once

#include <cstdint>

namespace bmp {

// Uncompressed rows are stored whole: all of them must lie within the file.
// rowBytes is one stored row (padded to 4 bytes); every value is a byte count.
inline bool UncompressedRowsFit(int64_t fileSize, int64_t dataOffset, int64_t rowBytes,
                                int64_t rows) {
  if (fileSize < 0 || dataOffset < 0 || rowBytes < 0 || rows < 0 || dataOffset > fileSize)
    return false;
  return rows == 0 || rowBytes <= (fileSize - dataOffset) / rows;
}

// A run-length picture up to this many pixels (64 MiB as 32-bit pixels) is taken
// whatever the length of its stream: runs and jumps may leave most of it out.
#ifdef VEXILO_FUZZ_LIMITS
// Fuzz builds: small, so that the fuzzer explores the decoders instead of clearing memory.
inline constexpr int64_t kRunLengthPixelsTakenFreely = int64_t{1} << 14;
#else
inline constexpr int64_t kRunLengthPixelsTakenFreely = int64_t{1} << 24;
#endif

// A larger run-length picture needs a stream that could describe it with runs at
// their longest, 255 pixels in two bytes. Jumps could describe more with less, but
// no writer makes a picture of that size out of little but jumps; without this rule
// 120 bytes could ask for a gigabyte.
inline bool RunLengthStreamPlausible(int64_t streamBytes, int64_t width, int64_t height) {
  if (width <= 0 || height <= 0 || streamBytes < 0) return false;
  if (width > kRunLengthPixelsTakenFreely / height) {
    // More pixels than taken freely (width * height cannot overflow: both < 2^31).
    const int64_t pixels = width * height;
    return streamBytes >= (pixels + 254) / 255 * 2;
  }
  return true;
}

}  // namespace bmp
