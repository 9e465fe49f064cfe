/*
 * Turns the bytes of an uncompressed 8-bit BMP into an IndexedPicture whose rows run top-down
 * without padding. LoadIndexedBmp screens a file by size and signature, reads it into memory and
 * hands it to DecodeIndexedBmp, which tests each header field before an offset or length is built
 * from it. ApplyDecalMask is a separate, later step: it changes the palette and the pixels
 * together, in place, so that the picture looks the same but its blue sits at the key index.
 */
#include "platform/little_endian.h"
#include "tools/qlumpy/indexed_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/streams.h"
#include "platform/sysutils.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;   // the old header: 16-bit sizes, 3-byte palette
constexpr uint32_t kShortestLaterHeader = 16;  // all later headers extend the first 16 bytes
constexpr int kMaxSide = 32768;

[[noreturn]] void Invalid(const std::string& why) { throw Exception("Not a usable BMP file: " + why); }

uint16_t U16(const uint8_t* p) { return le::Read16(p); }
uint32_t U32(const uint8_t* p) { return le::Read32(p); }
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

}  // namespace

IndexedPicture DecodeIndexedBmp(const uint8_t* data, size_t size) {
  // The 4 extra bytes are the header's own size field at offset 14, so both 32-bit reads below
  // stay inside the data.
  if (size < kFileHeaderSize + 4) Invalid("the file is too short");
  if (data[0] != 'B' || data[1] != 'M') Invalid("it does not begin with \"BM\"");
  const uint32_t pixelOffset = U32(data + 10);
  const uint32_t headerSize = U32(data + 14);
  // Sizes below 12 and from 13 to 15 are refused; from 16 on, the fields up to the bit count are
  // present.
  if (headerSize != kCoreHeaderSize && headerSize < kShortestLaterHeader)
    Invalid("unknown header size " + IntToStr(headerSize));
  // Subtracting cannot wrap, since size is at least 18 here.
  if (headerSize > size - kFileHeaderSize) Invalid("the header is truncated");
  const uint8_t* header = data + kFileHeaderSize;

  // 64 bits wide so that negating the lowest 32-bit height, -2147483648, is defined; the range
  // check then refuses it.
  int64_t width, height;
  uint16_t planes, bitCount;
  uint32_t compression = 0, colorsUsed = 0;
  size_t paletteEntrySize;
  if (headerSize == kCoreHeaderSize) {
    width = U16(header + 4);
    height = U16(header + 6);
    planes = U16(header + 8);
    bitCount = U16(header + 10);
    paletteEntrySize = 3;
  } else {
    // Every later header begins with the same fields; shortened ones stop early and the
    // fields they leave out are zero.
    width = S32(header + 4);
    height = S32(header + 8);
    planes = U16(header + 12);
    bitCount = U16(header + 14);
    // A field is read only when the header reaches its end: offset 16 plus 4 bytes is 20, and 32
    // plus 4 is 36.
    if (headerSize >= 20) compression = U32(header + 16);
    if (headerSize >= 36) colorsUsed = U32(header + 32);
    paletteEntrySize = 4;
  }
  if (bitCount != 8) Invalid("it has " + IntToStr(bitCount) + " bits per pixel, not 8");
  if (compression != 0) Invalid("it is compressed");
  if (planes != 1) Invalid("it has " + IntToStr(planes) + " planes");
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    Invalid("its size " + IntToStr(width) + " x " + IntToStr(height) + " is out of range");

  // The colour table lies between the headers and the pixels. Entries beyond 256, or
  // beyond the room the pixel offset leaves, are not read; missing entries stay black.
  const size_t paletteStart = kFileHeaderSize + headerSize;
  // Both later subtractions, pixelOffset - paletteStart and size - pixelOffset, rely on this check
  // not to wrap.
  if (pixelOffset < paletteStart || pixelOffset > size)
    Invalid("the pixel data offset lies outside the file or inside the headers");
  // With a 40-byte header and pixels at 118, room is (118 - 54) / 4 = 16 entries, even if the
  // header declares 256.
  const size_t room = (pixelOffset - paletteStart) / paletteEntrySize;
  const size_t declared = colorsUsed == 0 ? 256 : colorsUsed;
  const size_t paletteCount = std::min({declared, size_t{256}, room});
  // Rows in the file are padded to a multiple of 4 bytes: width 5 takes 8, width 8 stays 8.
  const size_t rowBytes = (static_cast<size_t>(width) + 3) & ~size_t{3};
  const size_t pixelBytes = rowBytes * static_cast<size_t>(height);
  if (pixelBytes > size - pixelOffset) Invalid("the pixel data lies outside the file");

  IndexedPicture picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  for (size_t i = 0; i < paletteCount; ++i) {
    const uint8_t* entry = data + paletteStart + i * paletteEntrySize;
    // The file stores blue, green, red; a fourth byte, where there is one, is ignored.
    picture.palette[i] = RgbColor{entry[2], entry[1], entry[0]};
  }
  picture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int64_t y = 0; y < height; ++y) {
    // Bottom-up files hold the last row first: with height 3, y = 0 reads file row 2. Only width
    // bytes are copied, which drops the padding.
    const int64_t fileRow = topDown ? y : height - 1 - y;
    std::memcpy(picture.pixels.data() + static_cast<size_t>(y * width),
                data + pixelOffset + static_cast<size_t>(fileRow) * rowBytes,
                static_cast<size_t>(width));
  }
  return picture;
}

