// TBitmap: a GDI bitmap (DIB section or device bitmap) with its format, size, canvas
// and BMP file support.
#include <algorithm>
#include <cstring>

#include "platform/bmp_io.h"
#include "platform/gdi_internal.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"

namespace {

// Holds a picture as one GDI bitmap plus a description of how its pixels are stored, and keeps the
// two in step through resizes, conversions, copies and BMP loads. These operations build the
// complete new bitmap first and then hand it to Impl::Replace, which points the canvas's device
// context at it, frees the old one and takes over its size and format. Given no pixels, Replace
// leaves size and format alone, so callers set the size themselves afterwards, and the kept format
// shapes the next pixels. Changed() comes last, when the object is consistent again.
constexpr const char* SScanLineRange = "Scan line index out of range";
constexpr const char* SInvalidPixelFormat = "Invalid pixel format";
constexpr uint32_t kWhite = 0x00FFFFFF;

using OwnedBitmap = std::unique_ptr<GdiBitmap>;

// How a bitmap stores its pixels; kept while the bitmap has none.
struct StorageFormat {
  // The defaults describe a device bitmap in the display's format, which a bitmap uses until it is
  // given another.
  int bitCount = kDisplayBitsPerPixel;
  bool isDib = false;
  std::vector<RGBQUAD> colors;
  // All zero means that no masks are named; EffectiveMasks then supplies the defaults for the bit
  // count.
  uint32_t masks[3] = {0, 0, 0};
};

StorageFormat FormatOf(const GdiBitmap& bitmap) {
  StorageFormat f;
  f.bitCount = bitmap.bitCount;
  f.isDib = bitmap.isDib;
  f.colors = bitmap.colors;
  std::copy(bitmap.masks, bitmap.masks + 3, f.masks);
  return f;
}

bool IsMonochrome(const StorageFormat& f) {
  const auto& mono = gdi::MonochromeColors();
  // The size test must come before memcmp, which reads two entries. The table must match byte for
  // byte, so a 1-bit bitmap with other colours, or with the same two swapped, is not monochrome
  // here.
  return f.bitCount == 1 && f.colors.size() == 2 && std::memcmp(f.colors.data(), mono.data(),
                                                                2 * sizeof(RGBQUAD)) == 0;
}

// Compares effective masks, not stored ones: a 16-bit format with all-zero masks matches 0x7C00,
// 0x03E0, 0x001F and so reads as pf15bit.
bool MasksAre(const StorageFormat& f, uint32_t r, uint32_t g, uint32_t b) {
  uint32_t m[3];
  EffectiveMasks(f.bitCount, f.masks, m);
  return m[0] == r && m[1] == g && m[2] == b;
}

TPixelFormat PixelFormatOf(const StorageFormat& f) {
  // Tested before the bit count, so a monochrome device bitmap reports pfDevice and not pf1bit.
  if (!f.isDib) return TPixelFormat::pfDevice;
  switch (f.bitCount) {
    case 1: return TPixelFormat::pf1bit;
    case 4: return TPixelFormat::pf4bit;
    case 8: return TPixelFormat::pf8bit;
    case 16:
      if (MasksAre(f, 0x7C00, 0x03E0, 0x001F)) return TPixelFormat::pf15bit;
      if (MasksAre(f, 0xF800, 0x07E0, 0x001F)) return TPixelFormat::pf16bit;
      return TPixelFormat::pfCustom;
    case 24: return TPixelFormat::pf24bit;
    case 32:
      return MasksAre(f, 0xFF0000, 0xFF00, 0xFF) ? TPixelFormat::pf32bit : TPixelFormat::pfCustom;
    default: return TPixelFormat::pfCustom;
  }
}

// The counterpart of PixelFormatOf: the result must read back as the format asked for. pf15bit and
// pf32bit can leave the masks zero because the defaults already mean 5-5-5 and 8-8-8; 5-6-5 has to
// be spelled out, or it would read back as pf15bit. pfCustom names no particular masks and is
// refused.
StorageFormat StorageOf(TPixelFormat format) {
  StorageFormat f;
  f.isDib = true;
  const auto& halftone = HalftoneColorTable();
  switch (format) {
    case TPixelFormat::pfDevice: f.isDib = false; f.bitCount = kDisplayBitsPerPixel; break;
    case TPixelFormat::pf1bit: f.bitCount = 1; f.colors = gdi::MonochromeColors(); break;
    case TPixelFormat::pf4bit:
      f.bitCount = 4;
      f.colors.assign(halftone.begin(), halftone.begin() + 16);
      break;
    case TPixelFormat::pf8bit: f.bitCount = 8; f.colors.assign(halftone.begin(), halftone.end()); break;
    case TPixelFormat::pf15bit: f.bitCount = 16; break;
    case TPixelFormat::pf16bit:
      f.bitCount = 16;
      f.masks[0] = 0xF800;
      f.masks[1] = 0x07E0;
      f.masks[2] = 0x001F;
      break;
    case TPixelFormat::pf24bit: f.bitCount = 24; break;
    case TPixelFormat::pf32bit: f.bitCount = 32; break;
    case TPixelFormat::pfCustom: throw EInvalidGraphic(SInvalidPixelFormat);
  }
  return f;
}

OwnedBitmap MakeBitmap(int width, int height, const StorageFormat& f) {
  const bool anyMask = (f.masks[0] | f.masks[1] | f.masks[2]) != 0;
  OwnedBitmap bitmap(gdi::NewBitmap(width, height, f.bitCount, f.isDib, f.colors,
                                    anyMask ? f.masks : nullptr));
  // Turns a failed allocation into an exception, so callers that build before they replace still
  // hold their old pixels.
  if (!bitmap) throw EOutOfMemory(SOutOfMemory);
  return bitmap;
}

// A copy of bitmap in format f, the colours converted.
OwnedBitmap Converted(const GdiBitmap& bitmap, const StorageFormat& f) {
  OwnedBitmap copy = MakeBitmap(bitmap.width, bitmap.height, f);
  gdi::CopyBlock(gdi::SourceOf(bitmap), 0, 0, *copy, 0, 0, bitmap.width, bitmap.height);
  copy->xPelsPerMeter = bitmap.xPelsPerMeter;
  copy->yPelsPerMeter = bitmap.yPelsPerMeter;
  return copy;
}

OwnedBitmap Duplicate(const GdiBitmap& bitmap) {
  OwnedBitmap copy = MakeBitmap(bitmap.width, bitmap.height, FormatOf(bitmap));
  // Copies the rows raw, which works because size and format are the same on both sides. Unlike
  // Converted it maps no colours, so indices and the fourth byte of 32-bit pixels survive
  // unchanged.
  std::memcpy(copy->bits, bitmap.bits, static_cast<size_t>(bitmap.rowSize) * bitmap.height);
  copy->xPelsPerMeter = bitmap.xPelsPerMeter;
  copy->yPelsPerMeter = bitmap.yPelsPerMeter;
  return copy;
}

}  // namespace

