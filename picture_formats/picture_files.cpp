/*
 * Turns a file name into a picture kind by its extension alone, then sends the file's bytes to the
 * decoder of that kind. Bytes are read through PictureFileBytes, which judges the start of a file
 * before it takes memory for the whole. Full loads and previews share the kind lookup, and a
 * preview falls back on the full load for formats without a reduced reading. Loads and previews
 * decode into a local bitmap and exchange it with the caller's as the last step that can matter,
 * so an exception on the way leaves the caller's picture as it was.
 */
#include "picture_formats/picture_files.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cctype>
#include <vector>

#include "picture_formats/bmp_alpha.h"
#include "picture_formats/gif_decoder.h"
#include "picture_formats/heif_decoder.h"
#include "picture_formats/jpeg_decoder.h"
#include "picture_formats/picture_limits.h"
#include "picture_formats/picture_start.h"
#include "picture_formats/png_decoder.h"
#include "picture_formats/webp_decoder.h"
#include "platform/pixel_memory.h"
#include "platform/streams.h"
#include "platform/sysutils.h"

namespace {

constexpr const char* SNoDecoder = "Internal error: no decoder for this picture file";

// The extension after the last dot of the file's own name, lower case; empty if none.
std::string ExtensionOf(std::string_view fileName) {
  // The colon counts as a separator for names such as "C:photo.png". Cutting the folders off first
  // keeps a dot in one of them, as in "a.b/readme", from being taken for an extension.
  const size_t nameStart = fileName.find_last_of("/\\:");
  const std::string_view name =
      nameStart == std::string_view::npos ? fileName : fileName.substr(nameStart + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(name.substr(dot + 1));
  // The byte goes in as unsigned char because tolower is undefined for negative values, which
  // bytes above 127 would be where char is signed.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// Whether an interlaced PNG's first pass, an eighth of each side, covers the box.
bool FirstPassCovers(const PngHeader& header, int boxWidth, int boxHeight) {
  // The sides round up because the pass takes every eighth pixel starting with the first: a width
  // of 1001 gives 126 columns.
  return header.interlaced && (header.size.width + 7) / 8 >= boxWidth &&
         (header.size.height + 7) / 8 >= boxHeight;
}

// An SVG for the preview: drawn at the scale that just covers the box, never above its
// natural size, which LoadPictureFile draws.
PicturePreview PreviewSvg(const std::string& fileName, int boxWidth, int boxHeight,
                          TBitmap& bitmap) {
  // The file's bytes live only until the end of this statement, so the document has to do without
  // them when it is drawn below.
  const SvgDocument document(PictureFileBytes(fileName, PictureFileKind::Svg).Bytes());
  const PictureSize natural = document.PixelSize();
  // The larger ratio makes both sides reach the box: 800 x 400 in a 100 x 100 box gives max(0.125,
  // 0.25), so 200 x 100 is drawn.
  const double scale = std::min(1.0, std::max(static_cast<double>(boxWidth) / natural.width,
                                              static_cast<double>(boxHeight) / natural.height));
  const PictureSize drawn{std::max(1, static_cast<int>(std::ceil(natural.width * scale))),
                          std::max(1, static_cast<int>(std::ceil(natural.height * scale)))};
  TBitmap loaded;
  document.DrawStretched(loaded, drawn.width, drawn.height);
  bitmap.Exchange(loaded);
  return {natural, drawn.width == natural.width && drawn.height == natural.height};
}

}  // namespace

// The file is not opened, so its content has no say. A name without an extension yields an empty
// string, which matches no entry and gives Unknown.
PictureFileKind PictureFileKindOf(std::string_view fileName) {
  const std::string extension = ExtensionOf(fileName);
  for (const PictureFileExtension& known : kPictureFileExtensions)
    if (known.extension == extension) return known.kind;
  return PictureFileKind::Unknown;
}

void DecodePicture(PictureFileKind kind, std::span<const uint8_t> bytes, TBitmap& bitmap,
                   int hintWidth, int hintHeight) {
  switch (kind) {
    case PictureFileKind::Png: DecodePng(bytes, bitmap); return;
    case PictureFileKind::Jpeg: DecodeJpeg(bytes, bitmap, hintWidth, hintHeight); return;
    case PictureFileKind::Gif: DecodeGif(bytes, bitmap); return;
    case PictureFileKind::Webp: DecodeWebp(bytes, bitmap); return;
    case PictureFileKind::Heic:
    case PictureFileKind::Avif: DecodeHeif(PictureFormatName(kind), bytes, bitmap); return;
    case PictureFileKind::Svg: DecodeSvg(bytes, bitmap); return;
    // BMP files have their own path in LoadPictureFile, so this kind ends in the exception like
    // Unknown.
    case PictureFileKind::Bmp:
    case PictureFileKind::Unknown: break;
  }
  throw EInvalidGraphic(SNoDecoder);
}

void LoadPictureFile(const std::string& fileName, TBitmap& bitmap, int hintWidth,
                     int hintHeight) {
  const PictureFileKind kind = PictureFileKindOf(fileName);
  // Refused before the file is opened, so a missing file with an unknown extension gets this error
  // as well.
  if (kind == PictureFileKind::Unknown)
    throw EInvalidGraphic(Format(SUnknownExtension, {ExtensionOf(fileName)}));
  TBitmap loaded;
  if (kind == PictureFileKind::Bmp)
    LoadBmpFile(fileName, loaded);
  else
    DecodePicture(kind, PictureFileBytes(fileName, kind).Bytes(), loaded, hintWidth, hintHeight);
  bitmap.Exchange(loaded);
}

std::unique_ptr<SvgDocument> ReadSvgFile(const std::string& fileName) {
  return std::make_unique<SvgDocument>(PictureFileBytes(fileName, PictureFileKind::Svg).Bytes());
}

PicturePreview LoadPicturePreview(const std::string& fileName, int boxWidth, int boxHeight,
                                  TBitmap& bitmap) {
  const PictureFileKind kind = PictureFileKindOf(fileName);
  if (kind == PictureFileKind::Svg) return PreviewSvg(fileName, boxWidth, boxHeight, bitmap);
  if (kind == PictureFileKind::Heic || kind == PictureFileKind::Avif) {
    TBitmap loaded;
    const PictureFileBytes file(fileName, kind);
    const HeifPreview read =
        DecodeHeifPreview(PictureFormatName(kind), file.Bytes(), boxWidth, boxHeight, loaded);
    bitmap.Exchange(loaded);
    return {read.size, !read.thumbnail};
  }
  // LoadPictureFile keeps bitmap unchanged on failure by itself, and raises the error for an
  // unknown extension.
  if (kind != PictureFileKind::Jpeg && kind != PictureFileKind::Png) {
    LoadPictureFile(fileName, bitmap);
    return {{bitmap.Width(), bitmap.Height()}, true};
  }
  const PictureFileBytes file(fileName, kind);
  TBitmap loaded;
  PicturePreview preview;
  // The hint is half the box rounded up: a box side of 101 gives 51, so a reduced side has at
  // least 102 pixels, where 50 would allow 100.
  if (kind == PictureFileKind::Jpeg) {
    // Decoded sides at least twice the hint's: at least the box's.
    DecodeJpeg(file.Bytes(), loaded, (boxWidth + 1) / 2, (boxHeight + 1) / 2, &preview.size);
    // Both sizes are upright, so they are equal just when no scale-down was taken.
    preview.whole = loaded.Width() == preview.size.width && loaded.Height() == preview.size.height;
  } else {
    // Without a readable header the full decoder takes the file and judges it.
    const std::optional<PngHeader> header = ReadPngHeader(file.Bytes());
    const bool firstPass = header && FirstPassCovers(*header, boxWidth, boxHeight);
    if (firstPass)
      DecodePngFirstPass(file.Bytes(), loaded);
    else
      DecodePng(file.Bytes(), loaded);
    // After a first pass the bitmap has only an eighth of each side, so the true size must come
    // from the header: 1000 x 800 loads as 125 x 100.
    preview.size = firstPass ? header->size : PictureSize{loaded.Width(), loaded.Height()};
    preview.whole = !firstPass;
  }
  bitmap.Exchange(loaded);
  return preview;
}

bool PreviewReadingTakesLong(const std::string& fileName, int boxWidth, int boxHeight) {
  const PictureFileKind kind = PictureFileKindOf(fileName);
  if (kind == PictureFileKind::Heic || kind == PictureFileKind::Avif) {
    // The container, without the pictures, tells the size and the thumbnails.
    std::optional<HeifPreview> plan;
    // A failure here is answered with false, which leaves reporting it to the actual reading of
    // the file.
    try {
      plan = PlanHeifPreview(PictureFileBytes(fileName, kind).Bytes(), boxWidth, boxHeight);
    } catch (const Exception&) {
      return false;
    }
    // One side is widened before multiplying, since 50000 x 50000 would overflow 32 bits. The
    // limit itself is not long: 1024 x 1024 gives false, 1025 x 1024 true.
    return plan && !plan->thumbnail &&
           int64_t{plan->size.width} * plan->size.height > kLongReadingPixels;
  }
  if (kind != PictureFileKind::Png) return false;
  // The 8 bytes of the PNG signature and the 25 of the header chunk: length, type, 13 bytes of
  // data and checksum.
  uint8_t start[33];
  try {
    TFileStream stream(fileName, TFileStream::Mode::OpenRead);
    if (stream.Read(start, sizeof start) != sizeof start) return false;
  } catch (const Exception&) {
    return false;
  }
  const std::optional<PngHeader> header = ReadPngHeader(start);
  if (!header) return false;
  // The same test picks the reading in LoadPicturePreview; the two must stay in step, or this
  // answer would no longer match the work done there.
  return !FirstPassCovers(*header, boxWidth, boxHeight) &&
         int64_t{header->size.width} * header->size.height > kLongReadingPixels;
}
