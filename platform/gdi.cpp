// The software GDI: bitmaps, device contexts, palettes and the blit entry points.
// The pixel conversion itself lives in gdi_pixels.cpp.
#include "platform/gdi.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "platform/gdi_internal.h"

namespace {

// Which device context a bitmap is selected into: a bitmap lives in one at a time.
std::mutex selectionMutex;
std::unordered_map<const GdiBitmap*, GdiDC*>& Selections() {
  static std::unordered_map<const GdiBitmap*, GdiDC*> map;
  return map;
}

// The 1 x 1 monochrome bitmap every fresh memory DC holds; never deleted.
HBITMAP StockBitmap() {
  static HBITMAP stock = gdi::NewBitmap(1, 1, 1, false, gdi::MonochromeColors(), nullptr);
  return stock;
}

// A header of a DIB handed to the blits, as a pixel source; false when it is unusable.
bool SourceOfInfo(const BITMAPINFO* info, const void* bits, gdi::PixelSource& out) {
  if (!info || !bits) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == std::numeric_limits<int32_t>::min())
    return false;
  const int bitCount = h.biBitCount;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32)
    return false;
  const bool bitFields = h.biCompression == BI_BITFIELDS;
  if (h.biCompression != BI_RGB && !(bitFields && (bitCount == 16 || bitCount == 32)))
    return false;
  out.width = h.biWidth;
  out.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  out.topDown = h.biHeight < 0;
  out.bitCount = bitCount;
  out.rowSize = DibRowSize(out.width, bitCount);
  if (gdi::PixelBytes(out.width, out.height, bitCount) < 0) return false;
  out.bits = static_cast<const uint8_t*>(bits);
  if (bitCount <= 8) {
    const uint32_t full = 1u << bitCount;
    out.colorCount = static_cast<int>(h.biClrUsed == 0 || h.biClrUsed > full ? full : h.biClrUsed);
    out.colors = info->bmiColors;
  }
  uint32_t stored[3] = {0, 0, 0};
  if (bitFields) std::memcpy(stored, info->bmiColors, sizeof stored);
  EffectiveMasks(bitCount, stored, out.masks);
  return true;
}

bool ValidBitCount(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
         bitCount == 32;
}

}  // namespace

// ---- Memory and bitmaps --------------------------------------------------------------------

int64_t DibRowSize(int64_t width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

GdiBitmap::~GdiBitmap() { FreePixelMemory(bits, allocated); }

namespace gdi {

int64_t PixelBytes(int64_t width, int64_t height, int bitCount) {
  if (width < 1 || height < 1 || width > std::numeric_limits<int32_t>::max() ||
      height > std::numeric_limits<int32_t>::max())
    return -1;
  const int64_t row = DibRowSize(width, bitCount);  // at most 2^36: no overflow
  if (row > kMaxPixelBytes || height > kMaxPixelBytes / row) return -1;
  return row * height;
}

const std::vector<RGBQUAD>& MonochromeColors() {
  static const std::vector<RGBQUAD> colors{{0, 0, 0, 0}, {255, 255, 255, 0}};
  return colors;
}

HBITMAP NewBitmap(int width, int height, int bitCount, bool isDib,
                  const std::vector<RGBQUAD>& colors, const uint32_t* masks, bool zeroed) {
  if (!ValidBitCount(bitCount)) return nullptr;
  const int64_t bytes = PixelBytes(width, height, bitCount);
  if (bytes < 0) return nullptr;
  uint8_t* memory = zeroed ? AllocatePixelMemory(static_cast<size_t>(bytes))
                           : AllocateUninitializedPixelMemory(static_cast<size_t>(bytes));
  if (!memory) return nullptr;
  auto* bitmap = new GdiBitmap;
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitCount = bitCount;
  bitmap->isDib = isDib;
  bitmap->rowSize = static_cast<int32_t>(DibRowSize(width, bitCount));
  bitmap->bits = memory;
  bitmap->allocated = static_cast<size_t>(bytes);
  if (bitCount <= 8) {
    const size_t full = size_t{1} << bitCount;
    bitmap->colors.assign(colors.begin(), colors.begin() + std::min(full, colors.size()));
  } else {
    bitmap->colors.assign(colors.begin(), colors.begin() + std::min<size_t>(256, colors.size()));
  }
  if (masks && (bitCount == 16 || bitCount == 32))
    std::copy(masks, masks + 3, bitmap->masks);
  return bitmap;
}

}  // namespace gdi

namespace {

// CreateDIBSection with the choice of zero-filled or undefined pixel memory.
HBITMAP NewDIBSection(const BITMAPINFO* info, unsigned usage, void** bits, bool zeroed) {
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight <= 0 ||
      h.biPlanes != 1 || !ValidBitCount(h.biBitCount))
    return nullptr;
  const bool bitFields = h.biCompression == BI_BITFIELDS;
  if (h.biCompression != BI_RGB && !(bitFields && (h.biBitCount == 16 || h.biBitCount == 32)))
    return nullptr;
  std::vector<RGBQUAD> colors;
  if (h.biBitCount <= 8) {
    const uint32_t full = 1u << h.biBitCount;
    const uint32_t count = h.biClrUsed == 0 || h.biClrUsed > full ? full : h.biClrUsed;
    colors.assign(info->bmiColors, info->bmiColors + count);
  }
  uint32_t masks[3] = {0, 0, 0};
  if (bitFields) std::memcpy(masks, info->bmiColors, sizeof masks);
  HBITMAP bitmap =
      gdi::NewBitmap(h.biWidth, h.biHeight, h.biBitCount, true, colors, masks, zeroed);
  if (!bitmap) return nullptr;
  bitmap->xPelsPerMeter = h.biXPelsPerMeter;
  bitmap->yPelsPerMeter = h.biYPelsPerMeter;
  if (bits) *bits = bitmap->bits;
  return bitmap;
}

}  // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, unsigned usage, void** bits, HANDLE,
                         uint32_t) {
  return NewDIBSection(info, usage, bits, true);
}

