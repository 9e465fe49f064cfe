/*
 * Gives the picture decoders one way to refuse a file and one way to prepare the bitmap they fill.
 * The size is checked before the bitmap is touched, so a refused size leaves it as it was. After
 * NewDecodedPicture a decoder still has to write the pixels and choose the alpha format.
 */
#include "picture_formats/decoded_picture.h"

#include <string>

#include "picture_formats/picture_limits.h"
#include "platform/sysutils.h"

namespace {

constexpr const char* SNoPixels = "it declares a picture without pixels";
constexpr const char* STooLarge =
    "%d x %d pixels is larger than Vexilo takes (at most %d on a side and %d pixels)";

}  // namespace

void RefusePicture(std::string_view format, std::string_view reason) {
  throw EInvalidGraphic(Format(SInvalidPicture, {format, reason}));
}

void CheckPictureSize(std::string_view format, int64_t width, int64_t height) {
  // Tested apart from the limits, because PictureSizeAllowed also turns down a side below 1 and
  // the message would then call an empty picture too large.
  if (width < 1 || height < 1) RefusePicture(format, SNoPixels);
  // The side and the area are limited separately: 65535 x 4096 is 268431360 pixels and passes,
  // 65535 x 4097 is 268496895 and exceeds 2^28.
  if (!picture::PictureSizeAllowed(width, height))
    RefusePicture(format, Format(STooLarge, {static_cast<long long>(width),
                                             static_cast<long long>(height),
                                             static_cast<long long>(picture::kMaxPictureSide),
                                             static_cast<long long>(picture::kMaxPicturePixels)}));
}

void NewDecodedPicture(TBitmap& bitmap, std::string_view format, int64_t width, int64_t height) {
  CheckPictureSize(format, width, height);
  bitmap.Assign(nullptr);
  bitmap.SetPixelFormat(TPixelFormat::pf32bit);
  // The casts lose nothing, since the check above leaves both sides within 1 to 65535.
  bitmap.SetSizeForOverwrite(static_cast<int>(width), static_cast<int>(height));
}

void SetPictureTransparency(TBitmap& bitmap, bool transparent) {
  bitmap.SetAlphaFormat(transparent ? TAlphaFormat::afDefined : TAlphaFormat::afIgnored);
}
