/*
 * Resizes the working picture into a new picture that takes the main picture's place as the very
 * last step, so an exception on the way leaves the main picture as it was. ResizePicture checks
 * the entered size, prepares the new picture in the main picture's format and gives it to FitInto.
 * Stretch and crop end in Resample, which picks the alpha or the opaque resampler by whether its
 * source has alpha; padding always takes the alpha one, because its bands must be see-through.
 */
#include "resample/resize_command.h"

#include <cstring>

#include "picture_formats/picture_limits.h"
#include "platform/sysutils.h"
#include "resample/alpha_resample.h"
#include "resample/resample.h"

namespace {

// The part `rect` of source as a picture of its own, in a format that keeps what the
// resamplers read: 32-bit rows (with their alpha) as they are, anything else as 24 bits.
void CopyPart(const TBitmap& source, const TRect& rect, TBitmap& part) {
  // rect must lie inside source, as nothing here clips it.
  const bool wide = source.PixelFormat() == TPixelFormat::pf32bit;
  if (!wide && source.PixelFormat() != TPixelFormat::pf24bit) {
    TBitmap converted;
    converted.Assign(&source);
    converted.SetPixelFormat(TPixelFormat::pf24bit);
    // Calls itself only once, since the converted picture is 24-bit and goes straight to the copy
    // below.
    CopyPart(converted, rect, part);
    return;
  }
  const int bytes = wide ? 4 : 3;
  part.SetPixelFormat(wide ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
  part.SetHeight(rect.Height());
  part.SetWidth(rect.Width());
  // Resample asks the part, not the source, whether it has alpha, so the mark has to travel with
  // the bytes.
  part.SetAlphaFormat(source.AlphaFormat());
  for (int y = 0; y < rect.Height(); ++y)
    std::memcpy(part.ScanLine(y), source.ScanLine(rect.Top + y) + rect.Left * bytes,
                static_cast<size_t>(rect.Width()) * bytes);
}

void Resample(const TBitmap& source, TBitmap& destination, const FilterEntry& filter) {
  if (source.HasAlpha())
    ResampleWithAlpha(source, destination, filter.Kernel, filter.Support);
  else {
    // The destination's format comes from the old main picture, which may have been marked as
    // having alpha.
    destination.SetAlphaFormat(TAlphaFormat::afIgnored);
    ResampleFiltered(source, destination, filter.Kernel, filter.Support);
  }
}

// The padded picture: the whole source at its own shape, centred, see-through around.
void ResamplePadded(const TBitmap& source, TBitmap& destination, const FilterEntry& filter) {
  if (source.Empty()) throw Exception(SSourceTooSmall);
  const int dw = destination.Width(), dh = destination.Height();
  // Set before the return for an empty destination, so that one too ends up 32-bit with alpha.
  destination.SetPixelFormat(TPixelFormat::pf32bit);
  destination.SetAlphaFormat(TAlphaFormat::afDefined);
  if (destination.Empty()) return;
  const TRect area = PadRect(source.Width(), source.Height(), dw, dh);
  TBitmap inner;
  inner.SetPixelFormat(TPixelFormat::pf32bit);
  inner.SetHeight(area.Height());
  inner.SetWidth(area.Width());
  ResampleWithAlpha(source, inner, filter.Kernel, filter.Support);
  for (int y = 0; y < dh; ++y) {
    uint8_t* row = destination.ScanLine(y);
    // Clearing the whole row first makes the side bands zero, alpha included. With an area of Top
    // 25 and Bottom 75 in 100 rows, rows 0 to 24 and 75 to 99 stay zero and row 25 takes inner row
    // 0.
    std::memset(row, 0, static_cast<size_t>(dw) * 4);
    if (y >= area.Top && y < area.Bottom)
      std::memcpy(row + area.Left * 4, inner.ScanLine(y - area.Top),
                  static_cast<size_t>(area.Width()) * 4);
  }
}

// The new picture of the fit into mainPicture, whose size and format are set.
void FitInto(const TBitmap& workingPicture, TBitmap& mainPicture, const FilterEntry& filter,
             PictureFit fit) {
  switch (fit) {
    case PictureFit::Stretch:
      Resample(workingPicture, mainPicture, filter);
      return;
    case PictureFit::Crop: {
      if (workingPicture.Empty()) throw Exception(SSourceTooSmall);
      // Without 32-bit pixels the destination would have no room for the alpha of the crop.
      if (workingPicture.HasAlpha()) mainPicture.SetPixelFormat(TPixelFormat::pf32bit);
      if (mainPicture.Empty()) return;
      TBitmap part;
      // Resampling a copy of the crop keeps the taps at its edges from reaching source pixels
      // outside it.
      CopyPart(workingPicture,
               CropRect(workingPicture.Width(), workingPicture.Height(), mainPicture.Width(),
                        mainPicture.Height()),
               part);
      Resample(part, mainPicture, filter);
      return;
    }
    case PictureFit::Pad:
      ResamplePadded(workingPicture, mainPicture, filter);
      return;
  }
}

constexpr const char* SImpossibleSize =
    "A picture of %d x %d pixels cannot be made: each side must be 1 to %d pixels, and "
    "the whole at most %d pixels.";

}  // namespace

std::string ResizeSizeRefusal(int width, int height) {
  if (picture::PictureSizeAllowed(width, height)) return {};
  return Format(SImpossibleSize, {static_cast<long long>(width), static_cast<long long>(height),
                                  static_cast<long long>(picture::kMaxPictureSide),
                                  static_cast<long long>(picture::kMaxPicturePixels)});
}

void ResizePicture(const TBitmap& workingPicture, TBitmap& mainPicture,
                   std::string_view widthText, std::string_view heightText,
                   const FilterEntry& filter, PictureFit fit) {
  // Height is converted first, so when both texts are bad the error is about the height.
  const int height = StrToInt(heightText);
  const int width = StrToInt(widthText);
  if (const std::string refusal = ResizeSizeRefusal(width, height); !refusal.empty())
    throw Exception(refusal);
  // The main picture's pixel format, colour table and resolution, as a single pixel
  // carries them, at the new size; its old pixels are not copied.
  TBitmap resized;
  // An empty main picture has no pixel to take a part from, so it is assigned whole.
  if (mainPicture.Empty())
    resized.Assign(&mainPicture);
  else
    resized.AssignPart(mainPicture, 1, 1);
  resized.SetHeight(height);
  resized.SetWidth(width);
  FitInto(workingPicture, resized, filter, fit);
  // The old main picture ends up in resized and is released with it on return.
  mainPicture.Exchange(resized);
}
