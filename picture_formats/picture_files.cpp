#include "picture_formats/picture_files.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "picture_formats/bmp_alpha.h"
#include "picture_formats/gif_decoder.h"
#include "picture_formats/jpeg_decoder.h"
#include "picture_formats/png_decoder.h"
#include "picture_formats/webp_decoder.h"
#include "platform/streams.h"
#include "platform/sysutils.h"

namespace {

constexpr const char* SNoDecoder = "Internal error: no decoder for this picture file";

// The extension after the last dot of the file's own name, lower case; empty if none.
std::string ExtensionOf(std::string_view fileName) {
  const size_t nameStart = fileName.find_last_of("/\\:");
  const std::string_view name =
      nameStart == std::string_view::npos ? fileName : fileName.substr(nameStart + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

std::vector<uint8_t> ReadWholeFile(const std::string& fileName) {
  TFileStream stream(fileName, TFileStream::Mode::OpenRead);
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
  stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

}  // namespace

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
    case PictureFileKind::Bmp:
    case PictureFileKind::Unknown: break;
  }
  throw EInvalidGraphic(SNoDecoder);
}

void LoadPictureFile(const std::string& fileName, TBitmap& bitmap, int hintWidth,
                     int hintHeight) {
  const PictureFileKind kind = PictureFileKindOf(fileName);
  if (kind == PictureFileKind::Unknown)
    throw EInvalidGraphic(Format(SUnknownExtension, {ExtensionOf(fileName)}));
  TBitmap loaded;
  if (kind == PictureFileKind::Bmp)
    LoadBmpFile(fileName, loaded);
  else
    DecodePicture(kind, ReadWholeFile(fileName), loaded, hintWidth, hintHeight);
  bitmap.Exchange(loaded);
}
