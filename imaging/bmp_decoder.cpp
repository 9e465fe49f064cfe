#include "imaging/bmp_decoder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <sstream>

#include "platform/bmp_limits.h"
#include "platform/little_endian.h"
#include "platform/packed_pixels.h"

namespace {

// ---- Reading little-endian fields ---------------------------------------------------------
uint16_t U16(const uint8_t* p) { return le::Read16(p); }
uint32_t U32(const uint8_t* p) { return le::Read32(p); }
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

bool ReadExactly(TStream& stream, void* buffer, int64_t count) {
  return stream.Read(buffer, count) == count;
}

constexpr uint16_t kSignatureBM = 0x4D42;  // "BM"
constexpr uint16_t kSignatureBA = 0x4142;  // "BA", an OS/2 bitmap array
constexpr int kFileHeaderSize = 14;
constexpr int kArrayHeaderSize = 14;

// ---- Run-length decoding ----------------------------------------------------------------
// Bytes of the stream in pieces; running out is reported, not thrown.
class ByteSource {
 public:
  explicit ByteSource(TStream& stream) : stream_(stream) {}
  bool Next(uint8_t& byte) {
    if (pos_ == end_) {
      end_ = static_cast<size_t>(std::max<int64_t>(0, stream_.Read(buffer_.data(), buffer_.size())));
      pos_ = 0;
      if (end_ == 0) return false;
    }
    byte = buffer_[pos_++];
    return true;
  }

 private:
  TStream& stream_;
  std::array<uint8_t, 65536> buffer_{};
  size_t pos_ = 0, end_ = 0;
};

// Where decoded pixels go: bottom-up rows of the destination. Pixels beyond the row's
// width or rows beyond the height are never written.
class RunTarget {
 public:
  RunTarget(uint8_t* bits, int64_t rowSize, int32_t width, int32_t height, bool nibbles)
      : bits_(bits), rowSize_(rowSize), width_(width), height_(height), nibbles_(nibbles) {}

  void Put(uint8_t value) {
    if (x_ < width_ && y_ < height_) {
      uint8_t* row = bits_ + y_ * rowSize_;
      if (nibbles_)
        WriteNibbleIndex(row, x_, value);
      else
        row[x_] = value;
    }
    ++x_;
  }
  void EndOfLine() {
    x_ = 0;
    ++y_;
  }
  void Move(int dx, int dy) {
    x_ += dx;
    y_ += dy;
  }
  bool Done() const { return y_ >= height_; }

 private:
  uint8_t* bits_;
  int64_t rowSize_;
  int64_t width_, height_;
  bool nibbles_;
  int64_t x_ = 0, y_ = 0;  // y counts rows from the bottom, as the data is stored
};

// Decodes RLE8 (nibbles false) or RLE4 data. Runs past a row's end are cut at the row's
// end; data that runs out early, or moves past the last row, ends the picture there:
// the pixels not reached stay 0. Always succeeds.
void DecodeRunLength(TStream& stream, RunTarget& target, bool nibbles) {
  ByteSource in(stream);
  uint8_t count = 0, value = 0;
  while (!target.Done()) {
    if (!in.Next(count) || !in.Next(value)) return;
    if (count > 0) {  // a run
      for (int i = 0; i < count; ++i)
        target.Put(nibbles ? NibbleOf(value, i) : value);
      continue;
    }
    switch (value) {
      case 0: target.EndOfLine(); break;
      case 1: return;  // end of bitmap
      case 2: {
        uint8_t dx = 0, dy = 0;
        if (!in.Next(dx) || !in.Next(dy)) return;
        target.Move(dx, dy);
        break;
      }
      default: {  // `value` pixels stored as they are, padded to an even number of bytes
        const int pixels = value;
        const int bytes = nibbles ? (pixels + 1) / 2 : pixels;
        uint8_t b = 0;
        for (int i = 0; i < pixels; ++i) {
          if (!nibbles || (i & 1) == 0) {
            if (!in.Next(b)) return;
          }
          target.Put(nibbles ? NibbleOf(b, i) : b);
        }
        if (bytes & 1) {
          if (!in.Next(b)) return;
        }
        break;
      }
    }
  }
}

}  // namespace

bool BmpGuessFileType(const std::string& fileName) {
  const auto dot = fileName.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = fileName.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::istringstream claimed("BMP VGA BGA RLE DIB RL4 RL8");
  std::string candidate;
  while (claimed >> candidate)
    if (candidate == extension) return true;
  return false;
}