// The state behind a TBitmap. While handle is set, width, height and format mirror it; without
// pixels they stand alone, so a bitmap can be 0 x 8 and still remember its format.
struct TBitmap::Impl {
  OwnedBitmap handle;     // null while the bitmap has no pixels
  int width = 0, height = 0;
  bool formatGiven = false;
  TAlphaFormat alphaFormat = TAlphaFormat::afIgnored;
  StorageFormat format;   // the handle's format, or the one the next pixels get
  HDC dc = nullptr;       // the canvas's device context, made on first use
  // The bitmap the device context came with; selected again whenever there are no pixels to show,
  // and before the context is deleted.
  HBITMAP stock = nullptr;
  TCanvas canvas;

  ~Impl() {
    if (dc) {
      // Runs before the members are destroyed, so handle is no longer selected into a device
      // context when it is freed.
      SelectObject(dc, stock);
      DeleteDC(dc);
    }
  }

  // Points the canvas's device context at the pixels held now (or at none).
  void SelectHandle() {
    if (dc) SelectObject(dc, handle ? handle.get() : stock);
  }
  void DeselectHandle() {
    if (dc) SelectObject(dc, stock);
  }

  // Takes over new pixels (or none) and keeps the canvas on them.
  void Replace(OwnedBitmap bitmap) {
    // The new bitmap is selected before the assignment below frees the old one; the other way
    // round, the device context would briefly refer to freed pixels.
    if (dc) SelectObject(dc, bitmap ? bitmap.get() : stock);
    handle = std::move(bitmap);
    if (handle) {
      width = handle->width;
      height = handle->height;
      format = FormatOf(*handle);
      formatGiven = true;
    }
  }
};

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) {}
TBitmap::~TBitmap() = default;

