/*
 * Keeps an image as a Windows DIB section selected into its own memory DC, so the same pixels can
 * be reached as bytes and drawn on through a canvas. MakeImage builds that state in one go and
 * FreeImage takes it down; loading and assigning go through this pair. Pixel access uses a reader
 * and a writer function that MakeImage picks by bit count, with a palette lookup or colour match
 * for the indexed formats. Assign sorts its source by type and copies a DIB, imports a bitmap
 * handle or draws another graphic into a new 24-bit image. Streaming is left empty here for
 * derived classes.
 */
#include "imaging/dib_graphic.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "palettes/default_palettes.h"
#include "imaging/resolution.h"
#include "platform/packed_pixels.h"
#include "platform/sysutils.h"

namespace {

// ---- Pixel readers and writers, one pair per bit count --------------------------------
// A 1-bit pixel is set by any value above 0; a 4-bit pixel keeps the low nibble.
uint32_t Read1(const uint8_t* row, int x) { return ReadBitIndex(row, x); }
void Write1(uint8_t* row, int x, uint32_t value) { WriteBitIndex(row, x, value > 0); }

uint32_t Read4(const uint8_t* row, int x) { return ReadNibbleIndex(row, x); }
void Write4(uint8_t* row, int x, uint32_t value) {
  WriteNibbleIndex(row, x, static_cast<uint8_t>(value));
}

uint32_t Read8(const uint8_t* row, int x) { return row[x]; }
void Write8(uint8_t* row, int x, uint32_t value) { row[x] = static_cast<uint8_t>(value); }

// The first byte of the pixel becomes the lowest byte of the value: bytes 0x10, 0x20, 0x30 give
// 0x302010. DIB pixels store blue first, so blue is lowest. Write24 takes the value apart in the
// same order and drops its top byte.
uint32_t Read24(const uint8_t* row, int x) {
  const uint8_t* p = row + 3 * static_cast<int64_t>(x);
  return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
}
void Write24(uint8_t* row, int x, uint32_t value) {
  uint8_t* p = row + 3 * static_cast<int64_t>(x);
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
}

[[noreturn]] void RaiseNoPalette() { throw EVazodereError("The image does not have a palette"); }

// Runs a clean-up when the scope is left, also by an exception.
template <typename F>
struct Finally {
  // Must not be copied, as the destructor of each copy would run the clean-up again.
  F f;
  ~Finally() { f(); }
};
// Lets the type be deduced from a lambda in braces, as ImportBitmapHandle does; an aggregate has
// no constructor to deduce it from.
template <typename F>
Finally(F) -> Finally<F>;

}  // namespace

// ---- Class ------------------------------------------------------------------------------
const TGraphicClassInfo& TDibGraphic::StaticClass() {
  // Built at the first call and kept for the rest of the run, so its address can stand for the
  // class; TBitmapGraphic's info points to it as its parent.
  static const TGraphicClassInfo info{
      "TDibGraphic", &TGraphic::StaticClass(),
      []() -> std::unique_ptr<TGraphic> { return std::make_unique<TDibGraphic>(); }};
  return info;
}

TDibGraphic::TDibGraphic() = default;

TDibGraphic::~TDibGraphic() { FreeImage(); }

// ---- NewImage / FreeImage ---------------------------------------------------------------
void TDibGraphic::NewImage(int32_t width, int32_t height, ImageFormat format,
                           const PaletteRecord* palette, uint16_t xDpi, uint16_t yDpi) {
  MakeImage(width, height, format, palette, xDpi, yDpi, true);
}

void TDibGraphic::NewImageForOverwrite(int32_t width, int32_t height, ImageFormat format,
                                       const PaletteRecord* palette, uint16_t xDpi,
                                       uint16_t yDpi) {
  // The pixels are undefined until the caller has written all of them, so a caller whose read may
  // throw halfway has to clear them itself, as TBitmapGraphic::ReadWithDecoder does.
  MakeImage(width, height, format, palette, xDpi, yDpi, false);
}

