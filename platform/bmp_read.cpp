// The platform bitmap's BMP reader. Every header field is checked right after it is
// read; sizes are checked for overflow and against the file before memory is taken.
// Uncompressed rows are read with one read straight into the bitmap's pixel memory:
// their layout in the file is the layout in memory.
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/bmp_io.h"
#include "platform/bmp_limits.h"
#include "platform/gdi_internal.h"
#include "platform/little_endian.h"
#include "platform/packed_pixels.h"
#include "platform/sysutils.h"

namespace bmp {
namespace {

[[noreturn]] void Invalid() { throw EInvalidGraphic(SInvalidBitmap); }

}  // namespace

// The run-length decoder: its place in the data and in the picture (x, and y counted
// from the bottom row, as the runs come). Runs and deltas that leave the row or the
// picture refuse the file; data that ends without an end-of-bitmap code ends the
// decoding there.
class RunLengthDecoder {
 public:
  RunLengthDecoder(const std::vector<uint8_t>& data, bool rle4, const std::vector<RGBQUAD>& colors,
                   int64_t width, int64_t height)
      : data_(data), rle4_(rle4), width_(width), height_(height) {
    for (size_t i = 0; i < colors.size() && i < 256; ++i)
      palette_[i] = (uint32_t{colors[i].rgbRed} << 16) | (uint32_t{colors[i].rgbGreen} << 8) |
                    colors[i].rgbBlue;
  }

  bool Ended() const { return ended_ || i_ + 1 >= data_.size(); }
  int64_t Row() const { return y_; }

  // One code: a run, an end of line, the end of the bitmap, a delta or absolute
  // pixels; rowAt(y) gives row y's 32-bit pixels for what the code draws.
  template <typename RowAt>
  void Step(RowAt rowAt) {
    const size_t n = data_.size();
    const uint8_t first = data_[i_], second = data_[i_ + 1];
    i_ += 2;
    if (first > 0) {  // a run of `first` pixels
      if (y_ >= height_ || x_ + first > width_) Invalid();
      uint32_t* row = rowAt(y_) + x_;
      for (int k = 0; k < first; ++k) row[k] = palette_[rle4_ ? NibbleOf(second, k) : second];
      x_ += first;
      return;
    }
    if (second == 0) {  // end of line
      x_ = 0;
      ++y_;
    } else if (second == 1) {  // end of bitmap
      ended_ = true;
    } else if (second == 2) {  // delta: move right and up
      if (i_ + 1 >= n) {
        ended_ = true;
        return;
      }
      x_ += data_[i_];
      y_ += data_[i_ + 1];
      i_ += 2;
      if (x_ > width_ || y_ > height_) Invalid();
    } else {  // absolute: `second` pixels follow, padded to a 2-byte boundary
      const size_t bytes = rle4_ ? (second + 1u) / 2 : second;
      if (i_ + bytes > n) Invalid();
      if (y_ >= height_ || x_ + second > width_) Invalid();
      uint32_t* row = rowAt(y_) + x_;
      for (int k = 0; k < second; ++k) {
        const uint8_t index = rle4_ ? NibbleOf(data_[i_ + k / 2], k) : data_[i_ + k];
        row[k] = palette_[index];
      }
      x_ += second;
      i_ += bytes + (bytes & 1);
    }
  }

 private:
  const std::vector<uint8_t>& data_;
  bool rle4_;
  int64_t width_, height_;
  uint32_t palette_[256] = {};
  size_t i_ = 0;
  int64_t x_ = 0, y_ = 0;
  bool ended_ = false;
};

namespace {

uint16_t U16(const uint8_t* p) { return le::Read16(p); }
uint32_t U32(const uint8_t* p) { return le::Read32(p); }

// Reads exactly count bytes or refuses the file.
void ReadExact(TStream& stream, void* buffer, int64_t count) {
  if (count > 0 && stream.Read(buffer, count) != count) Invalid();
}

// The info header as read: its size and its first 124 bytes at most (the rest zero).
struct InfoHeader {
  uint8_t bytes[124] = {};
  uint32_t size = 0;
  bool core = false;  // the 12-byte header, with 16-bit sizes and 3-byte colours
};

// What the headers say, once checked.
struct Layout {
  int width = 0;
  int height = 0;       // positive
  bool topDown = false;
  int bitCount = 0;
  uint32_t compression = BI_RGB;
  uint32_t masks[3] = {0, 0, 0};
  int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
  uint32_t clrUsed = 0;
  int64_t pixelBytes = 0;   // of the bitmap that holds the picture
  std::vector<RGBQUAD> colors;
  int64_t pixelStart = 0;   // from the start of the file
  uint32_t sizeImage = 0;

