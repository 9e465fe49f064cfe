// libpng reports errors by longjmp. Each setjmp lives in a small function that holds
// nothing with a destructor; the C++ work (size checks, pixel memory, row pointers)
// happens between those calls, where an exception may pass freely.
#include "picture_formats/png_decoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "picture_formats/decoded_picture.h"
#include "picture_formats/picture_start.h"
#include "picture_formats/picture_limits.h"
#include "platform/streams.h"
#include "platform/sysutils.h"

namespace {

constexpr const char* kFormat = "PNG";
constexpr const char* STruncated = "the file is truncated";
constexpr const char* SNotConverted = "its pixels do not convert to 32 bits";
constexpr const char* SNotInterlaced = "it is not interlaced";

// What the callbacks share with the decoder: the bytes still to read and the reason of
// the last error. The bytes are in memory (data, size), or come from a stream when
// `stream` is set, through data as a buffer of `capacity` bytes that holds `size`.
struct PngInput {
  const uint8_t* data;
  size_t size;
  size_t position;
  char error[256];
  TStream* stream = nullptr;
  uint8_t* buffer = nullptr;
  size_t capacity = 0;
};

// The next bytes of the stream into the buffer: libpng asks for a chunk's few header
// bytes, then its data, one read each without it.
bool Refill(PngInput& input) {
  const int64_t got = input.stream->Read(input.buffer, static_cast<int64_t>(input.capacity));
  input.data = input.buffer;
  input.size = got > 0 ? static_cast<size_t>(got) : 0;
  input.position = 0;
  return input.size > 0;
}

void ReadBytes(png_structp png, png_bytep out, size_t count) {
  auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
  while (input->stream != nullptr && count > input->size - input->position) {
    const size_t part = input->size - input->position;
    if (part > 0) std::memcpy(out, input->data + input->position, part);
    out += part;
    count -= part;
    if (!Refill(*input)) png_error(png, STruncated);
  }
  if (count > input->size - input->position) png_error(png, STruncated);
  std::memcpy(out, input->data + input->position, count);
  input->position += count;
}

void KeepError(png_structp png, png_const_charp message) {
  auto* input = static_cast<PngInput*>(png_get_error_ptr(png));
  std::snprintf(input->error, sizeof input->error, "%s", message);
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The header and the transforms to 8-bit B, G, R, A; the passes of an interlaced file
// put together when wholePicture is set. Returns false after an error.
bool ReadHeader(png_structp png, png_infop info, bool wholePicture, bool* transparent) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int colourType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  *transparent = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
  if (depth == 16) png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTrns) png_set_tRNS_to_alpha(png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (!*transparent) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  if (wholePicture) png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

// The rows of the first pass only, one per pointer, each passWidth pixels. libpng writes
// every row at the whole picture's width, through the scratch row.
bool ReadFirstPassRows(png_structp png, png_bytepp rows, png_uint_32 count, png_bytep scratch,
                       size_t passRowBytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (png_uint_32 y = 0; y < count; ++y) {
    png_read_row(png, scratch, nullptr);
    std::memcpy(rows[y], scratch, passRowBytes);
  }
  return true;
}

// The next count rows of the picture, one per pointer.
bool ReadSomeRows(png_structp png, png_bytepp rows, png_uint_32 count) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_rows(png, rows, nullptr, count);
  return true;
}

// Frees libpng's structures whatever way the decoder leaves.
struct PngReadStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// libpng's structures reading from input.
void StartReading(PngReadStructs& structs, PngInput& input) {
  structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, KeepError, IgnoreWarning);
  if (!structs.png) throw EOutOfMemory(SOutOfMemory);
  structs.info = png_create_info_struct(structs.png);
  if (!structs.info) throw EOutOfMemory(SOutOfMemory);
  png_set_read_fn(structs.png, &input, ReadBytes);
#ifdef PNG_IGNORE_ADLER32
  // Every IDAT chunk's CRC, which libpng checks, already guards the compressed bytes;
  // zlib's own checksum over them again costs a fifteenth of the decoding.
  png_set_option(structs.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
}

// The header read and checked, the transforms set; the picture's size.
void ReadCheckedHeader(PngReadStructs& structs, PngInput& input, bool wholePicture,
                       bool* transparent, png_uint_32* width, png_uint_32* height) {
  if (!ReadHeader(structs.png, structs.info, wholePicture, transparent))
    RefusePicture(kFormat, input.error);
  *width = png_get_image_width(structs.png, structs.info);
  *height = png_get_image_height(structs.png, structs.info);
  // The rows are checked whole, before any pixel memory is taken.
  CheckPictureSize(kFormat, *width, *height);
  if (png_get_rowbytes(structs.png, structs.info) != size_t{*width} * 4)
    RefusePicture(kFormat, SNotConverted);
}

// Reads the whole picture, or the first pass of an interlaced one.
void Decode(std::span<const uint8_t> bytes, TBitmap& bitmap, bool wholePicture) {
  CheckPictureSignature(PictureFileKind::Png, bytes);
  PngInput input{bytes.data(), bytes.size(), 0, {}};
  PngReadStructs structs;
  StartReading(structs, input);
  bool transparent = false;
  png_uint_32 width = 0, height = 0;
  ReadCheckedHeader(structs, input, wholePicture, &transparent, &width, &height);
  if (wholePicture) {
    NewDecodedPicture(bitmap, kFormat, width, height,
                      PictureDataBytes(PictureFileKind::Png, bytes));
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = bitmap.ScanLine(static_cast<int>(y));
    if (!ReadRows(structs.png, rows.data())) RefusePicture(kFormat, input.error);
  } else {
    if (png_get_interlace_type(structs.png, structs.info) != PNG_INTERLACE_ADAM7)
      RefusePicture(kFormat, SNotInterlaced);
    const png_uint_32 passWidth = PNG_PASS_COLS(width, 0), passHeight = PNG_PASS_ROWS(height, 0);
    NewDecodedPicture(bitmap, kFormat, passWidth, passHeight,
                      PictureDataBytes(PictureFileKind::Png, bytes));
    std::vector<png_bytep> rows(passHeight);
    for (png_uint_32 y = 0; y < passHeight; ++y) rows[y] = bitmap.ScanLine(static_cast<int>(y));
    std::vector<png_byte> scratch(size_t{width} * 4);
    if (!ReadFirstPassRows(structs.png, rows.data(), passHeight, scratch.data(),
                           size_t{passWidth} * 4))
      RefusePicture(kFormat, input.error);
  }
  SetPictureTransparency(bitmap, transparent);
}

}  // namespace