HBITMAP CreateDIBSectionForOverwrite(HDC, const BITMAPINFO* info, unsigned usage, void** bits) {
  return NewDIBSection(info, usage, bits, false);
}

HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel,
                     const void* bits) {
  const bool mono = planes * bitsPerPixel == 1;
  HBITMAP bitmap = mono ? gdi::NewBitmap(width, height, 1, false, gdi::MonochromeColors(), nullptr)
                        : gdi::NewBitmap(width, height, kDisplayBitsPerPixel, false, {}, nullptr);
  if (!bitmap || !bits) return bitmap;
  if (!mono && planes * bitsPerPixel != kDisplayBitsPerPixel) return bitmap;  // layout unknown
  // Rows come top-down and padded to 2 bytes.
  const size_t rowBytes = mono ? static_cast<size_t>((width + 15) / 16) * 2
                               : static_cast<size_t>(width) * 4;
  const auto* in = static_cast<const uint8_t*>(bits);
  const size_t copy = std::min(rowBytes, static_cast<size_t>(bitmap->rowSize));
  for (int y = 0; y < height; ++y) std::memcpy(bitmap->Row(y), in + y * rowBytes, copy);
  return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  // Compatible with what the DC holds: a DC with its monochrome stock bitmap (or another
  // monochrome device bitmap) gives a monochrome bitmap, as on the platform.
  if (dc && dc->bitmap && !dc->bitmap->isDib && dc->bitmap->bitCount == 1)
    return CreateBitmap(width, height, 1, 1, nullptr);
  return CreateBitmap(width, height, 1, kDisplayBitsPerPixel, nullptr);
}

// ---- Device contexts ---------------------------------------------------------------------

HDC CreateCompatibleDC(HDC) {
  auto* dc = new GdiDC;
  dc->bitmap = StockBitmap();
  return dc;
}

bool DeleteDC(HDC dc) {
  if (!dc) return false;
  {
    std::lock_guard lock(selectionMutex);
    if (dc->bitmap) Selections().erase(dc->bitmap);
  }
  delete dc;
  return true;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  if (object->kind == GdiObjectKind::Palette)
    return SelectPalette(dc, static_cast<HPALETTE>(object), false);
  auto* bitmap = static_cast<HBITMAP>(object);
  if (bitmap == dc->bitmap) return bitmap;
  std::lock_guard lock(selectionMutex);
  auto& selections = Selections();
  if (bitmap != StockBitmap()) {
    auto it = selections.find(bitmap);
    if (it != selections.end() && it->second != dc) return nullptr;  // held by another DC
    selections[bitmap] = dc;
  }
  HBITMAP previous = dc->bitmap;
  if (previous) selections.erase(previous);
  dc->bitmap = bitmap;
  return previous;
}