  bool RunLength() const { return compression == BI_RLE8 || compression == BI_RLE4; }
};

// Decodes RLE8 or RLE4 data into a 32-bit bitmap (rows bottom-up, as the runs come);
// what the runs leave out is left as it was.
void DecodeRle(const std::vector<uint8_t>& data, bool rle4, const std::vector<RGBQUAD>& colors,
               GdiBitmap& target) {
  RunLengthDecoder decoder(data, rle4, colors, target.width, target.height);
  const auto rowAt = [&](int64_t row) {
    return reinterpret_cast<uint32_t*>(target.bits + static_cast<size_t>(row) * target.rowSize);
  };
  while (!decoder.Ended()) decoder.Step(rowAt);
}

// The colour of the pixels the runs leave out: colour-table entry 0, else black.
uint32_t UndrawnColour(const std::vector<RGBQUAD>& colors) {
  if (colors.empty()) return 0;
  const RGBQUAD& q = colors[0];
  return (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
}

// The run-length data, up to the image size the header gives, after checking that it
// can describe the picture.
std::vector<uint8_t> ReadRunLengthData(TStream& stream, int64_t fileStart, int64_t remaining,
                                       const Layout& layout) {
  int64_t dataSize = remaining;
  if (layout.sizeImage > 0 && layout.sizeImage < remaining) dataSize = layout.sizeImage;
  if (!RunLengthStreamPlausible(dataSize, layout.width, layout.height)) Invalid();
  std::vector<uint8_t> data(static_cast<size_t>(dataSize));
  stream.SetPosition(fileStart + layout.pixelStart);
  ReadExact(stream, data.data(), dataSize);
  return data;
}

// File header: "BM", the offset of the pixels.
uint32_t ReadFileHeader(TStream& stream) {
  uint8_t fileHeader[14];
  ReadExact(stream, fileHeader, sizeof fileHeader);
  if (U16(fileHeader) != BMP_SIGNATURE) Invalid();
  return U32(fileHeader + 10);
}

// Info header: 12 bytes (core) or 40 and more.
InfoHeader ReadInfoHeader(TStream& stream, int64_t fileSize) {
  InfoHeader info;
  ReadExact(stream, info.bytes, 4);
  info.size = U32(info.bytes);
  info.core = info.size == 12;
  if (!info.core && info.size < 40) Invalid();
  if (info.size > fileSize - 14) Invalid();
  const uint32_t kept = std::min<uint32_t>(info.size, sizeof info.bytes);
  ReadExact(stream, info.bytes + 4, kept - 4);
  return info;
}

// The picture's size, depth and compression, checked against each other and against
// what a bitmap may hold.
Layout CheckedLayout(const InfoHeader& info) {
  const uint8_t* bytes = info.bytes;
  Layout layout;
  int64_t width, height;
  unsigned planes, bitCount;
  if (info.core) {
    width = U16(bytes + 4);
    height = U16(bytes + 6);
    planes = U16(bytes + 8);
    bitCount = U16(bytes + 10);
  } else {
    width = static_cast<int32_t>(U32(bytes + 4));
    height = static_cast<int32_t>(U32(bytes + 8));
    planes = U16(bytes + 12);
    bitCount = U16(bytes + 14);
    layout.compression = U32(bytes + 16);
    layout.sizeImage = U32(bytes + 20);
    layout.xPelsPerMeter = static_cast<int32_t>(U32(bytes + 24));
    layout.yPelsPerMeter = static_cast<int32_t>(U32(bytes + 28));
    layout.clrUsed = U32(bytes + 32);
  }
  if (planes != 1) Invalid();
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32)
    Invalid();
  if (width <= 0 || height == 0) Invalid();
  layout.topDown = height < 0;
  if (layout.topDown) height = -height;  // int64: no overflow for INT32_MIN
  switch (layout.compression) {
    case BI_RGB: break;
    case BI_RLE8: if (bitCount != 8 || layout.topDown) Invalid(); break;
    case BI_RLE4: if (bitCount != 4 || layout.topDown) Invalid(); break;
    case BI_BITFIELDS: if (bitCount != 16 && bitCount != 32) Invalid(); break;
    default: Invalid();
  }
  // RLE pictures are held in the display's 32-bit format.
  const int storageBits = layout.RunLength() ? kDisplayBitsPerPixel : static_cast<int>(bitCount);
  layout.pixelBytes = gdi::PixelBytes(width, height, storageBits);
  if (layout.pixelBytes < 0) Invalid();  // overflow, or more than a bitmap may hold
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height);
  layout.bitCount = static_cast<int>(bitCount);
  return layout;
}

// Masks: inside a header of 52 bytes or more, else right after a 40-byte one. Returns
// where the colour table starts, from the start of the file.
int64_t ReadMasks(TStream& stream, int64_t fileStart, const InfoHeader& info, Layout& layout) {
  int64_t tableStart = 14 + int64_t{info.size};
  if (layout.compression == BI_BITFIELDS) {
    uint8_t masks[12];
    if (info.size >= 52) {
      std::memcpy(masks, info.bytes + 40, sizeof masks);
    } else {
      stream.SetPosition(fileStart + tableStart);
      ReadExact(stream, masks, sizeof masks);
      tableStart += sizeof masks;
    }
    for (int c = 0; c < 3; ++c) layout.masks[c] = U32(masks + 4 * c);
  }
  return tableStart;
}

// Colour table: 2^bits entries unless colours used says otherwise (core headers have
// no such field); what lies past the end of the file refuses it, what runs into the
// pixel data is cut there. Also settles where the pixels start.
void ReadColourTable(TStream& stream, int64_t fileStart, int64_t fileSize, int64_t tableStart,
                     uint32_t offBits, const InfoHeader& info, Layout& layout) {
  const int bitCount = layout.bitCount;
  const int entrySize = info.core ? 3 : 4;
  const uint64_t full = bitCount <= 8 ? uint64_t{1} << bitCount : 0;
  const uint64_t declared =
      bitCount <= 8 ? (layout.clrUsed == 0 ? full : layout.clrUsed) : layout.clrUsed;
  if (uint64_t(tableStart) + declared * entrySize > uint64_t(fileSize)) Invalid();
  int64_t pixelStart;
  if (offBits == 0) {
    pixelStart = tableStart + static_cast<int64_t>(declared) * entrySize;
  } else {
    if (offBits < tableStart || offBits > fileSize) Invalid();
    pixelStart = offBits;
  }
  uint64_t entries = std::min<uint64_t>(declared, bitCount <= 8 ? full : 256);
  entries = std::min<uint64_t>(entries, static_cast<uint64_t>(pixelStart - tableStart) / entrySize);
  if (entries > 0) {
    std::vector<uint8_t> table(static_cast<size_t>(entries) * entrySize);
    stream.SetPosition(fileStart + tableStart);
    ReadExact(stream, table.data(), static_cast<int64_t>(table.size()));
    layout.colors.resize(static_cast<size_t>(entries));
    for (size_t k = 0; k < layout.colors.size(); ++k) {
      const uint8_t* e = table.data() + k * entrySize;
      layout.colors[k] = RGBQUAD{e[0], e[1], e[2], 0};
    }
  }
  layout.pixelStart = pixelStart;
}

// Turns the rows of a top-down file bottom-up in place.
void TurnRowsBottomUp(GdiBitmap& bitmap) {
  std::vector<uint8_t> swap(static_cast<size_t>(bitmap.rowSize));
  for (int top = 0, bottom = bitmap.height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = bitmap.Row(top);
    uint8_t* b = bitmap.Row(bottom);
    std::memcpy(swap.data(), a, swap.size());
    std::memcpy(a, b, swap.size());
    std::memcpy(b, swap.data(), swap.size());
  }
}

// Uncompressed rows: one read straight into the bitmap's pixel memory.
std::unique_ptr<GdiBitmap> ReadUncompressedPixels(TStream& stream, int64_t fileStart,
                                                  int64_t remaining, const Layout& layout) {
  if (remaining < layout.pixelBytes) Invalid();  // truncated
  const bool anyMask = (layout.masks[0] | layout.masks[1] | layout.masks[2]) != 0;
  // Every byte is read from the file below: no need to clear the memory first.
  std::unique_ptr<GdiBitmap> bitmap(gdi::NewBitmap(layout.width, layout.height, layout.bitCount,
                                                   true, layout.colors,
                                                   anyMask ? layout.masks : nullptr, false));
  if (!bitmap) throw EOutOfMemory(SOutOfMemory);
  stream.SetPosition(fileStart + layout.pixelStart);
  ReadExact(stream, bitmap->bits, layout.pixelBytes);
  if (layout.topDown) TurnRowsBottomUp(*bitmap);
  return bitmap;
}

// RLE8 or RLE4 data: read whole (up to the image size the header gives), then decoded
// into a 32-bit bitmap.
std::unique_ptr<GdiBitmap> ReadRunLengthPixels(TStream& stream, int64_t fileStart,
                                               int64_t remaining, const Layout& layout) {
  const std::vector<uint8_t> data = ReadRunLengthData(stream, fileStart, remaining, layout);
  std::unique_ptr<GdiBitmap> bitmap(gdi::NewBitmap(layout.width, layout.height,
                                                   kDisplayBitsPerPixel, false, {}, nullptr));
  if (!bitmap) throw EOutOfMemory(SOutOfMemory);
  // Pixels the runs leave out show colour-table entry 0 (the memory is black already).
  const uint32_t undrawn = UndrawnColour(layout.colors);
  if (undrawn != 0) gdi::FillBlock(*bitmap, 0, 0, layout.width, layout.height, undrawn);
  DecodeRle(data, layout.compression == BI_RLE4, layout.colors, *bitmap);
  return bitmap;
}

// Every header, checked: what Read and RowReader share.
Layout ReadLayout(TStream& stream, int64_t fileStart, int64_t fileSize) {
  if (fileStart < 0 || fileSize < 14 + 12) Invalid();
  const uint32_t offBits = ReadFileHeader(stream);
  const InfoHeader info = ReadInfoHeader(stream, fileSize);
  Layout layout = CheckedLayout(info);
  const int64_t tableStart = ReadMasks(stream, fileStart, info, layout);
  ReadColourTable(stream, fileStart, fileSize, tableStart, offBits, info, layout);
  return layout;
}

}  // namespace

