// The software GDI: bitmaps in memory, device contexts and blits between them.
//
// The display it models is true colour: 32 bits per pixel, 96 dots per inch, not
// palette-based (RASTERCAPS without RC_PALETTE). A device-dependent bitmap (DDB) is a
// 32-bit bitmap in that format (a monochrome one stays 1 bit); a DIB section is a
// bitmap of 1, 4, 8, 16, 24 or 32 bits per pixel with its own colour table.
//
// Pixel memory is always bottom-up: row 0 in memory is the bottom row of the picture.
// Rows are padded to a multiple of 4 bytes. 16- and 32-bit pixels are read through the
// bitmap's bit-field masks (5-5-5 and 8-8-8 when none are given).
//
// Colours between formats: a blit into an indexed bitmap stores the nearest entry of
// its colour table (squared RGB distance, lowest index on a tie); into 16 bits the top
// bits of each channel; into 24 and 32 bits the exact colour.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pixel_memory.h"

// ---- Structures ------------------------------------------------------------------------
#pragma pack(push, 1)
struct RGBQUAD {
  uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct RGBTRIPLE {
  uint8_t rgbtBlue, rgbtGreen, rgbtRed;
};
struct PALETTEENTRY {
  uint8_t peRed, peGreen, peBlue, peFlags;
};
struct BITMAPFILEHEADER {  // 14 bytes in a file
  uint16_t bfType;
  uint32_t bfSize;
  uint16_t bfReserved1, bfReserved2;
  uint32_t bfOffBits;
};
struct BITMAPCOREHEADER {  // 12 bytes
  uint32_t bcSize;
  uint16_t bcWidth, bcHeight, bcPlanes, bcBitCount;
};
struct BITMAPINFOHEADER {  // 40 bytes
  uint32_t biSize;
  int32_t biWidth, biHeight;
  uint16_t biPlanes, biBitCount;
  uint32_t biCompression, biSizeImage;
  int32_t biXPelsPerMeter, biYPelsPerMeter;
  uint32_t biClrUsed, biClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14 && sizeof(BITMAPINFOHEADER) == 40);

// A header followed by a full colour table (or, for BI_BITFIELDS, the three masks in
// the first three entries), as the blits and GetDIBits take it.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};

// A logical palette with room for 256 entries.
struct LOGPALETTE {
  uint16_t palVersion;    // 0x300
  uint16_t palNumEntries;
  PALETTEENTRY palPalEntry[256];
};

struct BITMAP {
  int32_t bmType, bmWidth, bmHeight, bmWidthBytes;
  uint16_t bmPlanes, bmBitsPixel;
  void* bmBits;  // null for a DDB
};
struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  uint32_t dsBitfields[3];
};

struct POINT {
  int32_t x, y;
};

// ---- Constants -------------------------------------------------------------------------
inline constexpr uint16_t BMP_SIGNATURE = 0x4D42;  // "BM"
inline constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
inline constexpr unsigned DIB_RGB_COLORS = 0;
inline constexpr uint32_t SRCCOPY = 0x00CC0020;
inline constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;
inline constexpr int BITSPIXEL = 12, PLANES = 14, RASTERCAPS = 38, LOGPIXELSX = 88,
                     LOGPIXELSY = 90;
inline constexpr int RC_BITBLT = 0x1, RC_PALETTE = 0x100, RC_DI_BITMAP = 0x80,
                     RC_STRETCHBLT = 0x800, RC_STRETCHDIB = 0x2000;
inline constexpr int kDisplayBitsPerPixel = 32;
inline constexpr int kDisplayDpi = 96;

// ---- Objects -----------------------------------------------------------------------------
enum class GdiObjectKind { Bitmap, Palette };

struct GdiObject {
  explicit GdiObject(GdiObjectKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  GdiObjectKind kind;
};

// A bitmap: a DIB section or a device-dependent bitmap. Owns its pixel memory.
struct GdiBitmap : GdiObject {
  GdiBitmap() : GdiObject(GdiObjectKind::Bitmap) {}
  ~GdiBitmap() override;

  int32_t width = 0;
  int32_t height = 0;            // always positive: rows are bottom-up
  int bitCount = 0;              // 1, 4, 8, 16, 24 or 32
  bool isDib = false;            // DIB section (true) or DDB (false)
  int32_t rowSize = 0;           // bytes per row, a multiple of 4
  std::vector<RGBQUAD> colors;   // colour table, 2^bitCount entries at most
  uint32_t masks[3] = {0, 0, 0}; // red, green, blue masks for 16 and 32 bits; 0 = default
  int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
  uint8_t* bits = nullptr;       // pixel memory, height * rowSize bytes, zero-filled
  size_t allocated = 0;