// Replaces the present image; it is gone even when the new one cannot be made. A failure inside
// the try block leaves an empty image, never a half-built one.
void TDibGraphic::MakeImage(int32_t width, int32_t height, ImageFormat format,
                            const PaletteRecord* palette, uint16_t xDpi, uint16_t yDpi,
                            bool zeroed) {
  // Leaves palette_ as it is, which is why a palette pointer into this same image can still be
  // read below.
  FreeImage();
  dc_ = CreateCompatibleDC(nullptr);
  try {
    // Format and palette. The palette is copied before anything is changed, so the
    //    image's own Palette may be passed in.
    const int bitCount = BitsPerPixelOf(format);
    format_ = format;
    const bool indexed = format != ImageFormat::imfRgb24;
    PaletteRecord chosen{};
    if (indexed) chosen = palette ? *palette : DefaultPalette(format);
    // A count of 0 for imfRgb24 ends up in biClrUsed, from which TBitmapGraphic::SaveToStream
    // works out that no colour table is to be written.
    const int count = indexed ? PaletteEntryCount(chosen) : 0;

    // Header and colour table. Sizes that do not fit the header's 32-bit fields
    //    are refused here, as the DIB section could not be made for them anyway.
    const int64_t rowSize = RowSizeOf(width, bitCount);
    // The row size is tested before the product, so the product of two values below 2^31 cannot
    // overflow 64 bits. For example, 30000 x 30000 pixels at 24 bits need 90000 * 30000 =
    // 2,700,000,000 bytes, more than INT32_MAX, and are refused.
    if (width <= 0 || height <= 0 || rowSize > INT32_MAX ||
        rowSize * height > INT32_MAX)
      throw EVazodereError("CreateDibSection failed");
    BITMAPINFOHEADER& h = info_.bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<uint16_t>(bitCount);
    h.biCompression = BI_RGB;
    rowSize_ = static_cast<int32_t>(rowSize);
    // BI_RGB would allow 0 here, but the real size is needed: saving, clearing and copying the
    // pixels take their byte count from this field.
    h.biSizeImage = static_cast<uint32_t>(rowSize * height);
    h.biClrImportant = 0;
    h.biClrUsed = static_cast<uint32_t>(count);
    for (int i = 0; i < count; ++i) {
      const PALETTEENTRY& e = chosen.palPalEntry[i];
      // The two structures order their colours differently: PALETTEENTRY begins with red, RGBQUAD
      // with blue. This table is the one GDI uses when drawing, while GetPixel looks colours up in
      // palette_.
      info_.bmiColors[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
    }
    if (indexed) mapper_ = std::make_unique<TRgbToPaletteConverter>(palette_);

    // Resolution.
    SetXDpi(xDpi != 0 ? xDpi : static_cast<uint16_t>(GetDeviceCaps(dc_, LOGPIXELSX)));
    SetYDpi(yDpi != 0 ? yDpi : static_cast<uint16_t>(GetDeviceCaps(dc_, LOGPIXELSY)));

    // Pixel memory, all zero (undefined for a caller that overwrites all of it).
    void* bits = nullptr;
    handle_ = zeroed ? CreateDIBSection(dc_, &info_, DIB_RGB_COLORS, &bits, nullptr, 0)
                     : CreateDIBSectionForOverwrite(dc_, &info_, DIB_RGB_COLORS, &bits);
    // handle_ is already stored at this point, so if only the bits are missing, the FreeImage in
    // the handler still deletes the section.
    if (!handle_ || !bits) throw EVazodereError("CreateDibSection failed");
    // The memory belongs to the section: it goes with DeleteObject(handle_) and is never freed
    // through bits_.
    bits_ = static_cast<uint8_t*>(bits);

    // The format's pixel reader and writer.
    switch (bitCount) {
      case 1: reader_ = Read1; writer_ = Write1; break;
      case 4: reader_ = Read4; writer_ = Write4; break;
      case 8: reader_ = Read8; writer_ = Write8; break;
      default: reader_ = Read24; writer_ = Write24; break;
    }

    // Select the section into the DC.
    previousBitmap_ = SelectObject(dc_, handle_);

    // The image's own palette.
    palette_ = PaletteRecord{};
    if (indexed) {
      palette_.palNumEntries = static_cast<uint16_t>(count);
      // Copied from the local record, not from the parameter, which may point at the palette_ that
      // has just been reset.
      std::copy_n(chosen.palPalEntry, count, palette_.palPalEntry);
      palette_.palVersion = kPaletteVersion;
    }

    // The drawing surface.
    canvas_ = std::make_unique<TCanvas>(dc_);
  } catch (...) {
    // Works at any stage of the building, since members not yet made are still null from the first
    // FreeImage and are skipped.
    FreeImage();
    throw;
  }
}

// May be called repeatedly or without an image, as each handle is tested first and set to null
// afterwards. format_ and palette_ keep their last values.
void TDibGraphic::FreeImage() {
  // The canvas draws through dc_, so it goes before the DC does.
  canvas_.reset();
  // GDI does not delete a bitmap that is selected into a DC, so the DC's first bitmap is put back
  // before DeleteObject; otherwise the section would leak.
  if (dc_ && previousBitmap_) SelectObject(dc_, previousBitmap_);
  previousBitmap_ = nullptr;
  mapper_.reset();
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
  if (dc_) DeleteDC(dc_);
  dc_ = nullptr;
  bits_ = nullptr;
  // The resolution is part of this header and is lost with it.
  info_ = BITMAPINFO{};
  rowSize_ = 0;
}

// ---- Resolution -------------------------------------------------------------------------
int TDibGraphic::XDpi() const {
  return static_cast<int>(DpiOfPelsPerMetre(info_.bmiHeader.biXPelsPerMeter));
}
int TDibGraphic::YDpi() const {
  return static_cast<int>(DpiOfPelsPerMetre(info_.bmiHeader.biYPelsPerMeter));
}
// The header's pixels per metre are the only store of the resolution, so a value set before
// NewImage does not survive it. Set it afterwards, as ReadFrame of TBitmapGraphic does.
void TDibGraphic::SetXDpi(uint16_t dpi) { info_.bmiHeader.biXPelsPerMeter = PelsPerMetreOfDpi(dpi); }
void TDibGraphic::SetYDpi(uint16_t dpi) { info_.bmiHeader.biYPelsPerMeter = PelsPerMetreOfDpi(dpi); }

// ---- Pixels -----------------------------------------------------------------------------
ColorWord TDibGraphic::GetPixel(int x, int y) const {
  if (format_ == ImageFormat::imfRgb24) return static_cast<ColorWord>(reader_(ScanLine(y), x));
  // The mask keeps the index within 256 entries, whatever the reader returns.
  return ColorWordOf(palette_.palPalEntry[reader_(ScanLine(y), x) & 0xFF]);
}

void TDibGraphic::SetPixel(int x, int y, ColorWord c) {
  // mapper_ exists for indexed formats only, so the 24-bit case must not reach the colour matching
  // below.
  if (format_ == ImageFormat::imfRgb24)
    writer_(ScanLine(y), x, ColorWordValue(c));
  else
    writer_(ScanLine(y), x, mapper_->ColorToIndex(c) & 0xFF);
}

uint8_t TDibGraphic::GetPixelIndex(int x, int y) const {
  if (format_ == ImageFormat::imfRgb24) RaiseNoPalette();
  return static_cast<uint8_t>(reader_(ScanLine(y), x));
}

void TDibGraphic::SetPixelIndex(int x, int y, unsigned index) {
  if (format_ == ImageFormat::imfRgb24) RaiseNoPalette();
  // The writer narrows the index further to its own depth: 18 (0x12) is stored as 18 in an 8-bit
  // image, as 2 in a 4-bit one and as 1 in a 1-bit one.
  writer_(ScanLine(y), x, index & 0xFF);
}

// ---- Dimensions -------------------------------------------------------------------------
void TDibGraphic::SetWidth(int) {
  // Header, row size and pixel memory are made together for one size, so a single dimension cannot
  // change alone.
  throw EVazodereError("Dimensions must be change with the NewImage method");
}
void TDibGraphic::SetHeight(int) {
  throw EVazodereError("Dimensions must be change with the NewImage method");
}

// ---- Streams ----------------------------------------------------------------------------
void TDibGraphic::ReadFrame(TStream&, int) {}
// Loads frame 1 through the virtual ReadFrame, so a derived class gets loading by overriding that
// method alone. In this class itself, loading changes nothing and saving writes nothing.
void TDibGraphic::LoadFromStream(TStream& stream) { ReadFrame(stream, 1); }
void TDibGraphic::SaveToStream(TStream&) {}

// ---- Assign -----------------------------------------------------------------------------
void TDibGraphic::Assign(const TPersistent* source) {
  // Needed because AssignDib frees this image before it reads the source.
  if (source == this) return;
  if (source == nullptr) {
    // Assigning null empties the image.
    AssignDib(nullptr);
  } else if (auto dib = dynamic_cast<const TDibGraphic*>(source)) {
    // Tested before TGraphic, which is also a base of this class; the general case would turn an
    // indexed image into a 24-bit one.
    AssignDib(dib);
  } else if (auto bitmap = dynamic_cast<const TBitmap*>(source)) {
    // The pixels are taken in the display's format (a DDB). A bitmap that is not one
    // yet is converted in a copy, so the caller's bitmap keeps its format.
    if (bitmap->HandleType() == TBitmapHandleType::bmDDB) {
      ImportBitmapHandle(bitmap->Handle());
    } else {
      TBitmap device;
      device.Assign(bitmap);
      device.SetHandleType(TBitmapHandleType::bmDDB);
      ImportBitmapHandle(device.Handle());
    }
  } else if (auto graphic = dynamic_cast<const TGraphic*>(source)) {
    // The cast is there because Draw is not const.
    AssignFromGraphic(const_cast<TGraphic&>(*graphic));
  } else {
    TGraphic::Assign(source);
  }
}

void TDibGraphic::AssignDib(const TDibGraphic* source) {
  FreeImage();
  // An empty source makes this image empty without an error, whereas NewImage would refuse its
  // size.
  if (!source || source->Width() <= 0 || source->Height() <= 0) return;
  const auto xDpi = static_cast<uint16_t>(source->XDpi());
  const auto yDpi = static_cast<uint16_t>(source->YDpi());
  // The palette is passed for 24-bit sources too; MakeImage ignores it for that format.
  NewImage(source->Width(), source->Height(), source->Format(), &source->Palette(), xDpi, yDpi);
  // A source resolution of 0 stays 0 instead of taking the display's.
  SetXDpi(xDpi);
  SetYDpi(yDpi);
  // Equal width and format give equal row sizes, so the rows can be copied as one block, padding
  // included.
  std::memcpy(bits_, source->Bits(),
              static_cast<size_t>(source->Height()) * static_cast<size_t>(source->RowSize()));
}

void TDibGraphic::AssignFromGraphic(TGraphic& source) {
  // A source without width or height makes this throw, after the present image has been freed.
  NewImage(source.Width(), source.Height(), ImageFormat::imfRgb24, nullptr, 0, 0);
  std::memset(bits_, 0, info_.bmiHeader.biSizeImage);
  // canvas_ draws on the DC that holds the section, so the drawing lands in bits_. Whatever the
  // source does not paint stays black.
  source.Draw(*canvas_, TRect{0, 0, Width(), Height()});
}

// ---- AssignTo ---------------------------------------------------------------------------
void TDibGraphic::AssignTo(TPersistent* dest) const {
  if (auto dib = dynamic_cast<TDibGraphic*>(dest)) {
    // The destination does the copying, so it takes over format, palette and resolution as well.
    dib->Assign(this);
  } else if (auto bitmap = dynamic_cast<TBitmap*>(dest)) {
    // Always 24 bits, so an indexed image arrives as plain colours and its palette is not carried
    // over.
    bitmap->SetPixelFormat(TPixelFormat::pf24bit);
    bitmap->SetWidth(Width());
    bitmap->SetHeight(Height());
    // Draw changes only the destination; the image itself is read.
    const_cast<TDibGraphic*>(this)->Draw(bitmap->Canvas(), TRect{0, 0, Width(), Height()});
  } else {
    // A null destination fails both casts and ends here too, named "nil" in the message.
    throw EVazodereError(::Format("Cannot assign a %s to a %s",
                                {std::string_view("TDibGraphic"),
                                 std::string_view(dest ? dest->ClassName() : "nil")}));
  }
}

// ---- ImportBitmapHandle -----------------------------------------------------------------
void TDibGraphic::ImportBitmapHandle(HGDIOBJ handle) {
  // The object behind the handle.
  DIBSECTION section{};
  const int got = handle && handle->kind == GdiObjectKind::Bitmap
                      ? GetObject(handle, sizeof(DIBSECTION), &section)
                      : 0;
  // This and the other checks of the bitmap come before NewImage, so a bitmap refused by them
  // leaves the present image untouched.
  if (got == 0) throw EInvalidGraphic("Invalid bitmap");
  BITMAPINFOHEADER header{};
  // GetObject fills the whole DIBSECTION for a DIB section but only the leading BITMAP part for a
  // device bitmap. In that case the header is built from the bitmap's size, and its zeros mean
  // uncompressed, no colour count and no resolution.
  if (got >= static_cast<int>(sizeof(DIBSECTION)) && section.dsBmih.biSize >= 40) {
    header = section.dsBmih;
    header.biSize = sizeof(BITMAPINFOHEADER);
  } else {
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = section.dsBm.bmWidth;
    header.biHeight = section.dsBm.bmHeight;
  }

  // Bit count; 16 and 32 bits come as 24.
  int bitCount = section.dsBm.bmPlanes * section.dsBm.bmBitsPixel;
  if (bitCount == 16 || bitCount == 32) {
    bitCount = 24;
    // The size given was for the old depth and is worked out again below. A 10 x 2 bitmap takes 80
    // bytes at 32 bits, but 2 rows of 32 bytes, 64 in all, at 24 bits.
    header.biSizeImage = 0;
  }
  header.biBitCount = static_cast<uint16_t>(bitCount);
  header.biPlanes = 1;
  // A negative height marks a top-down DIB; the number of rows is its absolute value.
  const int64_t rows = std::llabs(static_cast<long long>(header.biHeight));
  const int64_t needed = RowSizeOf(header.biWidth, bitCount) * rows;
  if (header.biSizeImage == 0) header.biSizeImage = static_cast<uint32_t>(needed);

  // The pixels, in a buffer never smaller than the rows GetDIBits writes.
  std::vector<uint8_t> pixels(static_cast<size_t>(std::max<int64_t>(header.biSizeImage, needed)));
  auto info = std::make_unique<BITMAPINFO>();
  // GetDIBits reads the wanted depth and size from this header and writes the bitmap's colours
  // into the table behind it, where the palette is taken from below.
  info->bmiHeader = header;
  {
    HDC memoryDC = CreateCompatibleDC(nullptr);
    // Deletes the DC at the end of this block, also when the failed copy throws.
    Finally release{[memoryDC] { DeleteDC(memoryDC); }};
    const int copied = GetDIBits(memoryDC, static_cast<HBITMAP>(handle), 0,
                                 static_cast<unsigned>(rows), pixels.data(), info.get(),
                                 DIB_RGB_COLORS);
    info->bmiHeader = header;
    if (copied == 0) throw EVazodereError("GetDIB failed");
  }

  // Only uncompressed pixels.
  if (header.biCompression != BI_RGB) throw EVazodereError("Unsupported compression");

  // Palette from the colour table, if the header says how many entries it has.
  PaletteRecord palette{};
  // The upper limit keeps the loop inside the 256 palette entries.
  const bool hasPalette = header.biClrUsed >= 1 && header.biClrUsed <= 256;
  if (hasPalette) {
    palette.palVersion = kPaletteVersion;
    palette.palNumEntries = static_cast<uint16_t>(header.biClrUsed);
    for (uint32_t i = 0; i < header.biClrUsed; ++i) {
      const RGBQUAD& q = info->bmiColors[i];
      palette.palPalEntry[i] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
    }
  }

  // Resolution.
  auto dpiOf = [](int32_t pelsPerMetre) -> uint16_t {
    // 0 makes NewImage take the display's resolution.
    if (pelsPerMetre <= 0) return 0;
    const int64_t dpi = DpiOfPelsPerMetre(pelsPerMetre);
    // A value too large for 16 bits counts as not given; the bare cast would turn 65537 into 1.
    return dpi > 65535 || dpi < 0 ? 0 : static_cast<uint16_t>(dpi);
  };

  // The image.
  NewImage(header.biWidth, header.biHeight, ImageFormatOfBitCount(bitCount),
           hasPalette ? &palette : nullptr, dpiOf(header.biXPelsPerMeter),
           dpiOf(header.biYPelsPerMeter));
  // The smaller of the two sizes keeps the copy inside both buffers, since the header's size may
  // differ from the one NewImage computed.
  std::memcpy(bits_, pixels.data(),
              std::min<size_t>(header.biSizeImage, info_.bmiHeader.biSizeImage));
}

// ---- Draw -------------------------------------------------------------------------------
void TDibGraphic::Draw(TCanvas& canvas, const TRect& rect) {
  HDC dest = canvas.Handle();
  // Without an image or a destination DC, nothing is drawn and no error is raised.
  if (Empty() || !dest) return;
  // Stretch mode.
  if (format_ == ImageFormat::imfRgb24) {
    SetStretchBltMode(dest, COLORONCOLOR);
  } else {
    // Averages pixels when scaling, which for few colours looks better than dropping rows and
    // columns.
    SetStretchBltMode(dest, HALFTONE);
    // Windows asks for the brush origin to be set after HALFTONE is chosen, or the brush pattern
    // may be misaligned.
    SetBrushOrgEx(dest, 0, 0, nullptr);
  }
  // Unscaled when the rectangle has the image's size, stretched otherwise.
  const int width = Width(), height = Height();
  if (rect.Width() == width && rect.Height() == height) {
    SetDIBitsToDevice(dest, rect.Left, rect.Top, width, height, 0, 0, 0,
                      static_cast<unsigned>(height), bits_, &info_, DIB_RGB_COLORS);
  } else {
    StretchDIBits(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), 0, 0, width, height,
                  bits_, &info_, DIB_RGB_COLORS, SRCCOPY);
  }
}

