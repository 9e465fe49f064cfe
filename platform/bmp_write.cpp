// The platform bitmap's BMP writer: the headers and tables in one buffer, then the
// pixel memory with one write (its layout is the file's).
#include <cstring>
#include <memory>
#include <vector>

#include "platform/bmp_io.h"
#include "platform/gdi_internal.h"
#include "platform/little_endian.h"
#include "platform/sysutils.h"

namespace bmp {

void Write(const GdiBitmap& bitmap, TStream& stream) {
  // A device bitmap goes out in the display's format; only a monochrome one needs a copy.
  std::unique_ptr<GdiBitmap> converted;
  const GdiBitmap* source = &bitmap;
  if (!bitmap.isDib && bitmap.bitCount != kDisplayBitsPerPixel) {
    converted.reset(gdi::NewBitmap(bitmap.width, bitmap.height, kDisplayBitsPerPixel, false, {},
                                   nullptr));
    if (!converted) throw EOutOfMemory(SOutOfMemory);
    gdi::CopyBlock(gdi::SourceOf(bitmap), 0, 0, *converted, 0, 0, bitmap.width, bitmap.height);
    source = converted.get();
  }
  const GdiBitmap& b = *source;
  const bool bitFields = b.isDib && (b.bitCount == 16 || b.bitCount == 32) &&
                         (b.masks[0] | b.masks[1] | b.masks[2]) != 0;
  std::vector<RGBQUAD> colors;
  if (b.bitCount <= 8) {
    colors = b.colors;
    colors.resize(size_t{1} << b.bitCount, RGBQUAD{0, 0, 0, 0});
  } else if (b.isDib) {
    colors = b.colors;
  }
  const uint32_t imageSize = static_cast<uint32_t>(int64_t{b.rowSize} * b.height);
  const uint32_t offBits =
      static_cast<uint32_t>(14 + 40 + (bitFields ? 12 : 0) + 4 * colors.size());

  std::vector<uint8_t> head;
  head.reserve(offBits);
  le::Append16(head, static_cast<uint16_t>(BMP_SIGNATURE));
  le::Append32(head, offBits + imageSize);
  le::Append32(head, 0);  // reserved
  le::Append32(head, offBits);
  le::Append32(head, 40);
  le::Append32(head, static_cast<uint32_t>(b.width));
  le::Append32(head, static_cast<uint32_t>(b.height));
  le::Append16(head, 1);
  le::Append16(head, static_cast<uint16_t>(b.bitCount));
  le::Append32(head, bitFields ? BI_BITFIELDS : BI_RGB);
  le::Append32(head, imageSize);
  le::Append32(head, static_cast<uint32_t>(b.xPelsPerMeter));
  le::Append32(head, static_cast<uint32_t>(b.yPelsPerMeter));
  le::Append32(head, static_cast<uint32_t>(colors.size()));  // colours used: the entries written
  le::Append32(head, 0);
  if (bitFields)
    for (uint32_t mask : b.masks) le::Append32(head, mask);
  for (const RGBQUAD& q : colors) {
    head.push_back(q.rgbBlue);
    head.push_back(q.rgbGreen);
    head.push_back(q.rgbRed);
    head.push_back(0);
  }
  stream.WriteBuffer(head.data(), static_cast<int64_t>(head.size()));
  stream.WriteBuffer(b.bits, imageSize);
}

}  // namespace bmp