void DecodePng(std::span<const uint8_t> bytes, TBitmap& bitmap) { Decode(bytes, bitmap, true); }

bool DecodePngRows(TStream& stream, PictureRowSink& sink) {
  png_byte signature[8];
  const int64_t start = stream.Position();
  const int64_t got = std::max<int64_t>(stream.Read(signature, 8), 0);
  CheckPictureSignature(PictureFileKind::Png, {signature, static_cast<size_t>(got)});
  stream.SetPosition(start);
  std::vector<uint8_t> buffer(size_t{64} << 10);
  PngInput input{nullptr, 0, 0, {}, &stream, buffer.data(), buffer.size()};
  PngReadStructs structs;
  StartReading(structs, input);
  bool transparent = false;
  png_uint_32 width = 0, height = 0;
  ReadCheckedHeader(structs, input, true, &transparent, &width, &height);
  if (png_get_interlace_type(structs.png, structs.info) != PNG_INTERLACE_NONE) return false;
  TBitmap format;
  // One band's format; the whole picture's data was judged before (CheckPictureFile).
  NewDecodedPicture(format, kFormat, width, std::min<png_uint_32>(height, kPictureBandRows),
                    kDataNotJudged);
  SetPictureTransparency(format, transparent);
  sink.Begin(static_cast<int>(width), static_cast<int>(height), format);
  png_bytep rows[kPictureBandRows];
  for (png_uint_32 first = 0; first < height; first += kPictureBandRows) {
    const png_uint_32 count = std::min<png_uint_32>(height - first, kPictureBandRows);
    TBitmap& band = sink.Band();
    for (png_uint_32 k = 0; k < count; ++k) rows[k] = band.ScanLine(static_cast<int>(k));
    if (!ReadSomeRows(structs.png, rows, count)) RefusePicture(kFormat, input.error);
    sink.BandRead(static_cast<int>(first), static_cast<int>(count));
  }
  return true;
}

void DecodePngFirstPass(std::span<const uint8_t> bytes, TBitmap& bitmap) {
  Decode(bytes, bitmap, false);
}

std::optional<PngHeader> ReadPngHeader(std::span<const uint8_t> bytes) {
  // The signature, then the IHDR chunk: length, "IHDR", width, height, depth, colour
  // type, compression, filter, interlace.
  if (bytes.size() < 33 || png_sig_cmp(bytes.data(), 0, 8) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  const auto big32 = [&](size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
  };
  const uint32_t width = big32(16), height = big32(20);
  if (!picture::PictureSizeAllowed(width, height)) return std::nullopt;
  return PngHeader{{static_cast<int>(width), static_cast<int>(height)}, bytes[28] == 1};
}