const TGraphicClassInfo& TBitmap::StaticClass() {
  // One static object, so its address identifies the class: ClassType returns it and derived
  // classes can name it as their parent.
  static const TGraphicClassInfo info{
      "TBitmap", &TGraphic::StaticClass(),
      []() -> std::unique_ptr<TGraphic> { return std::make_unique<TBitmap>(); }};
  return info;
}

void TBitmap::Assign(const TPersistent* source) {
  if (!source) {
    impl_->Replace(nullptr);
    impl_->width = impl_->height = 0;
    Changed();
    return;
  }
  if (const auto* other = dynamic_cast<const TBitmap*>(source)) {
    if (other == this) return;
    OwnedBitmap copy = other->impl_->handle ? Duplicate(*other->impl_->handle) : nullptr;
    impl_->Replace(std::move(copy));
    // Replace has set these already if there are pixels. An empty source may still have a side or
    // a chosen format, and these carry over too.
    impl_->width = other->impl_->width;
    impl_->height = other->impl_->height;
    impl_->format = other->impl_->format;
    impl_->formatGiven = other->impl_->formatGiven;
    impl_->alphaFormat = other->impl_->alphaFormat;
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

void TBitmap::AssignTo(TPersistent* dest) const {
  if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
    bitmap->Assign(this);
    return;
  }
  TGraphic::AssignTo(dest);
}

bool TBitmap::Empty() const { return !impl_->handle; }
int TBitmap::Width() const { return impl_->width; }
int TBitmap::Height() const { return impl_->height; }

namespace {

// New pixels of width x height in the bitmap's format: the shared top-left area copied,
// the rest white.
OwnedBitmap Resized(const GdiBitmap* old, int width, int height, const StorageFormat& f) {
  OwnedBitmap bitmap = MakeBitmap(width, height, f);
  int keepWidth = 0, keepHeight = 0;
  if (old) {
    keepWidth = std::min(width, old->width);
    keepHeight = std::min(height, old->height);
    gdi::CopyBlock(gdi::SourceOf(*old), 0, 0, *bitmap, 0, 0, keepWidth, keepHeight);
    bitmap->xPelsPerMeter = old->xPelsPerMeter;
    bitmap->yPelsPerMeter = old->yPelsPerMeter;
  }
  // Two blocks cover the new area: the strip right of the kept pixels, then everything below them.
  // Growing 10 x 8 to 15 x 9 keeps 10 x 8 and fills 5 x 8 at (10, 0) and 15 x 1 at (0, 8). Without
  // old pixels both kept sides are 0 and the second block whitens the whole bitmap.
  gdi::FillBlock(*bitmap, keepWidth, 0, width - keepWidth, keepHeight, kWhite);
  gdi::FillBlock(*bitmap, 0, keepHeight, width, height - keepHeight, kWhite);
  return bitmap;
}

}  // namespace

void TBitmap::AssignPart(const TBitmap& source, int width, int height) {
  if (&source == this) return;
  // Clamped to the source, so Resized has only shared area to copy and nothing to whiten.
  width = std::clamp(width, 0, source.impl_->width);
  height = std::clamp(height, 0, source.impl_->height);
  const GdiBitmap* pixels = source.impl_->handle.get();
  impl_->Replace(pixels && width > 0 && height > 0
                     ? Resized(pixels, width, height, source.impl_->format)
                     : nullptr);
  impl_->width = width;
  impl_->height = height;
  impl_->format = source.impl_->format;
  impl_->formatGiven = source.impl_->formatGiven;
  impl_->alphaFormat = source.impl_->alphaFormat;
  Changed();
}

void TBitmap::SetWidth(int value) {
  value = std::max(value, 0);  // a negative side is taken as 0
  if (value == impl_->width) return;
  if (value > 0 && impl_->height > 0) {
    // Resized reads the old pixels before Replace frees them. It also runs when the bitmap was
    // empty with only its height set, and then gives all white.
    impl_->Replace(Resized(impl_->handle.get(), value, impl_->height, impl_->format));
  } else {
    // The pixels are gone for good but the format stays: 10 x 8 set to width 0 becomes an empty 0
    // x 8, and setting width 4 then gives a white 4 x 8.
    impl_->Replace(nullptr);
  }
  impl_->width = value;
  Changed();
}

void TBitmap::SetHeight(int value) {
  value = std::max(value, 0);
  if (value == impl_->height) return;
  if (value > 0 && impl_->width > 0) {
    impl_->Replace(Resized(impl_->handle.get(), impl_->width, value, impl_->format));
  } else {
    impl_->Replace(nullptr);
  }
  impl_->height = value;
  Changed();
}

void TBitmap::SetSizeForOverwrite(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width > 0 && height > 0) {
    const StorageFormat& f = impl_->format;
    const bool anyMask = (f.masks[0] | f.masks[1] | f.masks[2]) != 0;
    // Allocated directly and not through MakeBitmap, whose bitmaps do not ask NewBitmap to leave
    // the contents undefined. f refers to impl_->format, which Replace overwrites, so it must not
    // be used after that call.
    OwnedBitmap bitmap(gdi::NewBitmap(width, height, f.bitCount, f.isDib, f.colors,
                                      anyMask ? f.masks : nullptr, false));
    if (!bitmap) throw EOutOfMemory(SOutOfMemory);
    impl_->Replace(std::move(bitmap));
  } else {
    impl_->Replace(nullptr);
  }
  impl_->width = width;
  impl_->height = height;
  impl_->alphaFormat = TAlphaFormat::afIgnored;
  Changed();
}