struct RowReader::RunLength {
  std::vector<uint8_t> data;
  bool rle4;
  uint32_t undrawn;  // the pixels the runs leave out
  std::unique_ptr<RunLengthDecoder> decoder;
  std::vector<uint32_t> spare;  // where runs past the last row are drawn before refusal
  int64_t rowsRead = 0;
};

std::unique_ptr<RowReader> RowReader::Open(TStream& stream) {
  const int64_t fileStart = stream.Position();
  const int64_t fileSize = stream.Size() - fileStart;
  const Layout layout = ReadLayout(stream, fileStart, fileSize);
  const int64_t remaining = fileSize - layout.pixelStart;
  std::unique_ptr<RowReader> reader(new RowReader(stream));
  reader->width_ = layout.width;
  reader->height_ = layout.height;
  reader->topDown_ = layout.topDown;
  reader->colors_ = layout.colors;
  reader->xPelsPerMeter_ = layout.xPelsPerMeter;
  reader->yPelsPerMeter_ = layout.yPelsPerMeter;
  if (layout.RunLength()) {
    // In the display's 32-bit format, as Read holds such a picture.
    reader->bitCount_ = kDisplayBitsPerPixel;
    reader->runs_ = std::make_unique<RunLength>(RunLength{
        ReadRunLengthData(stream, fileStart, remaining, layout), layout.compression == BI_RLE4,
        UndrawnColour(layout.colors), {}, std::vector<uint32_t>(static_cast<size_t>(layout.width))});
    reader->runs_->decoder = std::make_unique<RunLengthDecoder>(
        reader->runs_->data, reader->runs_->rle4, layout.colors, layout.width, layout.height);
    return reader;
  }
  if (remaining < layout.pixelBytes) Invalid();  // truncated, as Read
  reader->bitCount_ = layout.bitCount;
  reader->isDib_ = true;
  const bool anyMask = (layout.masks[0] | layout.masks[1] | layout.masks[2]) != 0;
  reader->anyMask_ = anyMask;
  std::copy(layout.masks, layout.masks + 3, reader->masks_);
  reader->rowBytes_ = layout.pixelBytes / layout.height;
  stream.SetPosition(fileStart + layout.pixelStart);
  return reader;
}

