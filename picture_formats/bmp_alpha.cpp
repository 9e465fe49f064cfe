/*
 * Loads a BMP and recovers the opacity its header declares. LoadBmpFile reads the head, rewinds
 * and lets the bitmap load the whole stream; BmpAlphaMask then judges the head. For a usable mask,
 * TakeOpacity collects the opacity, converts the bitmap and writes the fourth bytes.
 */
#include "picture_formats/bmp_alpha.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "platform/little_endian.h"
#include "platform/streams.h"

namespace {

constexpr uint32_t kBitFields = 3;
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kLongestHead = kFileHeaderBytes + 124;

uint32_t U32(std::span<const uint8_t> bytes, size_t at) { return le::Read32(bytes.data() + at); }

// The opacity of every pixel, 0..255, read through the mask from the stored values.
std::vector<uint8_t> OpacityOf(const TBitmap& bitmap, uint32_t mask) {
  // The mask must not be zero, or largest would be 0 and the division below would fail. Mask
  // 0xF0000000 gives shift 28 and largest 15, so a stored 8 becomes (8 * 255 + 7) / 15 = 136.
  const int shift = std::countr_zero(mask);
  const uint64_t largest = uint64_t{mask} >> shift;
  std::vector<uint8_t> opacity;
  opacity.reserve(static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(bitmap.ScanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      const uint64_t value = (row[x] & mask) >> shift;
      opacity.push_back(static_cast<uint8_t>(largest == 255 ? value : (value * 255 + largest / 2) / largest));
    }
  }
  return opacity;
}

void TakeOpacity(TBitmap& bitmap, uint32_t mask) {
  // Read before the conversion below, because the mask describes the pixels as they were stored.
  const std::vector<uint8_t> opacity = OpacityOf(bitmap, mask);
  const bool seeThrough = std::any_of(opacity.begin(), opacity.end(), [](uint8_t a) { return a != 0; });
  // Colour masks other than 8-8-8 come out as pfCustom; the conversion reads the
  // colours through them.
  bitmap.SetPixelFormat(TPixelFormat::pf32bit);
  size_t i = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x, ++i) row[4 * x + 3] = seeThrough ? opacity[i] : 255;
  }
  bitmap.SetAlphaFormat(seeThrough ? TAlphaFormat::afDefined : TAlphaFormat::afIgnored);
}

}  // namespace

uint32_t BmpAlphaMask(std::span<const uint8_t> head) {
  // The 70 bytes asked for reach just past the alpha mask, at offset 52 of the info header.
  if (head.size() < kFileHeaderBytes + 56 || head[0] != 'B' || head[1] != 'M') return 0;
  const std::span<const uint8_t> info = head.subspan(kFileHeaderBytes);
  const uint32_t headerSize = U32(info, 0);
  const uint32_t bitCount = le::Read16(info.data() + 14);
  const uint32_t compression = U32(info, 16);
  if (bitCount != 32 || headerSize < 56) return 0;
  // Without bit fields, the colours of a 32-bit pixel fill the low three bytes.
  uint32_t colourMasks = 0x00FFFFFF;
  if (compression == kBitFields)
    colourMasks = U32(info, 40) | U32(info, 44) | U32(info, 48);
  else if (compression != 0 || headerSize < 108)
    return 0;
  const uint32_t alpha = U32(info, 52);
  return (alpha & colourMasks) == 0 ? alpha : 0;
}

void LoadBmpFile(const std::string& fileName, TBitmap& bitmap) {
  TFileStream stream(fileName, TFileStream::Mode::OpenRead);
  uint8_t head[kLongestHead];
  const int64_t headBytes = stream.Read(head, sizeof head);
  // The bitmap must load from the file header, which the read above has passed.
  stream.SetPosition(0);
  bitmap.LoadFromStream(stream);
  const uint32_t mask = BmpAlphaMask({head, static_cast<size_t>(std::max<int64_t>(headBytes, 0))});
  // OpacityOf reads rows as 32-bit values, so the loaded bitmap must have that depth too.
  if (mask != 0 && bitmap.BitCount() == 32) TakeOpacity(bitmap, mask);
}