bool DeleteObject(HGDIOBJ object) {
  if (!object) return false;
  if (object->kind == GdiObjectKind::Bitmap) {
    if (object == StockBitmap()) return true;  // stock objects stay
    std::lock_guard lock(selectionMutex);
    if (Selections().count(static_cast<const GdiBitmap*>(object))) return false;
  }
  delete object;
  return true;
}

int GetObject(HGDIOBJ object, int size, void* out) {
  if (!object || !out || size <= 0) return 0;
  if (object->kind == GdiObjectKind::Palette) {
    if (size < 2) return 0;
    auto count = static_cast<uint16_t>(static_cast<GdiPalette*>(object)->entries.size());
    std::memcpy(out, &count, 2);
    return 2;
  }
  const auto* bitmap = static_cast<const GdiBitmap*>(object);
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = bitmap->width;
  bm.bmHeight = bitmap->height;
  // A DDB reports 2-byte aligned rows, a DIB section its 4-byte aligned ones.
  bm.bmWidthBytes = bitmap->isDib
                        ? bitmap->rowSize
                        : static_cast<int32_t>(((int64_t{bitmap->width} * bitmap->bitCount + 15) / 16) * 2);
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<uint16_t>(bitmap->bitCount);
  bm.bmBits = bitmap->isDib ? bitmap->bits : nullptr;
  if (bitmap->isDib && size >= static_cast<int>(sizeof(DIBSECTION))) {
    DIBSECTION ds{};
    ds.dsBm = bm;
    BITMAPINFOHEADER& h = ds.dsBmih;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = bitmap->width;
    h.biHeight = bitmap->height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<uint16_t>(bitmap->bitCount);
    const bool bitFields = (bitmap->masks[0] | bitmap->masks[1] | bitmap->masks[2]) != 0;
    h.biCompression = bitFields ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = static_cast<uint32_t>(int64_t{bitmap->rowSize} * bitmap->height);
    h.biXPelsPerMeter = bitmap->xPelsPerMeter;
    h.biYPelsPerMeter = bitmap->yPelsPerMeter;
    h.biClrUsed = static_cast<uint32_t>(bitmap->colors.size());
    std::copy(bitmap->masks, bitmap->masks + 3, ds.dsBitfields);
    std::memcpy(out, &ds, sizeof ds);
    return sizeof ds;
  }
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  std::memcpy(out, &bm, sizeof bm);
  return sizeof bm;
}

int SetStretchBltMode(HDC dc, int mode) {
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int previous = dc->stretchMode;
  dc->stretchMode = mode;
  return previous;
}

bool SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
  if (!dc) return false;
  if (previous) *previous = dc->brushOrigin;
  dc->brushOrigin = POINT{x, y};
  return true;
}

int GetDeviceCaps(HDC, int index) {
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return kDisplayDpi;
    case BITSPIXEL: return kDisplayBitsPerPixel;
    case PLANES: return 1;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB;
    default: return 0;
  }
}

// ---- Palettes ----------------------------------------------------------------------------

const std::array<RGBQUAD, 256>& HalftoneColorTable() {
  static const std::array<RGBQUAD, 256> table = [] {
    std::array<RGBQUAD, 256> t{};
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          t[36 * r + 6 * g + b] = RGBQUAD{static_cast<uint8_t>(51 * b), static_cast<uint8_t>(51 * g),
                                          static_cast<uint8_t>(51 * r), 0};
    for (int k = 0; k < 40; ++k) {
      // (k + 1) * 255 / 41 rounded to the nearest integer, in integers.
      auto v = static_cast<uint8_t>(((k + 1) * 255 * 2 + 41) / 82);
      t[216 + k] = RGBQUAD{v, v, v, 0};
    }
    return t;
  }();
  return table;
}

