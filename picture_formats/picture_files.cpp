#include "picture_formats/picture_files.h"

#include <algorithm>
#include <optional>
#include <cctype>
#include <vector>

#include "picture_formats/bmp_alpha.h"
#include "picture_formats/gif_decoder.h"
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
constexpr const char* SPictureFileTooLarge = "The picture file is larger than 1 GB";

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

// A whole picture file in memory, read only once its first bytes have passed
// CheckPictureFileStart. Its buffer comes from the pixel memory (huge pages, not cleared
// first): a fresh buffer of small pages costs a page fault per 4 KiB, which for a large
// PNG took as long as a fifth of its decoding.
class FileBytes {
 public:
  FileBytes(const std::string& fileName, PictureFileKind kind) {
    TFileStream stream(fileName, TFileStream::Mode::OpenRead);
    const int64_t size = stream.Size();
    if (size > picture::kMaxPictureFileBytes) throw EInvalidGraphic(SPictureFileTooLarge);
    size_ = static_cast<size_t>(size);
    data_ = AllocateUninitializedPixelMemory(std::max<size_t>(size_, 1));
    if (data_ == nullptr) throw EOutOfMemory(SOutOfMemory);
    try {
      const int64_t startBytes = std::min<int64_t>(size, kPictureStartBytes);
      stream.ReadBuffer(data_, startBytes);
      CheckPictureFileStart(kind, {data_, static_cast<size_t>(startBytes)}, size);
      stream.ReadBuffer(data_ + startBytes, size - startBytes);
    } catch (...) {
      FreePixelMemory(data_, std::max<size_t>(size_, 1));
      throw;
    }
  }
  ~FileBytes() { FreePixelMemory(data_, std::max<size_t>(size_, 1)); }
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  std::span<const uint8_t> Bytes() const { return {data_, size_}; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// Whether an interlaced PNG's first pass, an eighth of each side, covers the box.
bool FirstPassCovers(const PngHeader& header, int boxWidth, int boxHeight) {
  return header.interlaced && (header.size.width + 7) / 8 >= boxWidth &&
         (header.size.height + 7) / 8 >= boxHeight;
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
    DecodePicture(kind, FileBytes(fileName, kind).Bytes(), loaded, hintWidth, hintHeight);
  bitmap.Exchange(loaded);
}

PicturePreview LoadPicturePreview(const std::string& fileName, int boxWidth, int boxHeight,
                                  TBitmap& bitmap) {
  const PictureFileKind kind = PictureFileKindOf(fileName);
  if (kind != PictureFileKind::Jpeg && kind != PictureFileKind::Png) {
    LoadPictureFile(fileName, bitmap);
    return {{bitmap.Width(), bitmap.Height()}, true};
  }
  const FileBytes file(fileName, kind);
  TBitmap loaded;
  PicturePreview preview;
  if (kind == PictureFileKind::Jpeg) {
    // Decoded sides at least twice the hint's: at least the box's.
    DecodeJpeg(file.Bytes(), loaded, (boxWidth + 1) / 2, (boxHeight + 1) / 2, &preview.size);
    preview.whole = loaded.Width() == preview.size.width && loaded.Height() == preview.size.height;
  } else {
    const std::optional<PngHeader> header = ReadPngHeader(file.Bytes());
    const bool firstPass = header && FirstPassCovers(*header, boxWidth, boxHeight);
    if (firstPass)
      DecodePngFirstPass(file.Bytes(), loaded);
    else
      DecodePng(file.Bytes(), loaded);
    preview.size = firstPass ? header->size : PictureSize{loaded.Width(), loaded.Height()};
    preview.whole = !firstPass;
  }
  bitmap.Exchange(loaded);
  return preview;
}

bool PreviewReadingTakesLong(const std::string& fileName, int boxWidth, int boxHeight) {
  if (PictureFileKindOf(fileName) != PictureFileKind::Png) return false;
  uint8_t start[33];
  try {
    TFileStream stream(fileName, TFileStream::Mode::OpenRead);
    if (stream.Read(start, sizeof start) != sizeof start) return false;
  } catch (const Exception&) {
    return false;
  }
  const std::optional<PngHeader> header = ReadPngHeader(start);
  if (!header) return false;
  return !FirstPassCovers(*header, boxWidth, boxHeight) &&
         int64_t{header->size.width} * header->size.height > kLongReadingPixels;
}
