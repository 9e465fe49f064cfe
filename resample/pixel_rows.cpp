/*
 * Moves rows of pixels between bitmaps of various formats and plain byte channels. Each
 * constructor chooses a path once, from the bit count and masks, and Row or Write then follows it
 * for every row; the bitmap's format therefore has to stay as it is while a reader or writer is in
 * use.
 */
#include "resample/pixel_rows.h"

namespace {

// 32-bit pixels laid out as blue, green, red, unused: no masks, or the default ones.
bool PlainBgrx(const GdiBitmap& bitmap) {
  uint32_t masks[3];
  EffectiveMasks(32, bitmap.masks, masks);
  return masks[0] == kDefaultMasks32[0] && masks[1] == kDefaultMasks32[1] &&
         masks[2] == kDefaultMasks32[2];
}

}  // namespace

SourceRowReader::SourceRowReader(const TBitmap& source)
    : source_(source), bitmap_(source.Handle()), width_(source.Width()) {
  const int bits = source.BitCount();
  if (bits == 24) {
    stride_ = 3;
    direct_ = true;
  } else if (bits == 32 && bitmap_ != nullptr && PlainBgrx(*bitmap_)) {
    direct_ = true;
  }
}

// The result points either into the bitmap itself or at scratch, which needs 4 bytes per pixel and
// is overwritten by the next converted row. A direct 32-bit row keeps its stored fourth byte,
// whereas a converted one has 0 there.
const uint8_t* SourceRowReader::Row(int y, uint8_t* scratch) const {
  if (direct_) return source_.ScanLine(y);
  for (int x = 0; x < width_; ++x) {
    const uint32_t color = ReadBitmapPixel(*bitmap_, x, y);  // red in the low byte
    scratch[4 * x + 0] = static_cast<uint8_t>(color >> 16);
    scratch[4 * x + 1] = static_cast<uint8_t>(color >> 8);
    scratch[4 * x + 2] = static_cast<uint8_t>(color);
    scratch[4 * x + 3] = 0;
  }
  return scratch;
}

DestinationRowWriter::DestinationRowWriter(TBitmap& destination)
    : destination_(destination), bitmap_(destination.Handle()), width_(destination.Width()) {
  const int bits = destination.BitCount();
  if (bits == 24) {
    layout_ = Layout::Bgr24;
  } else if (bits == 32 && bitmap_ != nullptr && PlainBgrx(*bitmap_)) {
    layout_ = Layout::Bgrx32;
  } else if ((bits == 1 || bits == 4 || bits == 8) && bitmap_ != nullptr &&
             !bitmap_->colors.empty()) {
    layout_ = Layout::Indexed;
    // The nearest-colour lookup is built once here, since Write asks it for every pixel. It needs
    // at least one colour to map to, hence the test for an empty table.
    nearest_.emplace(bitmap_->colors.data(), static_cast<int>(bitmap_->colors.size()));
  }
}

void DestinationRowWriter::Write(int y, const uint8_t* blue, const uint8_t* green,
                                 const uint8_t* red) {
  switch (layout_) {
    case Layout::Bgr24: {
      uint8_t* row = destination_.ScanLine(y);
      for (int x = 0; x < width_; ++x) {
        row[3 * x + 0] = blue[x];
        row[3 * x + 1] = green[x];
        row[3 * x + 2] = red[x];
      }
      return;
    }
    case Layout::Bgrx32: {
      uint8_t* row = destination_.ScanLine(y);
      for (int x = 0; x < width_; ++x) {
        row[4 * x + 0] = blue[x];
        row[4 * x + 1] = green[x];
        row[4 * x + 2] = red[x];
        row[4 * x + 3] = 0;
      }
      return;
    }
    case Layout::Indexed: {
      uint8_t* row = destination_.ScanLine(y);
      const int bits = bitmap_->bitCount;
      for (int x = 0; x < width_; ++x) {
        // Red goes in the high byte for this lookup, the reverse of what WriteBitmapPixel is given
        // below: red 0x10, green 0x20, blue 0x30 make 0x102030 here and 0x302010 there.
        const uint32_t rgb = (uint32_t{red[x]} << 16) | (uint32_t{green[x]} << 8) | blue[x];
        WritePackedIndex(row, bits, x, nearest_->Map(rgb));
      }
      return;
    }
    case Layout::Other:
      for (int x = 0; x < width_; ++x) {
        WriteBitmapPixel(*bitmap_, x, y,
                         red[x] | (green[x] << 8) | (static_cast<uint32_t>(blue[x]) << 16));
      }
      return;
  }
}
