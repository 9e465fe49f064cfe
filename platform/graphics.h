// Pictures of the platform: TGraphic, TBitmap, TCanvas and TPicture.
//
// Ownership: a TPicture owns its graphic; a TBitmap owns its GDI bitmap and the device
// context of its canvas. File names may be DOS or host paths (dospath.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/streams.h"

// ---- Colours and rectangles ------------------------------------------------------------
// The platform colour value: red in the low byte, then green, then blue, top byte 0.
// A distinct type: never mixed with the image modules' ColorWord.
enum class TColor : uint32_t {};

constexpr TColor RGBColor(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<TColor>(red | (green << 8) | (static_cast<uint32_t>(blue) << 16));
}
constexpr uint32_t ColorValue(TColor c) { return static_cast<uint32_t>(c); }
constexpr uint8_t RedOf(TColor c) { return ColorValue(c) & 0xFF; }
constexpr uint8_t GreenOf(TColor c) { return (ColorValue(c) >> 8) & 0xFF; }
constexpr uint8_t BlueOf(TColor c) { return (ColorValue(c) >> 16) & 0xFF; }
inline constexpr TColor clNone = static_cast<TColor>(0xFFFFFFFF);  // outside a bitmap

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// ---- Class references ----------------------------------------------------------------
class TGraphic;

// What the platform knows of a picture class: its name, its base, how to make one.
struct TGraphicClassInfo {
  const char* name;
  const TGraphicClassInfo* parent;  // null for TGraphic itself
  std::unique_ptr<TGraphic> (*create)();

  bool InheritsFrom(const TGraphicClassInfo* other) const;
};
using TGraphicClass = const TGraphicClassInfo*;

// ---- TPersistent -------------------------------------------------------------------------
class TPersistent {
 public:
  virtual ~TPersistent() = default;
  // Replace this object by a copy of source (null for none). The base asks source to
  // assign itself to this object (AssignTo).
  virtual void Assign(const TPersistent* source);
  virtual std::string ClassName() const = 0;

 protected:
  // The base raises EConvertError "Cannot assign a %s to a %s" (source class, this
  // class).
  virtual void AssignTo(TPersistent* dest) const;

 public:
  // Lets a class's Assign call another object's protected AssignTo.
  static void CallAssignTo(const TPersistent& source, TPersistent* dest) {
    source.AssignTo(dest);
  }
};

class TCanvas;

// ---- TGraphic ----------------------------------------------------------------------------
class TGraphic : public TPersistent {
 public:
  static const TGraphicClassInfo& StaticClass();
  virtual TGraphicClass ClassType() const = 0;
  std::string ClassName() const override { return ClassType()->name; }

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;

  // Draws the picture into rect of canvas, scaled to the rectangle.
  virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;

  // Opens the file read-only (others may not write) and calls LoadFromStream.
  virtual void LoadFromFile(const std::string& fileName);
  // Calls SaveToStream into a replacement of the file (see file_replacement.h): the
  // file is replaced only once the stream holds all of it.
  virtual void SaveToFile(const std::string& fileName);
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) = 0;

  virtual HPALETTE GetPalette() const { return nullptr; }

  // Called by the picture container to learn of changes (repaints of a picture box).
  std::function<void()> OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange();
  }
};

// ---- TCanvas -------------------------------------------------------------------------------
// A drawing surface on a device context.
class TCanvas {
 public:
  explicit TCanvas(HDC dc = nullptr) : dc_(dc) {}
  virtual ~TCanvas() = default;

  HDC Handle() const { return dc_; }
  void SetHandle(HDC dc) { dc_ = dc; }

  // Pixels[x, y]. Read: the platform colour value; all bits set (clNone) outside the
  // bitmap. Write: stored as the bitmap's format holds it; outside it does nothing.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  void Draw(int x, int y, TGraphic& graphic);
  void StretchDraw(const TRect& rect, TGraphic& graphic);

 protected:
  HDC dc_;
};

// ---- TBitmap -------------------------------------------------------------------------------
enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit,
                          pf32bit, pfCustom };
enum class TBitmapHandleType { bmDIB, bmDDB };
// Whether the fourth byte of a 32-bit pixel is its opacity: afIgnored (the byte means
// nothing, every pixel is opaque) or afDefined (0 see-through .. 255 opaque, colours
// not premultiplied).
enum class TAlphaFormat { afIgnored, afDefined };

