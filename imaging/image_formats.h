// Facts about the image formats and the registry of picture file formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "colour/image_format.h"
#include "platform/graphics.h"

// 1, 4, 8, 4, 8, 24 for the six formats; EVazodereError "Internal error: Invalid image
// format" for any other value.
int BitsPerPixelOf(ImageFormat format);

// "Black and white", "16 shades of gray", ...; empty for a value outside the six.
std::string ImageFormatDescription(ImageFormat format);

// Bytes of one pixel row, padded to a multiple of 4: ((width * bits + 31) div 32) * 4.
// 64-bit so that large sizes do not wrap.
int64_t RowSizeOf(int64_t width, int bits);

// 1: imfBilevel, 4: imfPalette4, 8: imfPalette8, 24: imfRgb24; EVazodereError
// "Unsupported bit count" otherwise. A device bitmap never yields a gray format.
ImageFormat ImageFormatOfBitCount(int bits);

// One entry of the image modules' format list.
struct ImageFileFormat {
  std::string extension;  // upper case, without dot
  TGraphicClass graphicClass;
};

// Registers graphicClass with the platform picture container for the extension (which
// stores it in lower case), then records (upper-case extension, class) in the format
// list. Only between the image modules' start and end.
void RegisterImageFileFormat(const std::string& extension, const std::string& description,
                             TGraphicClass graphicClass);

// The format list, in order of registration; empty outside start and end.
const std::vector<ImageFileFormat>& ImageFileFormats();
