// The platform bitmap's BMP writer: the headers and tables in one buffer, then the
// pixel memory with one write (its layout is the file's).
#include <cstring>
#include <memory>
#include <vector>

#include "platform/bmp_io.h"
#include "platform/gdi_internal.h"
#include "platform/sysutils.h"

namespace bmp {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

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
  Put16(head, BMP_SIGNATURE);
  Put32(head, offBits + imageSize);
  Put32(head, 0);  // reserved
  Put32(head, offBits);
  Put32(head, 40);
  Put32(head, static_cast<uint32_t>(b.width));
  Put32(head, static_cast<uint32_t>(b.height));
  Put16(head, 1);
  Put16(head, static_cast<uint32_t>(b.bitCount));
  Put32(head, bitFields ? BI_BITFIELDS : BI_RGB);
  Put32(head, imageSize);
  Put32(head, static_cast<uint32_t>(b.xPelsPerMeter));
  Put32(head, static_cast<uint32_t>(b.yPelsPerMeter));
  Put32(head, static_cast<uint32_t>(colors.size()));  // colours used: the entries written
  Put32(head, 0);
  if (bitFields)
    for (uint32_t mask : b.masks) Put32(head, mask);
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
