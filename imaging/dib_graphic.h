// TDibGraphic: the raster image of the image modules, a picture class of the platform.
//
// The pixels live in a DIB section in one of six formats (ImageFormat). Layout, the
// same as a BMP file's pixel data:
//   - rows bottom-up: picture row y (0 at the top) starts at Bits + (Height-y-1)*RowSize;
//   - RowSize = ((Width * bits + 31) / 32) * 4;
//   - 1 bit: pixel x is bit 7 - x % 8 of byte x / 8; 4 bits: high nibble for even x;
//     8 bits: byte x; 24 bits: bytes 3x, 3x+1, 3x+2 = blue, green, red.
//
// An image is either empty (no pixel memory, InfoHeader all zero) or holds one picture.
// While it holds one it owns a memory DC with the DIB section selected, a canvas on
// that DC and, for indexed formats, a nearest-colour mapper over its own Palette.
// Width, height and format change only through NewImage (and what is built on it).
//
// Per-pixel operations check no coordinates: 0 <= x < Width, 0 <= y < Height is the
// caller's duty.
//
// Failures are EVazodereError unless noted: "Internal error: Invalid image format",
// "CreateDibSection failed", "Dimensions must be change with the NewImage method",
// "Cannot assign a %s to a %s", "GetDIB failed", "Unsupported compression",
// "Unsupported bit count", "The image does not have a palette"; EInvalidGraphic
// "Invalid bitmap".
#pragma once

#include <cstdint>
#include <memory>

#include "palettes/color_word.h"
#include "palettes/image_format.h"
#include "palettes/palette_converter.h"
#include "palettes/palette_record.h"
#include "imaging/image_formats.h"
#include "platform/gdi.h"
#include "platform/graphics.h"
#include "platform/streams.h"

class TDibGraphic : public TGraphic {
 public:
  // An empty image: no pixel memory, width and height 0, format imfBilevel,
  // resolution 0, Palette all zero.
  TDibGraphic();
  ~TDibGraphic() override;  // FreeImage
  TDibGraphic(const TDibGraphic&) = delete;
  TDibGraphic& operator=(const TDibGraphic&) = delete;

  static const TGraphicClassInfo& StaticClass();
  TGraphicClass ClassType() const override { return &StaticClass(); }

  // ---- Whole image -----------------------------------------------------------------
  // Makes a fresh, all-zero image. width and height must be positive. palette is
  // copied (none: the format's DefaultPalette); ignored for imfRgb24. xDpi/yDpi 0 take
  // the display's logical resolution. On any failure the image is left empty and the
  // exception goes on.
  void NewImage(int32_t width, int32_t height, ImageFormat format,
                const PaletteRecord* palette, uint16_t xDpi, uint16_t yDpi);
  // Releases canvas, mapper, DIB section and DC, zeroes InfoHeader. Format and Palette
  // keep their values.
  void FreeImage();

  // Replaces the image by the pixels of a platform bitmap (GDI object).
  void ImportBitmapHandle(HGDIOBJ handle);

  // Source: null, a TDibGraphic (or derived), a TBitmap, another TGraphic, or anything
  // else (the base class's Assign).
  void Assign(const TPersistent* source) override;

  // Reads image number `number` (1-based) of a file from stream into this image. Does
  // nothing here; picture-format classes override it.
  virtual void ReadFrame(TStream& stream, int number);

  // ---- TGraphic --------------------------------------------------------------------
  bool Empty() const override { return bits_ == nullptr; }
  int Width() const override { return info_.bmiHeader.biWidth; }
  int Height() const override { return info_.bmiHeader.biHeight; }
  // Both always raise "Dimensions must be change with the NewImage method".
  void SetWidth(int value) override;
  void SetHeight(int value) override;

  // Unscaled (SetDIBitsToDevice) when rect has the image's size, else stretched
  // (StretchDIBits).
  void Draw(TCanvas& canvas, const TRect& rect) override;

