// What the picture decoders share: their refusal, and the 32-bit bitmap they fill.
//
// A decoded picture is a pf32bit TBitmap: bytes blue, green, red, alpha, ScanLine(y)
// row y from the top; afDefined when the file carries transparency, else afIgnored
// with every alpha byte 255.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/graphics.h"

// A picture's size in pixels, as it is shown (a JPEG turned upright).
struct PictureSize {
  int width = 0;
  int height = 0;
};

// "PNG image is not valid: <reason>"; the format name is the one the player knows.
inline constexpr const char* SInvalidPicture = "%s image is not valid: %s";

// Raises EInvalidGraphic with SInvalidPicture.
[[noreturn]] void RefusePicture(std::string_view format, std::string_view reason);

// Refuses a picture larger than picture_limits.h allows (a side below 1 too).
void CheckPictureSize(std::string_view format, int64_t width, int64_t height);

// Refuses a picture larger than picture_limits.h allows, or one larger than the
// dataBytes of its file can plausibly hold (PictureDataPlausible).
void CheckPictureData(std::string_view format, int64_t width, int64_t height, size_t dataBytes);

// Makes bitmap a pf32bit picture of width x height whose pixels are undefined until
// the decoder overwrites every one, after CheckPictureData.
void NewDecodedPicture(TBitmap& bitmap, std::string_view format, int64_t width, int64_t height,
                       size_t dataBytes);

// The dataBytes of a picture whose size its data does not bound: one drawn at any size
// (SVG, with its own budget), one whose container's sizes are judged before it is decoded
// (HEIF, heif_declared_sizes.h), a band of a file judged whole before (picture_rows.h).
inline constexpr size_t kDataNotJudged = static_cast<size_t>(INT64_MAX);

// Refuses a canvas the decoder would have to hold whole around a first frame far
// smaller than it (picture_limits.h, CanvasFitsFrame).
void CheckCanvasHoldsFrame(std::string_view format, int64_t canvasWidth, int64_t canvasHeight,
                           int64_t frameWidth, int64_t frameHeight);

// Sets the alpha format; an opaque picture's alpha bytes must already be 255.
void SetPictureTransparency(TBitmap& bitmap, bool transparent);
