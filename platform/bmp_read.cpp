// The platform bitmap's BMP reader. Every header field is checked right after it is
// read; sizes are checked for overflow and against the file before memory is taken.
// Uncompressed rows are read with one read straight into the bitmap's pixel memory:
// their layout in the file is the layout in memory.
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/bmp_io.h"
#include "platform/bmp_limits.h"
#include "platform/gdi_internal.h"
#include "platform/packed_pixels.h"
#include "platform/sysutils.h"

namespace bmp {
namespace {

[[noreturn]] void Invalid() { throw EInvalidGraphic(SInvalidBitmap); }

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Reads exactly count bytes or refuses the file.
void ReadExact(TStream& stream, void* buffer, int64_t count) {
  if (count > 0 && stream.Read(buffer, count) != count) Invalid();
}

// What the headers say, once checked.
struct Layout {
  int width = 0;
  int height = 0;       // positive
  bool topDown = false;
  int bitCount = 0;
  uint32_t compression = BI_RGB;
  uint32_t masks[3] = {0, 0, 0};
  int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
  std::vector<RGBQUAD> colors;
  int64_t pixelStart = 0;   // from the start of the file
  uint32_t sizeImage = 0;
};

// Decodes RLE8 or RLE4 data into a 32-bit bitmap (rows bottom-up, as the runs come).
// Runs and deltas that leave the row or the picture refuse the file; data that ends
// without an end-of-bitmap code leaves the rest as it was.
void DecodeRle(const std::vector<uint8_t>& data, bool rle4, const std::vector<RGBQUAD>& colors,
               GdiBitmap& target) {
  uint32_t palette[256] = {};
  for (size_t i = 0; i < colors.size() && i < 256; ++i)
    palette[i] = (uint32_t{colors[i].rgbRed} << 16) | (uint32_t{colors[i].rgbGreen} << 8) |
                 colors[i].rgbBlue;
  const int64_t width = target.width, height = target.height;
  int64_t x = 0, y = 0;  // y counts rows from the bottom: the memory row
  auto rowAt = [&](int64_t row) {
    return reinterpret_cast<uint32_t*>(target.bits + static_cast<size_t>(row) * target.rowSize);
  };
  const size_t n = data.size();
  size_t i = 0;
  while (i + 1 < n) {
    const uint8_t first = data[i], second = data[i + 1];
    i += 2;
    if (first > 0) {  // a run of `first` pixels
      if (y >= height || x + first > width) Invalid();
      uint32_t* row = rowAt(y) + x;
      for (int k = 0; k < first; ++k)
        row[k] = palette[rle4 ? NibbleOf(second, k) : second];
      x += first;
      continue;
    }
    if (second == 0) {  // end of line
      x = 0;
      ++y;
    } else if (second == 1) {  // end of bitmap
      return;
    } else if (second == 2) {  // delta: move right and up
      if (i + 1 >= n) return;
      x += data[i];
      y += data[i + 1];
      i += 2;
      if (x > width || y > height) Invalid();
    } else {  // absolute: `second` pixels follow, padded to a 2-byte boundary
      const size_t bytes = rle4 ? (second + 1u) / 2 : second;
      if (i + bytes > n) Invalid();
      if (y >= height || x + second > width) Invalid();
      uint32_t* row = rowAt(y) + x;
      for (int k = 0; k < second; ++k) {
        const uint8_t index = rle4 ? NibbleOf(data[i + k / 2], k) : data[i + k];
        row[k] = palette[index];
      }
      x += second;
      i += bytes + (bytes & 1);
    }
  }
}

}  // namespace

std::unique_ptr<GdiBitmap> Read(TStream& stream) {
  const int64_t fileStart = stream.Position();
  const int64_t fileSize = stream.Size() - fileStart;
  if (fileStart < 0 || fileSize < 14 + 12) Invalid();

  // File header: "BM", the offset of the pixels.
  uint8_t fileHeader[14];
  ReadExact(stream, fileHeader, sizeof fileHeader);
  if (U16(fileHeader) != BMP_SIGNATURE) Invalid();
  const uint32_t offBits = U32(fileHeader + 10);

  // Info header: 12 bytes (core) or 40 and more.
  uint8_t info[124] = {};
  ReadExact(stream, info, 4);
  const uint32_t headerSize = U32(info);
  const bool core = headerSize == 12;
  if (!core && headerSize < 40) Invalid();
  if (headerSize > fileSize - 14) Invalid();
  const uint32_t kept = std::min<uint32_t>(headerSize, sizeof info);
  ReadExact(stream, info + 4, kept - 4);

  Layout layout;
  int64_t width, height;
  unsigned planes, bitCount;
  uint32_t clrUsed = 0;
  if (core) {
    width = U16(info + 4);
    height = U16(info + 6);
    planes = U16(info + 8);
    bitCount = U16(info + 10);
  } else {
    width = static_cast<int32_t>(U32(info + 4));
    height = static_cast<int32_t>(U32(info + 8));
    planes = U16(info + 12);
    bitCount = U16(info + 14);
    layout.compression = U32(info + 16);
    layout.sizeImage = U32(info + 20);
    layout.xPelsPerMeter = static_cast<int32_t>(U32(info + 24));
    layout.yPelsPerMeter = static_cast<int32_t>(U32(info + 28));
    clrUsed = U32(info + 32);
  }
  if (planes != 1) Invalid();
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32)
    Invalid();
  if (width <= 0 || height == 0) Invalid();
  layout.topDown = height < 0;
  if (layout.topDown) height = -height;  // int64: no overflow for INT32_MIN
  switch (layout.compression) {
    case BI_RGB: break;
    case BI_RLE8: if (bitCount != 8 || layout.topDown) Invalid(); break;
    case BI_RLE4: if (bitCount != 4 || layout.topDown) Invalid(); break;
    case BI_BITFIELDS: if (bitCount != 16 && bitCount != 32) Invalid(); break;
    default: Invalid();
  }
  const bool rle = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
  // RLE pictures are held in the display's 32-bit format.
  const int storageBits = rle ? kDisplayBitsPerPixel : static_cast<int>(bitCount);
  const int64_t pixelBytes = gdi::PixelBytes(width, height, storageBits);
  if (pixelBytes < 0) Invalid();  // overflow, or more than a bitmap may hold
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height);
  layout.bitCount = static_cast<int>(bitCount);

  // Masks: inside a header of 52 bytes or more, else right after a 40-byte one.
  int64_t tableStart = 14 + int64_t{headerSize};
  if (layout.compression == BI_BITFIELDS) {
    uint8_t masks[12];
    if (headerSize >= 52) {
      std::memcpy(masks, info + 40, sizeof masks);
    } else {
      stream.SetPosition(fileStart + tableStart);
      ReadExact(stream, masks, sizeof masks);
      tableStart += sizeof masks;
    }
    for (int c = 0; c < 3; ++c) layout.masks[c] = U32(masks + 4 * c);
  }

  // Colour table: 2^bits entries unless colours used says otherwise (core headers have
  // no such field); what lies past the end of the file refuses it, what runs into the
  // pixel data is cut there.
  const int entrySize = core ? 3 : 4;
  const uint64_t full = bitCount <= 8 ? uint64_t{1} << bitCount : 0;
  const uint64_t declared = bitCount <= 8 ? (clrUsed == 0 ? full : clrUsed) : clrUsed;
  if (uint64_t(tableStart) + declared * entrySize > uint64_t(fileSize)) Invalid();
  int64_t pixelStart;
  if (offBits == 0) {
    pixelStart = tableStart + static_cast<int64_t>(declared) * entrySize;
  } else {
    if (offBits < tableStart || offBits > fileSize) Invalid();
    pixelStart = offBits;
  }
  uint64_t entries = std::min<uint64_t>(declared, bitCount <= 8 ? full : 256);
  entries = std::min<uint64_t>(entries, static_cast<uint64_t>(pixelStart - tableStart) / entrySize);
  if (entries > 0) {
    std::vector<uint8_t> table(static_cast<size_t>(entries) * entrySize);
    stream.SetPosition(fileStart + tableStart);
    ReadExact(stream, table.data(), static_cast<int64_t>(table.size()));
    layout.colors.resize(static_cast<size_t>(entries));
    for (size_t k = 0; k < layout.colors.size(); ++k) {
      const uint8_t* e = table.data() + k * entrySize;
      layout.colors[k] = RGBQUAD{e[0], e[1], e[2], 0};
    }
  }
  layout.pixelStart = pixelStart;

  // Pixels.
  const int64_t remaining = fileSize - pixelStart;
  std::unique_ptr<GdiBitmap> bitmap;
  if (!rle) {
    if (remaining < pixelBytes) Invalid();  // truncated
    const bool anyMask = (layout.masks[0] | layout.masks[1] | layout.masks[2]) != 0;
    // Every byte is read from the file below: no need to clear the memory first.
    bitmap.reset(gdi::NewBitmap(layout.width, layout.height, layout.bitCount, true,
                                layout.colors, anyMask ? layout.masks : nullptr, false));
    if (!bitmap) throw EOutOfMemory(SOutOfMemory);
    stream.SetPosition(fileStart + pixelStart);
    ReadExact(stream, bitmap->bits, pixelBytes);
    if (layout.topDown) {
      // Turn the rows bottom-up in place.
      std::vector<uint8_t> swap(static_cast<size_t>(bitmap->rowSize));
      for (int top = 0, bottom = layout.height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = bitmap->Row(top);
        uint8_t* b = bitmap->Row(bottom);
        std::memcpy(swap.data(), a, swap.size());
        std::memcpy(a, b, swap.size());
        std::memcpy(b, swap.data(), swap.size());
      }
    }
  } else {
    int64_t dataSize = remaining;
    if (layout.sizeImage > 0 && layout.sizeImage < remaining) dataSize = layout.sizeImage;
    if (!RunLengthStreamPlausible(dataSize, width, height)) Invalid();
    std::vector<uint8_t> data(static_cast<size_t>(dataSize));
    stream.SetPosition(fileStart + pixelStart);
    ReadExact(stream, data.data(), dataSize);
    bitmap.reset(gdi::NewBitmap(layout.width, layout.height, kDisplayBitsPerPixel, false, {},
                                nullptr));
    if (!bitmap) throw EOutOfMemory(SOutOfMemory);
    // Pixels the runs leave out show colour-table entry 0 (the memory is black already).
    if (!layout.colors.empty()) {
      const RGBQUAD& q = layout.colors[0];
      const uint32_t rgb = (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
      if (rgb != 0) gdi::FillBlock(*bitmap, 0, 0, layout.width, layout.height, rgb);
    }
    DecodeRle(data, layout.compression == BI_RLE4, layout.colors, *bitmap);
  }
  bitmap->xPelsPerMeter = layout.xPelsPerMeter;
  bitmap->yPelsPerMeter = layout.yPelsPerMeter;
  stream.SetPosition(fileStart + pixelStart + (rle ? remaining : pixelBytes));
  return bitmap;
}

}  // namespace bmp