TPixelFormat TBitmap::PixelFormat() const {
  return impl_->formatGiven ? PixelFormatOf(impl_->format) : TPixelFormat::pfDevice;
}

TAlphaFormat TBitmap::AlphaFormat() const {
  // The stored value counts only for pf32bit; a device bitmap reads afIgnored even if it has 32
  // bits per pixel.
  return PixelFormat() == TPixelFormat::pf32bit ? impl_->alphaFormat : TAlphaFormat::afIgnored;
}

void TBitmap::SetAlphaFormat(TAlphaFormat format) { impl_->alphaFormat = format; }

bool TBitmap::HasAlpha() const { return !Empty() && AlphaFormat() == TAlphaFormat::afDefined; }

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == PixelFormat()) return;
  impl_->alphaFormat = TAlphaFormat::afIgnored;
  StorageFormat target = StorageOf(format);
  if (impl_->handle) {
    impl_->Replace(Converted(*impl_->handle, target));
  } else {
    // Without pixels there is nothing to convert; the format is kept for the bitmap that a later
    // resize creates.
    impl_->format = std::move(target);
    impl_->formatGiven = true;
  }
  Changed();
}

TBitmapHandleType TBitmap::HandleType() const {
  return impl_->format.isDib ? TBitmapHandleType::bmDIB : TBitmapHandleType::bmDDB;
}

