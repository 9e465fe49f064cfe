/*
 * Holds the checks on a picture's declared size and the making of the 32-bit bitmap that a decoder
 * then fills. NewDecodedPicture runs CheckPictureData, which runs CheckPictureSize first, and a
 * failed check ends in RefusePicture, which throws. The canvas check stands outside that chain, so
 * a decoder whose format has frames must call it itself. Once the pixels are written,
 * SetPictureTransparency records how their alpha bytes are meant.
 */
#include "picture_formats/decoded_picture.h"

#include <string>

#include "picture_formats/picture_limits.h"
#include "platform/sysutils.h"

namespace {

constexpr const char* SNoPixels = "it declares a picture without pixels";
constexpr const char* STooLarge =
    "%d x %d pixels is larger than Vexilo takes (at most %d on a side and %d pixels)";
constexpr const char* SDataTooSmall =
    "it declares %d x %d pixels but holds only %d bytes (a picture of more than %d pixels "
    "needs a byte for every %d)";
constexpr const char* SCanvasTooLarge =
    "its %d x %d canvas is far larger than the %d x %d frame it holds";

}  // namespace

void RefusePicture(std::string_view format, std::string_view reason) {
  throw EInvalidGraphic(Format(SInvalidPicture, {format, reason}));
}

// The sizes are 64-bit so that a decoder can pass a header's value or a sum of two before
// narrowing it. A side below 1 is tested first and gets its own reason.
void CheckPictureSize(std::string_view format, int64_t width, int64_t height) {
  if (width < 1 || height < 1) RefusePicture(format, SNoPixels);
  if (!picture::PictureSizeAllowed(width, height))
    RefusePicture(format, Format(STooLarge, {static_cast<long long>(width),
                                             static_cast<long long>(height),
                                             static_cast<long long>(picture::kMaxPictureSide),
                                             static_cast<long long>(picture::kMaxPicturePixels)}));
}

void CheckCanvasHoldsFrame(std::string_view format, int64_t canvasWidth, int64_t canvasHeight,
                           int64_t frameWidth, int64_t frameHeight) {
  if (!picture::CanvasFitsFrame(canvasWidth, canvasHeight, frameWidth, frameHeight))
    RefusePicture(format, Format(SCanvasTooLarge, {static_cast<long long>(canvasWidth),
                                                   static_cast<long long>(canvasHeight),
                                                   static_cast<long long>(frameWidth),
                                                   static_cast<long long>(frameHeight)}));
}

void CheckPictureData(std::string_view format, int64_t width, int64_t height, size_t dataBytes) {
  CheckPictureSize(format, width, height);
  // The value kDataNotJudged equals INT64_MAX, so it survives this cast as the largest possible
  // byte count instead of turning negative.
  const auto bytes = static_cast<int64_t>(dataBytes);
  if (!picture::PictureDataPlausible(bytes, width, height)) {
    using picture::kPixelsPerFileByte, picture::kPixelsTakenFreely;
    RefusePicture(format, Format(SDataTooSmall, {static_cast<long long>(width),
                                                 static_cast<long long>(height),
                                                 static_cast<long long>(bytes),
                                                 static_cast<long long>(kPixelsTakenFreely),
                                                 static_cast<long long>(kPixelsPerFileByte)}));
  }
}

void NewDecodedPicture(TBitmap& bitmap, std::string_view format, int64_t width, int64_t height,
                       size_t dataBytes) {
  // The check comes before any change, so a refused picture leaves the bitmap as it was. It also
  // bounds both sides before they are narrowed to int below.
  CheckPictureData(format, width, height, dataBytes);
  bitmap.Assign(nullptr);
  bitmap.SetPixelFormat(TPixelFormat::pf32bit);
  bitmap.SetSizeForOverwrite(static_cast<int>(width), static_cast<int>(height));
}

// Only the format flag changes here, not the pixels.
void SetPictureTransparency(TBitmap& bitmap, bool transparent) {
  bitmap.SetAlphaFormat(transparent ? TAlphaFormat::afDefined : TAlphaFormat::afIgnored);
}