  void LoadFromStream(TStream& stream) override;  // ReadFrame(stream, 1)
  void SaveToStream(TStream& stream) override;    // writes nothing here

  // ---- Fields ----------------------------------------------------------------------
  HBITMAP Handle() const { return handle_; }     // the DIB section; null when empty
  HDC DC() const { return dc_; }                 // null when empty
  uint8_t* Bits() { return bits_; }              // pixel memory, null when empty
  const uint8_t* Bits() const { return bits_; }
  ImageFormat Format() const { return format_; }  // the image's ImageFormat
  // The 40-byte header and the 256-entry colour table (blue, green, red, 0), in the
  // form the DIB blits take. All zero while empty.
  const BITMAPINFO& InfoHeader() const { return info_; }
  int32_t RowSize() const { return rowSize_; }
  TCanvas* Canvas() { return canvas_.get(); }    // bound to DC; null when empty
  const PaletteRecord& Palette() const { return palette_; }

  // Resolution in dots per inch; stored as pixels per metre, rounded half to even.
  int XDpi() const;
  int YDpi() const;
  void SetXDpi(uint16_t dpi);
  void SetYDpi(uint16_t dpi);

  // ---- Pixels (x from the left, y from the top) -------------------------------------
  uint8_t* ScanLine(int y) {
    return bits_ + static_cast<int64_t>(info_.bmiHeader.biHeight - y - 1) * rowSize_;
  }
  const uint8_t* ScanLine(int y) const {
    return bits_ + static_cast<int64_t>(info_.bmiHeader.biHeight - y - 1) * rowSize_;
  }

  // imfRgb24: the stored colour. Indexed: the colour of the pixel's palette entry
  // (black for an index at or beyond the count).
  ColorWord GetPixel(int x, int y) const;
  // imfRgb24: stores c. Indexed: stores the index of the nearest palette colour.
  void SetPixel(int x, int y, ColorWord c);
  // Indexed formats only ("The image does not have a palette" for imfRgb24). The
  // index is taken as its low 8 bits; a 1-bit pixel is set for any value above 0, a
  // 4-bit pixel keeps the low nibble.
  uint8_t GetPixelIndex(int x, int y) const;
  void SetPixelIndex(int x, int y, unsigned index);

 protected:
  // NewImage for a reader that writes every byte of the pixel memory (Height * RowSize)
  // before the image is used: the same image, but the pixel memory is not cleared.
  void NewImageForOverwrite(int32_t width, int32_t height, ImageFormat format,
                            const PaletteRecord* palette, uint16_t xDpi, uint16_t yDpi);

  // Dest: a TDibGraphic (its Assign), or a TBitmap (a 24-bit copy drawn with Draw).
  // Anything else raises "Cannot assign a %s to a %s" ("TDibGraphic", dest's class).
  void AssignTo(TPersistent* dest) const override;

 private:
  using PixelReader = uint32_t (*)(const uint8_t* row, int x);
  using PixelWriter = void (*)(uint8_t* row, int x, uint32_t value);

  void MakeImage(int32_t width, int32_t height, ImageFormat format,
                 const PaletteRecord* palette, uint16_t xDpi, uint16_t yDpi, bool zeroed);
  void AssignDib(const TDibGraphic* source);
  void AssignFromGraphic(TGraphic& source);

  HBITMAP handle_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previousBitmap_ = nullptr;  // selected in dc_ before handle_
  uint8_t* bits_ = nullptr;
  ImageFormat format_ = ImageFormat::imfBilevel;
  alignas(8) BITMAPINFO info_{};  // aligned: the packed header fields sit at natural offsets
  int32_t rowSize_ = 0;
  std::unique_ptr<TCanvas> canvas_;
  PaletteRecord palette_{};
  PixelReader reader_ = nullptr;
  PixelWriter writer_ = nullptr;
  std::unique_ptr<TRgbToPaletteConverter> mapper_;
};