void TBitmap::SetHandleType(TBitmapHandleType type) {
  if (type == HandleType()) return;
  StorageFormat target;
  if (type == TBitmapHandleType::bmDDB) {
    // A device copy: monochrome stays monochrome, everything else the display's format.
    if (IsMonochrome(impl_->format)) {
      // Overrides the display format that target starts with.
      target.bitCount = 1;
      target.colors = gdi::MonochromeColors();
    }
    target.isDib = false;
  } else {
    target = impl_->format;
    // Keeps bit count, colours and masks and changes only the kind: a 32-bit device bitmap becomes
    // a 32-bit DIB section.
    target.isDib = true;
  }
  if (impl_->handle) {
    impl_->Replace(Converted(*impl_->handle, target));
  } else {
    impl_->format = std::move(target);
    impl_->formatGiven = true;
  }
  Changed();
}

HBITMAP TBitmap::Handle() const { return impl_->handle.get(); }

TCanvas& TBitmap::Canvas() {
  if (!impl_->dc) {
    // The device context is made only when a canvas is asked for. From then on Replace and
    // Exchange keep it on the current pixels, so the returned reference stays usable across
    // resizes and loads.
    impl_->dc = CreateCompatibleDC(nullptr);
    impl_->stock = impl_->dc->bitmap;
    if (impl_->handle) SelectObject(impl_->dc, impl_->handle.get());
    impl_->canvas.SetHandle(impl_->dc);
  }
  return impl_->canvas;
}

uint8_t* TBitmap::ScanLine(int y) {
  if (!impl_->handle || y < 0 || y >= impl_->height) throw EInvalidGraphic(SScanLineRange);
  return impl_->handle->Row(y);
}

const uint8_t* TBitmap::ScanLine(int y) const {
  if (!impl_->handle || y < 0 || y >= impl_->height) throw EInvalidGraphic(SScanLineRange);
  return impl_->handle->Row(y);
}

int TBitmap::RowSize() const { return impl_->handle ? impl_->handle->rowSize : 0; }
int TBitmap::BitCount() const { return impl_->handle ? impl_->handle->bitCount : 0; }

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
  HDC dc = canvas.Handle();
  // Either side may have no pixels; drawing then does nothing.
  if (!impl_->handle || !dc || !dc->bitmap) return;
  const GdiBitmap& source = *impl_->handle;
  gdi::StretchBlock(gdi::SourceOf(source), 0, 0, source.width, source.height, *dc->bitmap,
                    rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TBitmap::LoadFromStream(TStream& stream) {
  OwnedBitmap loaded = bmp::Read(stream);  // throws before anything here changes
  impl_->Replace(std::move(loaded));
  impl_->alphaFormat = TAlphaFormat::afIgnored;
  Changed();
}

void TBitmap::SaveToStream(TStream& stream) {
  // An empty bitmap writes no bytes at all, not even a header.
  if (impl_->handle) bmp::Write(*impl_->handle, stream);
}

void TBitmap::AssignHandle(HBITMAP bitmap) {
  if (!bitmap || !bitmap->bits) {
    Assign(nullptr);
    return;
  }
  // The caller's bitmap is only read; this object owns the duplicate.
  impl_->Replace(Duplicate(*bitmap));
  Changed();
}

void TBitmap::Exchange(TBitmap& other) {
  if (&other == this) return;
  // A GDI bitmap is selected into one device context at a time: both let go first.
  impl_->DeselectHandle();
  other.impl_->DeselectHandle();
  std::swap(impl_->handle, other.impl_->handle);
  std::swap(impl_->width, other.impl_->width);
  std::swap(impl_->height, other.impl_->height);
  std::swap(impl_->formatGiven, other.impl_->formatGiven);
  std::swap(impl_->alphaFormat, other.impl_->alphaFormat);
  std::swap(impl_->format, other.impl_->format);
  // Each device context stayed with its own Impl, so it now has to select the bitmap that arrived
  // through the swap.
  impl_->SelectHandle();
  other.impl_->SelectHandle();
  Changed();
  other.Changed();
}
