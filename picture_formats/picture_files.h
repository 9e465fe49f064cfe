// The picture files Vexilo reads, told apart by extension, and the one function that
// loads any of them into a platform bitmap.
#pragma once

#include <array>
#include <memory>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "picture_formats/decoded_picture.h"
#include "picture_formats/svg_decoder.h"
#include "platform/graphics.h"

enum class PictureFileKind { Bmp, Png, Jpeg, Gif, Webp, Heic, Avif, Svg, Unknown };

struct PictureFileExtension {
  std::string_view extension;  // lower case, without dot
  PictureFileKind kind;
};

// Every extension Vexilo reads (the file list's filter, the desktop file's types).
inline constexpr std::array<PictureFileExtension, 11> kPictureFileExtensions = {{
    {"bmp", PictureFileKind::Bmp},
    {"png", PictureFileKind::Png},
    {"jpg", PictureFileKind::Jpeg},
    {"jpeg", PictureFileKind::Jpeg},
    {"jpe", PictureFileKind::Jpeg},
    {"gif", PictureFileKind::Gif},
    {"webp", PictureFileKind::Webp},
    {"heic", PictureFileKind::Heic},
    {"heif", PictureFileKind::Heic},
    {"avif", PictureFileKind::Avif},
    {"svg", PictureFileKind::Svg},
}};

// By the extension after the last dot of the name (DOS or host path), any letter case.
PictureFileKind PictureFileKindOf(std::string_view fileName);

// Decodes a PNG, JPEG, GIF, WebP, HEIC, AVIF or SVG file held in memory into bitmap
// (see decoded_picture.h for what comes out; an SVG is drawn at its natural size). The
// hint is the size the picture will be resized to; only JPEG uses it, to decode at a
// smaller scale. Raises EInvalidGraphic naming the format and the reason.
void DecodePicture(PictureFileKind kind, std::span<const uint8_t> bytes, TBitmap& bitmap,
                   int hintWidth = 0, int hintHeight = 0);

// The refusal of a picture file too large to be read (picture_limits.h).
inline constexpr const char* SPictureFileTooLarge = "The picture file is larger than 1 GB";

// Loads a picture file (DOS or host path) of any kind Vexilo reads. BMP files are read
// by the platform bitmap, exactly as TBitmap::LoadFromFile does, and gain their opacity
// when the header declares an alpha mask (bmp_alpha.h); the other formats come out
// pf32bit. On any failure, an unknown extension included, bitmap is left unchanged
// and EInvalidGraphic (EFOpenError for a file that cannot be opened) is raised.
void LoadPictureFile(const std::string& fileName, TBitmap& bitmap, int hintWidth = 0,
                     int hintHeight = 0);

// An SVG file read and checked (svg_decoder.h), to be drawn at the size it is needed at;
// raises as LoadPictureFile does.
std::unique_ptr<SvgDocument> ReadSvgFile(const std::string& fileName);

// A picture file read for a preview that shows it in a box of boxWidth x boxHeight
// pixels: the picture as LoadPictureFile reads it, or, where the format can be read at a
// reduced scale, a smaller picture still at least the box's size (a JPEG at 1/2, 1/4 or
// 1/8; an interlaced PNG's first pass, 1/8; an SVG drawn at the scale that just covers
// the box; the thumbnail a HEIC or AVIF file carries when it covers the box), which takes a fraction of the time. The
// file's picture is checked as far as that reading goes. On failure bitmap is left
// unchanged and the error raised as LoadPictureFile raises it.
struct PicturePreview {
  PictureSize size;    // the picture's own size, upright
  bool whole = false;  // the bitmap is the picture as LoadPictureFile reads it
};
PicturePreview LoadPicturePreview(const std::string& fileName, int boxWidth, int boxHeight,
                                  TBitmap& bitmap);

// Pictures of more pixels than this take long to read whole (some 20 ms a megapixel).
inline constexpr int64_t kLongReadingPixels = int64_t{1} << 20;

// True when LoadPicturePreview would read a picture of more than kLongReadingPixels
// whole for want of a reduced reading (a PNG that is not interlaced, or whose first pass
// is smaller than the box; a HEIC or AVIF without a thumbnail that covers the box), as
// its header tells; a caller may then read it on a thread
// of its own. False for a file it cannot tell of.
bool PreviewReadingTakesLong(const std::string& fileName, int boxWidth, int boxHeight);