class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  static const TGraphicClassInfo& StaticClass();
  TGraphicClass ClassType() const override { return &StaticClass(); }

  void Assign(const TPersistent* source) override;

  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  // Setting a side keeps the pixel format, the colour table and the pixels of the area
  // that old and new size share at the top left; new area is white. A new bitmap
  // that was never given a format gets the display's (pfDevice, 32 bits). A side
  // below 1 with the other above 0 gives an empty bitmap of that size (no pixels).
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  // New pixels of width x height in the bitmap's pixel format, their contents undefined:
  // for a reader that writes every byte of every row next (a picture file's decoder),
  // without first clearing and whitening memory it overwrites. The alpha format becomes
  // afIgnored; a side below 1 gives an empty bitmap of that size.
  void SetSizeForOverwrite(int width, int height);

  // pfDevice for a DDB (or RLE data held in the display's format), pf15bit for 16 bits
  // with 5-5-5 masks, pfCustom for other 16/32-bit masks.
  TPixelFormat PixelFormat() const;
  // Converts the pixels: to pf8bit gives the halftone palette, each pixel the nearest
  // colour of it, no dithering; to pf24bit/pf32bit the exact colours; to pf1bit
  // black and white; to pf4bit the first 16 halftone entries. Setting the current
  // format does nothing.
  void SetPixelFormat(TPixelFormat format);
  // afDefined only for a 32-bit bitmap that was given it (a picture file with
  // transparency, a resize from one); any other pixel format reads afIgnored, and a
  // change of pixel format or a load sets afIgnored again.
  TAlphaFormat AlphaFormat() const;
  void SetAlphaFormat(TAlphaFormat format);
  // Has pixels, and their fourth byte is their opacity (AlphaFormat() is afDefined).
  bool HasAlpha() const;
  TBitmapHandleType HandleType() const;
  // bmDDB makes a device-dependent copy in the display's 32-bit format (a monochrome
  // bitmap stays monochrome); bmDIB a DIB section again.
  void SetHandleType(TBitmapHandleType type);

  HBITMAP Handle() const;   // null when empty
  TCanvas& Canvas();

  // Direct row access for hot loops: row y from the top, RowSize() bytes.
  uint8_t* ScanLine(int y);
  const uint8_t* ScanLine(int y) const;
  int RowSize() const;
  int BitCount() const;      // bits per pixel of the storage, 0 when empty

  void Draw(TCanvas& canvas, const TRect& rect) override;

  // Reads BMP data that starts with "BM" and describes one colour plane: info headers
  // of 12 bytes and of 40 bytes or more, 1, 4, 8, 16, 24 or 32 bits per pixel,
  // uncompressed, bit fields, or RLE4/RLE8 (held in the display's format). Top-down
  // rows are turned bottom-up. Anything else raises EInvalidGraphic "Bitmap image is
  // not valid"; a failed load leaves the bitmap as it was.
  void LoadFromStream(TStream& stream) override;
  // Writes the 14-byte file header, the 40-byte info header, the masks for bit-field
  // bitmaps, the colour table (all 2^bits entries for 1, 4 and 8 bits, colours used set
  // to that number) and the rows bottom-up. A DDB is written as 32 bits.
  void SaveToStream(TStream& stream) override;

  // Replace the pixels by a copy of a GDI bitmap (not taken over).
  void AssignHandle(HBITMAP bitmap);

  // Swaps pixels, size, pixel and alpha format with other, without a copy; each
  // bitmap keeps its own canvas and device context, which then show the new pixels.
  // A reader fills a local bitmap and hands it over only once it is complete.
  void Exchange(TBitmap& other);
  // The top-left width x height part of source (sides at most source's): the same
  // pixel format, colour table, resolution and alpha format as Assign gives, as if
  // Assign were followed by SetHeight and SetWidth, without copying the rest.
  void AssignPart(const TBitmap& source, int width, int height);

 protected:
  void AssignTo(TPersistent* dest) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// ---- TPicture ------------------------------------------------------------------------------
class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  std::string ClassName() const override { return "TPicture"; }

  TGraphic* Graphic() const { return graphic_.get(); }
  // Holds a copy of graphic (a new object of its class, Assign-ed), or nothing.
  void SetGraphic(TGraphic* graphic);
  // The held bitmap. A picture that holds nothing or another kind of graphic discards
  // it and holds a new, empty TBitmap; nothing is converted.
  TBitmap& Bitmap();
  int Width() const;   // 0 when there is no graphic
  int Height() const;

  // Picks the class registered last for the file's extension (letter case ignored),
  // creates it and loads the file. Unknown extension: EInvalidGraphic "Unknown picture
  // file extension (.%s)". A failed load keeps the old graphic.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);

  void Assign(const TPersistent* source) override;

  // Called whenever the held graphic changes or is replaced.
  std::function<void()> OnChange;

  // The format registry. The platform registers TBitmap for "bmp" ("Bitmaps") first,
  // when the list is first used. Extensions are stored in lower case.
  static void RegisterFileFormat(const std::string& extension, const std::string& description,
                                 TGraphicClass graphicClass);
  // Removes every registration of graphicClass and of the classes derived from it.
  static void UnregisterGraphicClass(TGraphicClass graphicClass);
  // The class LoadFromFile would pick for an extension (without dot); null if none.
  static TGraphicClass FileFormatClass(const std::string& extension);

 protected:
  void AssignTo(TPersistent* dest) const override;

 private:
  void HookGraphic();
  std::unique_ptr<TGraphic> graphic_;
};