IndexedPicture LoadIndexedBmp(const std::string& fileName) {
  // A file that cannot be an 8-bit BMP of the largest size is refused before it is read:
  // by its size, and by its first two bytes.
  constexpr int64_t kMaxFileBytes =
      int64_t{kFileHeaderSize} + 124 + 256 * 4 + int64_t{kMaxSide} * kMaxSide;
  TFileStream file(fileName, TFileStream::Mode::OpenRead);
  if (file.Size() > kMaxFileBytes)
    Invalid("it is larger than any 8-bit picture of " + IntToStr(kMaxSide) + " x " +
            IntToStr(kMaxSide));
  uint8_t signature[2] = {};
  // When fewer than two bytes are read this test is passed over, and the decoder's length check
  // refuses the file.
  if (file.Read(signature, 2) == 2 && (signature[0] != 'B' || signature[1] != 'M'))
    Invalid("it does not begin with \"BM\"");
  file.Seek(0, TSeekOrigin::soBeginning);
  TMemoryStream stream;
  stream.LoadFromStream(file);
  return DecodeIndexedBmp(stream.Memory(), static_cast<size_t>(stream.Size()));
}

bool ApplyDecalMask(IndexedPicture& picture) {
  std::array<uint8_t, 256> remap;
  // Starts as the identity, so indices that are not involved keep their value.
  for (int i = 0; i < 256; ++i) remap[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  int firstBlue = -1;
  for (int i = 0; i < 256; ++i) {
    if (picture.palette[static_cast<size_t>(i)] == kPureBlue) {
      if (firstBlue < 0) firstBlue = i;
      remap[static_cast<size_t>(i)] = kMaskIndex;
    }
  }
  if (firstBlue < 0) return false;
  // With blue at 3 and 7 and red at 255, pixels 3 and 7 become 255, pixels 255 become 3, and entry
  // 3 becomes red. If 255 is blue already there is no colour to save, and moving its pixels would
  // take them off the key.
  if (picture.palette[kMaskIndex] != kPureBlue) {
    picture.palette[static_cast<size_t>(firstBlue)] = picture.palette[kMaskIndex];
    remap[kMaskIndex] = static_cast<uint8_t>(firstBlue);
  }
  picture.palette[kMaskIndex] = kPureBlue;
  // One pass through the finished table, so a pixel moved from 3 to 255 is not moved back.
  for (uint8_t& pixel : picture.pixels) pixel = remap[pixel];
  return true;
}