  // Row y counted from the top of the picture.
  uint8_t* Row(int y) { return bits + static_cast<size_t>(height - 1 - y) * rowSize; }
  const uint8_t* Row(int y) const {
    return bits + static_cast<size_t>(height - 1 - y) * rowSize;
  }
};
using HGDIOBJ = GdiObject*;
using HBITMAP = GdiBitmap*;
using HANDLE = GdiObject*;

struct GdiPalette : GdiObject {
  GdiPalette() : GdiObject(GdiObjectKind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};
using HPALETTE = GdiPalette*;

// A memory device context: the bitmap selected into it is where drawing goes.
// A fresh one holds a 1 x 1 monochrome stock bitmap, as the platform's do.
struct GdiDC {
  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;
  int stretchMode = BLACKONWHITE;
  POINT brushOrigin{0, 0};
};
using HDC = GdiDC*;

// ---- Functions (names and results as the platform has them) ---------------------------
// Row size of a row of width pixels at bitCount bits: ((width * bits + 31) / 32) * 4.
int64_t DibRowSize(int64_t width, int bitCount);


HDC CreateCompatibleDC(HDC reference);  // reference ignored: there is one display
bool DeleteDC(HDC dc);

// A DIB section from a header and colour table (DIB_RGB_COLORS). The header's height
// must be positive and its compression BI_RGB or BI_BITFIELDS. Returns nullptr (and
// *bits = nullptr) for a bad header, a size whose pixel memory would overflow or not
// fit in memory.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, unsigned usage, void** bits,
                         HANDLE section, uint32_t offset);
// This platform's own variant for a caller that writes every byte of the pixel memory
// itself before anything reads it (a file reader): the same checks and result as
// CreateDIBSection, but the memory's contents are undefined instead of zero, so memory
// freed by an earlier bitmap is taken over without being cleared first.
HBITMAP CreateDIBSectionForOverwrite(HDC dc, const BITMAPINFO* info, unsigned usage,
                                     void** bits);
// A device-dependent bitmap: planes * bitsPerPixel of 1 gives a monochrome bitmap
// (colours black and white), anything else the display's 32-bit format. bits, when not
// null, are word-aligned (2-byte padded) rows top-down, as the platform takes them.
HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel,
                     const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // returns the object selected before
bool DeleteObject(HGDIOBJ object);             // false for a selected object or null
// Fills a BITMAP, or a DIBSECTION when size allows and the object is a DIB section.
// Returns the bytes written, 0 on failure.
int GetObject(HGDIOBJ object, int size, void* out);

int SetStretchBltMode(HDC dc, int mode);  // returns the previous mode
bool SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);
int GetDeviceCaps(HDC dc, int index);

// The platform's fixed 256-colour halftone palette:
//   entries 0 to 215: the colour cube, red, green and blue each one of 0, 51, 102, 153,
//     204, 255; entry 36 r + 6 g + b for the levels r, g, b numbered 0 to 5 (blue
//     fastest). Entry 0 is black, entry 5 pure blue (0, 0, 255), entry 215 white.
//   entries 216 to 255: the grays (v, v, v) with v = (k + 1) * 255 / 41 rounded to the
//     nearest integer for k = 0 to 39.
const std::array<RGBQUAD, 256>& HalftoneColorTable();
HPALETTE CreateHalftonePalette(HDC dc);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool forceBackground);
unsigned RealizePalette(HDC dc);

// Blits from a device-independent bitmap (info + bits, bottom-up, any bit count 1 to
// 32, BI_RGB or BI_BITFIELDS) into the bitmap selected in dc. Rectangles are clipped to
// both bitmaps. Stretching samples the nearest source pixel in both modes; HALFTONE
// differs from COLORONCOLOR only in the colour matching of indexed targets, which is
// the nearest colour in both here. Return the number of rows drawn, 0 on failure.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                  int ySrc, int srcWidth, int srcHeight, const void* bits,
                  const BITMAPINFO* info, unsigned usage, uint32_t rop);
// ySrc counts from the bottom, as in the platform; startScan and lines select rows.
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, int width, int height, int xSrc,
                      int ySrc, unsigned startScan, unsigned lines, const void* bits,
                      const BITMAPINFO* info, unsigned usage);
// Copies rows of a bitmap into a DIB laid out as info's header asks (its biSize,
// biWidth, biHeight and biBitCount). biBitCount 0 asks for the bitmap's own format and,
// when bits is null, only fills in the header and colour table. The header
// gets biSizeImage and the colour table of the bitmap. Returns the rows copied, 0 on
// failure (bitmap selected into a DC other than dc is allowed here).
int GetDIBits(HDC dc, HBITMAP bitmap, unsigned startScan, unsigned lines, void* bits,
              BITMAPINFO* info, unsigned usage);
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
            uint32_t rop);

// Pixels through a DC, in the platform colour value (red in the low byte); GetPixel
// outside the selected bitmap gives 0xFFFFFFFF (CLR_INVALID).
inline constexpr uint32_t CLR_INVALID = 0xFFFFFFFF;
uint32_t GetPixel(HDC dc, int x, int y);
uint32_t SetPixel(HDC dc, int x, int y, uint32_t color);

// ---- Pixel conversion shared by the platform ------------------------------------------
// Colour of pixel (x, y from the top) of a bitmap as a platform colour value (red in
// the low byte, not the 0x00RRGGBB of the row converter).
uint32_t ReadBitmapPixel(const GdiBitmap& bitmap, int x, int y);
// Stores a platform colour value as the bitmap's format holds it.
void WriteBitmapPixel(GdiBitmap& bitmap, int x, int y, uint32_t color);
// Nearest colour-table entry: squared RGB distance, lowest index on a tie.
uint8_t NearestColorIndex(const RGBQUAD* table, int count, uint8_t red, uint8_t green,
                          uint8_t blue);
