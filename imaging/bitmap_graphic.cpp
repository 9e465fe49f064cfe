#include "imaging/bitmap_graphic.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "imaging/bmp_decoder.h"
#include "imaging/resolution.h"
#include "platform/little_endian.h"
#include "platform/sysutils.h"

const TGraphicClassInfo& TBitmapGraphic::StaticClass() {
  static const TGraphicClassInfo info{
      "TBitmapGraphic", &TDibGraphic::StaticClass(),
      []() -> std::unique_ptr<TGraphic> { return std::make_unique<TBitmapGraphic>(); }};
  return info;
}

namespace {

// The file must start at position 0 of the stream that is read; a stream positioned
// elsewhere is copied from there into memory first (into `copy`, which then owns it).
TStream& StreamStartingAtTheFile(TStream& source, std::unique_ptr<TMemoryStream>& copy) {
  const int64_t start = source.Position();
  if (start == 0) return source;
  copy = std::make_unique<TMemoryStream>();
  const int64_t size = source.Size() - start;
  if (size > 0) {
    copy->SetSize(size);
    copy->SetSize(source.Read(copy->Memory(), size));
  }
  return *copy;
}

struct FileResolution {
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
};

// The resolution fields of a 40-byte info header. A file too short for both of them
// (under 46 bytes) gives 0 for both; the decoder and the fallback judge the file
// itself. The stream is left at the file's start.
FileResolution ReadFileResolution(TStream& stream) {
  uint8_t resolution[8] = {};
  stream.Seek(38, TSeekOrigin::soBeginning);
  if (stream.Read(resolution, sizeof resolution) != sizeof resolution)
    std::fill(std::begin(resolution), std::end(resolution), uint8_t{0});
  const FileResolution result{le::ReadSigned32(resolution), le::ReadSigned32(resolution + 4)};
  stream.Seek(0, TSeekOrigin::soBeginning);
  return result;
}

// The image format of the decoder's depths; other depths are not ours to hold.
ImageFormat FormatOfDepth(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return ImageFormat::imfBilevel;
    case 4: return ImageFormat::imfPalette4;
    case 8: return ImageFormat::imfPalette8;
    case 24: return ImageFormat::imfRgb24;
    default: throw EGbmError("Internal error: Invalid image format");
  }
}

// The colour table of an indexed file, as a palette of 2^bits entries.
PaletteRecord ReadDecoderPalette(TStream& stream, const BmpHeader& header) {
  PaletteRecord palette{};
  BmpRgb colours[256] = {};
  if (!BmpReadPalette(stream, header, colours)) throw EGbmError("gbm_read_header failed.");
  palette.palVersion = kPaletteVersion;
  palette.palNumEntries = static_cast<uint16_t>(1 << header.bitsPerPixel);
  for (int i = 0; i < palette.palNumEntries; ++i)
    palette.palPalEntry[i] = PALETTEENTRY{colours[i].red, colours[i].green, colours[i].blue, 0};
  return palette;
}

}  // namespace

void TBitmapGraphic::ReadFrame(TStream& source, int /*number: a BMP holds one image*/) {
  std::unique_ptr<TMemoryStream> copy;  // lives until the frame is read
  TStream& stream = StreamStartingAtTheFile(source, copy);
  const FileResolution resolution = ReadFileResolution(stream);
  ReadWithDecoder(stream);
  if (lastReadPath_ != ReadPath::Decoder) ReadWithPlatformBitmap(stream);
  // The file's resolution replaces whatever the path gave the image.
  SetXDpi(DpiOfFileResolution(resolution.xPelsPerMeter));
  SetYDpi(DpiOfFileResolution(resolution.yPelsPerMeter));
}

// Primary path: our decoder straight into the pixel memory. Any failure in it, of
// whatever kind, is kept in lastDecoderError_ and leads to the fallback.
void TBitmapGraphic::ReadWithDecoder(TStream& stream) {
  lastDecoderError_.clear();
  bool pixelsUndefined = false;  // between the pixel memory's making and its read
  try {
    DecodeIntoPixelMemory(stream, pixelsUndefined);
    lastReadPath_ = ReadPath::Decoder;
  } catch (const std::exception& error) {
    lastDecoderError_ = error.what();
    lastReadPath_ = ReadPath::None;
  } catch (...) {
    lastDecoderError_ = "unknown failure";
    lastReadPath_ = ReadPath::None;
  }
  // A stream that raised inside the pixel read leaves zeros, as fresh pixel memory is.
  if (pixelsUndefined) std::memset(Bits(), 0, InfoHeader().bmiHeader.biSizeImage);
}

void TBitmapGraphic::DecodeIntoPixelMemory(TStream& stream, bool& pixelsUndefined) {
  // The codec is chosen by a file name's extension; a stream has no name, so a fixed
  // name ending in ".bmp" asks for the BMP codec.
  if (!BmpGuessFileType("File.bmp")) throw EGbmError("gbm_guess_filetype failed.");
  BmpHeader header;
  if (!BmpReadHeader(stream, header)) throw EGbmError("gbm_read_header failed.");
  const ImageFormat format = FormatOfDepth(header.bitsPerPixel);
  const bool indexed = format != ImageFormat::imfRgb24;
  const PaletteRecord palette = indexed ? ReadDecoderPalette(stream, header) : PaletteRecord{};
  // The decoder writes every byte of the pixel memory, so it is not cleared first.
  NewImageForOverwrite(header.width, header.height, format, indexed ? &palette : nullptr, 0, 0);
  pixelsUndefined = true;
  const bool read = BmpReadData(stream, header, Bits(), RowSize());
  pixelsUndefined = false;
  if (!read) throw EGbmError("gbm_read_data failed.");
}

// Fallback: the platform bitmap reads the file; its exceptions reach the caller. The
// bitmap is turned into the display's format here, so Assign needs no copy.
void TBitmapGraphic::ReadWithPlatformBitmap(TStream& stream) {
  stream.Seek(0, TSeekOrigin::soBeginning);
  TBitmap bitmap;
  bitmap.LoadFromStream(stream);
  bitmap.SetHandleType(TBitmapHandleType::bmDDB);
  Assign(&bitmap);
  lastReadPath_ = ReadPath::Fallback;
}

void TBitmapGraphic::SaveToStream(TStream& stream) {
  const BITMAPINFOHEADER& info = InfoHeader().bmiHeader;
  const uint32_t paletteBytes = 4 * info.biClrUsed;  // 0 for imfRgb24
  const uint32_t imageBytes = info.biSizeImage;
  const uint32_t headersBytes = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);

  BITMAPFILEHEADER file{};
  file.bfType = BMP_SIGNATURE;
  file.bfSize = headersBytes + paletteBytes + imageBytes;
  file.bfOffBits = headersBytes + paletteBytes;
  // Four writes, as the format lays them out; their counts are not checked. A file
  // stream raises its own failure (TFileReplacement), so a full disk is never silent.
  stream.Write(&file, sizeof file);
  stream.Write(&info, sizeof info);
  if (paletteBytes > 0) stream.Write(InfoHeader().bmiColors, paletteBytes);
  if (imageBytes > 0) stream.Write(Bits(), imageBytes);
}