bool BmpReadHeader(TStream& stream, BmpHeader& header) {
  header = BmpHeader{};
  stream.Seek(0, TSeekOrigin::soBeginning);

  // File header, possibly behind an OS/2 bitmap-array header (its first bitmap is read).
  uint8_t file[kFileHeaderSize];
  if (!ReadExactly(stream, file, kFileHeaderSize)) return false;
  int64_t fileHeaderAt = 0;
  if (U16(file) == kSignatureBA) {
    fileHeaderAt = kArrayHeaderSize;
    if (!ReadExactly(stream, file, kFileHeaderSize)) return false;
  }
  if (U16(file) != kSignatureBM) return false;
  header.dataOffset = U32(file + 10);  // size and reserved words are not used

  // Info header: its size tells the kind.
  uint8_t info[64] = {};
  if (!ReadExactly(stream, info, 4)) return false;
  const uint32_t infoSize = U32(info);
  const int64_t infoAt = fileHeaderAt + kFileHeaderSize;
  uint16_t planes = 0;
  if (infoSize == 12) {  // core header
    if (!ReadExactly(stream, info + 4, 8)) return false;
    header.width = U16(info + 4);
    header.height = U16(info + 6);
    planes = U16(info + 8);
    header.bitsPerPixel = U16(info + 10);
    header.compression = 0;
    header.paletteEntrySize = 3;
    header.paletteEntries = header.bitsPerPixel <= 8 ? 1 << header.bitsPerPixel : 0;
  } else if ((infoSize >= 16 && infoSize <= 64 && infoSize % 4 == 0) || infoSize == 42 ||
             infoSize == 46) {  // Windows or OS/2 2.x header, read as far as it reaches
    if (!ReadExactly(stream, info + 4, infoSize - 4)) return false;
    header.width = I32(info + 4);
    header.height = I32(info + 8);
    planes = U16(info + 12);
    header.bitsPerPixel = U16(info + 14);
    header.compression = infoSize > 16 ? U32(info + 16) : 0;  // beyond the size: zeros
    header.paletteEntrySize = 4;
    const uint32_t full = header.bitsPerPixel < 32 ? 1u << header.bitsPerPixel : 0;
    uint32_t used = infoSize > 32 ? U32(info + 32) : full;
    if (used == 0 && header.bitsPerPixel != 24) used = full;
    if (used > full) used = full;
    header.paletteEntries = static_cast<int>(std::min<uint32_t>(used, 256));
  } else {
    return false;  // includes the 108- and 124-byte headers
  }
  header.paletteOffset = static_cast<int>(infoAt + infoSize);

  if (header.width == 0 || header.height == 0 || planes != 1) return false;
  if (header.bitsPerPixel != 1 && header.bitsPerPixel != 4 && header.bitsPerPixel != 8 &&
      header.bitsPerPixel != 24)
    return false;
  // Top-down (negative height) and negative-width files are not ours to read: the
  // image keeps its rows bottom-up, and the fallback turns top-down rows around.
  if (header.width < 0 || header.height < 0) return false;

  // The pixels the header declares must be ones the file can hold; the reading of the
  // data pads what a file lacks, but only a little of it.
  const int64_t fileSize = stream.Size();
  if (header.compression == 0) {
    const int64_t rowBytes = (int64_t{header.width} * header.bitsPerPixel + 31) / 32 * 4;
    if (!bmp::UncompressedRowsFit(fileSize, header.dataOffset, rowBytes, header.height))
      return false;
  } else if (header.compression == 1 || header.compression == 2) {
    if (!bmp::RunLengthStreamPlausible(fileSize - int64_t{header.dataOffset}, header.width,
                                       header.height))
      return false;
  }
  return true;
}

bool BmpReadPalette(TStream& stream, const BmpHeader& header, BmpRgb (&palette)[256]) {
  const int entries = std::min(header.paletteEntries, 256);
  if (entries == 0) return true;
  const int entrySize = header.paletteEntrySize;
  std::array<uint8_t, 256 * 4> table{};
  stream.Seek(header.paletteOffset, TSeekOrigin::soBeginning);
  if (!ReadExactly(stream, table.data(), static_cast<int64_t>(entries) * entrySize)) return false;
  for (int i = 0; i < entries; ++i) {
    const uint8_t* e = table.data() + i * entrySize;  // blue, green, red (, reserved)
    palette[i] = BmpRgb{e[2], e[1], e[0]};
  }
  return true;
}

bool BmpReadData(TStream& stream, const BmpHeader& header, uint8_t* bits, int64_t rowSize) {
  const int64_t size = rowSize * header.height;
  stream.Seek(header.dataOffset, TSeekOrigin::soBeginning);
  switch (header.compression) {
    case 0: {
      // One read straight into the pixel memory; a short file leaves the rest 0.
      const int64_t got = std::clamp<int64_t>(stream.Read(bits, size), 0, size);
      std::memset(bits + got, 0, static_cast<size_t>(size - got));
      return true;
    }
    case 1:
    case 2: {
      // Pixels the runs pass over are 0.
      std::memset(bits, 0, static_cast<size_t>(size));
      // RLE8 is decoded for 8-bit files only, RLE4 for 4-bit files only.
      const bool nibbles = header.compression == 2;
      if (header.bitsPerPixel != (nibbles ? 4 : 8)) return false;
      RunTarget target(bits, rowSize, header.width, header.height, nibbles);
      DecodeRunLength(stream, target, nibbles);
      return true;
    }
    default:
      std::memset(bits, 0, static_cast<size_t>(size));
      return false;
  }
}