RowReader::RowReader(TStream& stream) : stream_(stream) {}
RowReader::~RowReader() = default;

std::unique_ptr<GdiBitmap> RowReader::NewBand(int rows) const {
  std::unique_ptr<GdiBitmap> band(
      isDib_ ? gdi::NewBitmap(width_, rows, bitCount_, true, colors_, anyMask_ ? masks_ : nullptr,
                              false)
             : gdi::NewBitmap(width_, rows, kDisplayBitsPerPixel, false, {}, nullptr));
  if (!band) throw EOutOfMemory(SOutOfMemory);
  band->xPelsPerMeter = xPelsPerMeter_;
  band->yPelsPerMeter = yPelsPerMeter_;
  return band;
}

void RowReader::ReadRow(uint8_t* row) {
  if (!runs_) {
    ReadExact(stream_, row, rowBytes_);
    return;
  }
  // The runs of this row (the next from the bottom) over the colour of what they leave
  // out; a delta past it leaves it so.
  auto* pixels = reinterpret_cast<uint32_t*>(row);
  std::fill(pixels, pixels + width_, runs_->undrawn);
  const int64_t y = runs_->rowsRead++;
  RunLengthDecoder& decoder = *runs_->decoder;
  while (!decoder.Ended() && decoder.Row() == y) decoder.Step([&](int64_t) { return pixels; });
}

void RowReader::Finish() {
  if (!runs_) return;
  // Past the last row every run is refused, as Read refuses it.
  RunLengthDecoder& decoder = *runs_->decoder;
  uint32_t* spare = runs_->spare.data();
  while (!decoder.Ended()) decoder.Step([&](int64_t) { return spare; });
}

std::unique_ptr<GdiBitmap> Read(TStream& stream) {
  const int64_t fileStart = stream.Position();
  const int64_t fileSize = stream.Size() - fileStart;
  Layout layout = ReadLayout(stream, fileStart, fileSize);

  const int64_t remaining = fileSize - layout.pixelStart;
  const bool rle = layout.RunLength();
  std::unique_ptr<GdiBitmap> bitmap =
      rle ? ReadRunLengthPixels(stream, fileStart, remaining, layout)
          : ReadUncompressedPixels(stream, fileStart, remaining, layout);
  bitmap->xPelsPerMeter = layout.xPelsPerMeter;
  bitmap->yPelsPerMeter = layout.yPelsPerMeter;
  // The stream is left just past the pixels.
  stream.SetPosition(fileStart + layout.pixelStart + (rle ? remaining : layout.pixelBytes));
  return bitmap;
}

}  // namespace bmp