HPALETTE CreateHalftonePalette(HDC) {
  auto* palette = new GdiPalette;
  for (const RGBQUAD& q : HalftoneColorTable())
    palette->entries.push_back(PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
  return palette;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool) {
  if (!dc) return nullptr;
  HPALETTE previous = dc->palette;
  dc->palette = palette;
  return previous;
}

// The display is true colour: there is nothing to realise.
unsigned RealizePalette(HDC) { return 0; }

// ---- Blits ---------------------------------------------------------------------------------

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                  int ySrc, int srcWidth, int srcHeight, const void* bits,
                  const BITMAPINFO* info, unsigned usage, uint32_t rop) {
  if (!dc || !dc->bitmap || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
  gdi::PixelSource source;
  if (!SourceOfInfo(info, bits, source)) return 0;
  // The source rectangle's origin is the picture's lower-left corner for bottom-up DIBs
  // and its upper-left corner for top-down ones, as on the platform.
  const int64_t top = source.topDown ? int64_t{ySrc} : int64_t{source.height} - ySrc - srcHeight;
  if (top < std::numeric_limits<int>::min() || top > std::numeric_limits<int>::max()) return 0;
  return gdi::StretchBlock(source, xSrc, static_cast<int>(top), srcWidth, srcHeight,
                           *dc->bitmap, xDest, yDest, destWidth, destHeight);
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      unsigned startScan, unsigned lines, const void* bits,
                      const BITMAPINFO* info, unsigned usage) {
  if (!dc || !dc->bitmap || usage != DIB_RGB_COLORS) return 0;
  gdi::PixelSource source;
  if (!SourceOfInfo(info, bits, source)) return 0;
  if (width <= 0 || height <= 0) return 0;
  int64_t top;
  if (source.topDown) {
    top = ySrc;  // a top-down DIB is taken whole
  } else {
    // bits hold the scans startScan .. startScan + lines - 1, counted from the bottom.
    if (startScan >= static_cast<unsigned>(source.height) || lines == 0) return 0;
    const int64_t available = std::min<int64_t>(lines, int64_t{source.height} - startScan);
    source.height = static_cast<int>(available);
    // Source rows ySrc .. ySrc + height - 1 from the bottom; the top one is the highest.
    const int64_t highest = int64_t{ySrc} + height - 1 - startScan;
    top = available - 1 - highest;
  }
  if (top < std::numeric_limits<int>::min() || top > std::numeric_limits<int>::max()) return 0;
  return gdi::StretchBlock(source, xSrc, static_cast<int>(top), width, height, *dc->bitmap,
                           xDest, yDest, width, height);
}

namespace {

// Describes the bitmap's own layout in the header (a DDB counts as its display format).
void DescribeOwnFormat(const GdiBitmap& bitmap, BITMAPINFOHEADER& h) {
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = bitmap.width;
  h.biHeight = bitmap.height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<uint16_t>(bitmap.bitCount);
  h.biCompression = (bitmap.masks[0] | bitmap.masks[1] | bitmap.masks[2]) != 0 ? BI_BITFIELDS
                                                                                : BI_RGB;
  h.biXPelsPerMeter = bitmap.xPelsPerMeter;
  h.biYPelsPerMeter = bitmap.yPelsPerMeter;
}

// A depth and size the pixels can be written in.
bool UsableTargetLayout(const BITMAPINFOHEADER& h) {
  const int bitCount = h.biBitCount;
  if (!ValidBitCount(bitCount) || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == std::numeric_limits<int32_t>::min())
    return false;
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  return gdi::PixelBytes(h.biWidth, height, bitCount) >= 0;
}

// The target's colours: the bitmap's own table when the depth is the same, else the
// platform's fixed tables (black and white, 16 and 256 halftone entries). They are
// written into the caller's header; none for depths above 8 bits.
std::vector<RGBQUAD> WriteTargetColours(const GdiBitmap& bitmap, BITMAPINFO& info) {
  BITMAPINFOHEADER& h = info.bmiHeader;
  const int bitCount = h.biBitCount;
  std::vector<RGBQUAD> colors;
  if (bitCount <= 8) {
    const size_t full = size_t{1} << bitCount;
    if (bitmap.bitCount == bitCount) colors = bitmap.colors;
    else if (bitCount == 1) colors = gdi::MonochromeColors();
    else colors.assign(HalftoneColorTable().begin(), HalftoneColorTable().begin() + full);
    colors.resize(full, RGBQUAD{0, 0, 0, 0});
    std::copy(colors.begin(), colors.end(), info.bmiColors);
    h.biClrUsed = 0;
    h.biClrImportant = 0;
  }
  return colors;
}

// The target's masks: kept only for 16 and 32 bits with bit fields asked for (the
// bitmap's own when the depth is the same), written into the caller's header; every
// other target is plain RGB.
void WriteTargetMasks(const GdiBitmap& bitmap, BITMAPINFO& info, uint32_t masks[3]) {
  BITMAPINFOHEADER& h = info.bmiHeader;
  const int bitCount = h.biBitCount;
  if ((bitCount == 16 || bitCount == 32) && h.biCompression == BI_BITFIELDS) {
    if (bitmap.bitCount == bitCount) EffectiveMasks(bitCount, bitmap.masks, masks);
    else EffectiveMasks(bitCount, nullptr, masks);
    std::memcpy(info.bmiColors, masks, 3 * sizeof masks[0]);
  } else {
    h.biCompression = BI_RGB;
  }
}

// Rows startScan .. startScan + lines - 1 (from the bottom) of the bitmap, into a DIB
// of the header's layout whose first row is scan startScan. Returns the rows copied.
int CopyScans(const GdiBitmap& bitmap, unsigned startScan, unsigned lines,
              const BITMAPINFOHEADER& h, const std::vector<RGBQUAD>& colors,
              const uint32_t masks[3], void* bits) {
  const int bitCount = h.biBitCount;
  const int width = h.biWidth;
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (startScan >= static_cast<unsigned>(bitmap.height)) return 0;
  const int rows = static_cast<int>(
      std::min<int64_t>({int64_t{lines}, int64_t{bitmap.height} - startScan, int64_t{height}}));
  if (rows <= 0) return 0;
  // A view on the caller's buffer: it must never free it, also when a copy throws.
  struct BufferView {
    GdiBitmap bitmap;
    ~BufferView() { bitmap.bits = nullptr; }
  } view;
  GdiBitmap& target = view.bitmap;
  target.width = width;
  target.height = rows;
  target.bitCount = bitCount;
  target.rowSize = static_cast<int32_t>(DibRowSize(width, bitCount));
  target.colors = colors;
  std::copy(masks, masks + 3, target.masks);
  target.bits = static_cast<uint8_t*>(bits);
  const bool topDownTarget = h.biHeight < 0;
  const gdi::PixelSource source = gdi::SourceOf(bitmap);
  const int copyWidth = std::min(width, bitmap.width);
  // Scan s (from the bottom) is picture row height-1-s of the bitmap.
  const int sourceTop = bitmap.height - static_cast<int>(startScan) - rows;
  if (!topDownTarget) {
    gdi::CopyBlock(source, 0, sourceTop, target, 0, 0, copyWidth, rows);
  } else {
    // A top-down target holds the same rows in the opposite memory order.
    for (int j = 0; j < rows; ++j)
      gdi::CopyBlock(source, 0, sourceTop + j, target, 0, rows - 1 - j, copyWidth, 1);
  }
  return rows;
}

}  // namespace

int GetDIBits(HDC, HBITMAP bitmap, unsigned startScan, unsigned lines, void* bits,
              BITMAPINFO* info, unsigned usage) {
  if (!bitmap || !bitmap->bits || !info || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  const bool ownFormat = h.biBitCount == 0;
  if (ownFormat) DescribeOwnFormat(*bitmap, h);
  if (!UsableTargetLayout(h)) return 0;
  const std::vector<RGBQUAD> colors = WriteTargetColours(*bitmap, *info);
  uint32_t masks[3] = {0, 0, 0};
  WriteTargetMasks(*bitmap, *info, masks);
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  h.biSizeImage = static_cast<uint32_t>(DibRowSize(h.biWidth, h.biBitCount) * height);
  // Without a buffer, only the header is asked for.
  if (!bits) return ownFormat ? bitmap->height : 0;
  return CopyScans(*bitmap, startScan, lines, h, colors, masks, bits);
}

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
            uint32_t rop) {
  if (!dest || !src || !dest->bitmap || !src->bitmap || rop != SRCCOPY) return false;
  gdi::StretchBlock(gdi::SourceOf(*src->bitmap), xSrc, ySrc, width, height, *dest->bitmap, x, y,
                    width, height);
  return true;
}

// ---- Pixels through a DC ---------------------------------------------------------------

namespace {

// A pixel of the bitmap selected into dc. The stock bitmap of a fresh DC counts as none,
// so that the canvas of a bitmap without pixels reads "outside" everywhere.
bool HasPixel(HDC dc, int x, int y) {
  return dc && dc->bitmap && dc->bitmap != StockBitmap() && x >= 0 && y >= 0 &&
         x < dc->bitmap->width && y < dc->bitmap->height;
}

}  // namespace

uint32_t GetPixel(HDC dc, int x, int y) {
  if (!HasPixel(dc, x, y)) return CLR_INVALID;
  return ReadBitmapPixel(*dc->bitmap, x, y);
}

uint32_t SetPixel(HDC dc, int x, int y, uint32_t color) {
  if (!HasPixel(dc, x, y)) return CLR_INVALID;
  WriteBitmapPixel(*dc->bitmap, x, y, color & 0x00FFFFFF);
  return ReadBitmapPixel(*dc->bitmap, x, y);
}
