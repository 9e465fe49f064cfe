#include "colour/dither.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "imaging/dib_graphic.h"
#include "imaging/image_formats.h"
#include "platform/packed_pixels.h"
#include "platform/sysutils.h"

namespace {

int32_t Clamp255(int32_t v) { return std::clamp<int32_t>(v, 0, 255); }

// The working rows of one channel: the colours to write on the current row and the
// error that the next row is to receive.
struct ChannelRows {
  std::vector<int32_t> cur, next;
  explicit ChannelRows(int width) : cur(width, 0), next(width, 0) {}

  // Spreads the error e of pixel x (1 <= x <= width - 2).
  void Spread(int x, int32_t e) {
    cur[x + 1] = Clamp255(cur[x + 1] + (7 * e) / 16);
    next[x - 1] += (3 * e) / 16;
    next[x] += (5 * e) / 16;
    next[x + 1] += e / 16;
  }
};

// The smallest (d << 8) | i over the 256 entries of a table, d the squared distance of
// entry i to (red, green, blue). Written without a branch, so the compiler makes vector
// code of it; where the processor has wider vectors a second copy uses them.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
int32_t SmallestKey(const int32_t* reds, const int32_t* greens, const int32_t* blues,
                    int32_t red, int32_t green, int32_t blue) {
  int32_t best = INT32_MAX;
  for (int32_t i = 0; i < 256; ++i) {
    const int32_t dr = red - reds[i], dg = green - greens[i], db = blue - blues[i];
    best = std::min(best, ((dr * dr + dg * dg + db * db) << 8) | i);
  }
  return best;
}

// The nearest palette entry by squared RGB distance, lowest index on a tie: the answer
// of the image's TRgbToPaletteConverter, found faster. Every entry's distance and
// index are packed into one key, (d << 8) | i, so that the smallest key is the nearest
// entry with the lowest index, and the 256 keys are compared without a branch (the
// compiler turns the loop into vector code). The table is always 256 long: entries at
// and beyond the palette's count sit far outside the colour cube (distance at least
// 3 * 745^2), so they never win while the palette has an entry.
class NearestEntry {
 public:
  explicit NearestEntry(const PaletteRecord& palette) : count_(PaletteEntryCount(palette)) {
    for (int i = 0; i < 256; ++i) {
      const bool used = i < count_;
      red_[i] = used ? palette.palPalEntry[i].peRed : kOutside;
      green_[i] = used ? palette.palPalEntry[i].peGreen : kOutside;
      blue_[i] = used ? palette.palPalEntry[i].peBlue : kOutside;
    }
  }

  unsigned IndexOf(int32_t red, int32_t green, int32_t blue) {
    if (count_ == 0) return 0;
    const uint32_t v = static_cast<uint32_t>(red << 16 | green << 8 | blue);
    Slot& slot = cache_[v % kCacheSlots];
    if (slot.index >= 0 && slot.color == v) return static_cast<unsigned>(slot.index);
    const int32_t best = SmallestKey(red_.data(), green_.data(), blue_.data(), red, green, blue);
    slot = Slot{v, static_cast<int16_t>(best & 0xFF)};
    return static_cast<unsigned>(best & 0xFF);
  }

 private:
  static constexpr int32_t kOutside = 1000;  // (3 * 1000^2) << 8 still fits 31 bits
  // A larger cache than the converter's: the answers are the same, only more of them
  // are remembered.
  static constexpr uint32_t kCacheSlots = 4093;
  struct Slot {
    uint32_t color = 0;
    int16_t index = -1;  // -1: empty
  };
  int count_;
  alignas(16) std::array<int32_t, 256> red_{}, green_{}, blue_{};
  std::array<Slot, kCacheSlots> cache_;
};

// Writes palette indices into the rows of an indexed image as its own pixel writer
// would (1 bit: set for any index above 0; 4 bits: the low nibble; 8 bits: the byte),
// and gives the colour that then reads back.
class IndexedRowWriter {
 public:
  explicit IndexedRowWriter(TDibGraphic& image)
      : image_(image), bits_(BitsPerPixelOf(image.Format())), palette_(image.Palette()),
        nearest_(image.Palette()) {}

  void StartRow(int y) { row_ = image_.ScanLine(y); }

  // Stores the entry nearest to (red, green, blue) at x; returns the stored colour.
  const PALETTEENTRY& Put(int x, int32_t red, int32_t green, int32_t blue) {
    const unsigned index = nearest_.IndexOf(red, green, blue);
    unsigned stored;
    switch (bits_) {
      case 1: {
        stored = index > 0 ? 1 : 0;
        WriteBitIndex(row_, x, stored != 0);
        break;
      }
      case 4: {
        stored = index & 0x0F;
        WriteNibbleIndex(row_, x, static_cast<uint8_t>(stored));
        break;
      }
      default:
        stored = index & 0xFF;
        row_[x] = static_cast<uint8_t>(stored);
        break;
    }
    return palette_.palPalEntry[stored];
  }

 private:
  TDibGraphic& image_;
  int bits_;
  const PaletteRecord& palette_;
  NearestEntry nearest_;
  uint8_t* row_ = nullptr;
};

// Reads row y of source into the wanted colours, adding and then clearing the error
// the row received.
void LoadRow(const TDibGraphic& source, int y, ChannelRows& red, ChannelRows& green,
             ChannelRows& blue) {
  const int width = source.Width();
  auto load = [&](int x, int32_t r, int32_t g, int32_t b) {
    red.cur[x] = Clamp255(red.next[x] + r);
    green.cur[x] = Clamp255(green.next[x] + g);
    blue.cur[x] = Clamp255(blue.next[x] + b);
    red.next[x] = green.next[x] = blue.next[x] = 0;
  };
  if (source.Format() == ImageFormat::imfRgb24) {
    const uint8_t* p = source.ScanLine(y);
    for (int x = 0; x < width; ++x, p += 3) load(x, p[2], p[1], p[0]);
  } else {
    for (int x = 0; x < width; ++x) {
      const ColorWord c = source.GetPixel(x, y);
      load(x, RedOf(c), GreenOf(c), BlueOf(c));
    }
  }
}

// The pass into a true-colour dest, through the image's own pixel access (every
// colour is stored exactly, so no error arises; kept for completeness).
void DitherIntoTrueColour(const TDibGraphic& source, TDibGraphic& dest,
                          const DitherRowEvent& beforeRow) {
  const int width = source.Width(), height = source.Height();
  ChannelRows red(width), green(width), blue(width);
  auto wanted = [&](int x) {
    return MakeColorWord(static_cast<uint8_t>(red.cur[x]), static_cast<uint8_t>(green.cur[x]),
                         static_cast<uint8_t>(blue.cur[x]));
  };
  for (int y = 0; y < height; ++y) {
    if (beforeRow) beforeRow(y);
    LoadRow(source, y, red, green, blue);
    dest.SetPixel(0, y, wanted(0));
    for (int x = 1; x <= width - 2; ++x) {
      dest.SetPixel(x, y, wanted(x));
      const ColorWord stored = dest.GetPixel(x, y);
      red.Spread(x, red.cur[x] - RedOf(stored));
      green.Spread(x, green.cur[x] - GreenOf(stored));
      blue.Spread(x, blue.cur[x] - BlueOf(stored));
    }
    if (width >= 2) dest.SetPixel(width - 1, y, wanted(width - 1));
  }
}

}  // namespace

void DitherImage(const TDibGraphic& source, TDibGraphic& dest, const DitherRowEvent& beforeRow) {
  const int width = source.Width(), height = source.Height();
  if (dest.Width() != width || dest.Height() != height)
    throw EVazodereError("Dithering needs a destination of the source's size");
  if (width <= 0 || height <= 0) return;
  if (dest.Format() == ImageFormat::imfRgb24) {
    DitherIntoTrueColour(source, dest, beforeRow);
    return;
  }

  ChannelRows red(width), green(width), blue(width);
  IndexedRowWriter writer(dest);
  for (int y = 0; y < height; ++y) {
    if (beforeRow) beforeRow(y);
    LoadRow(source, y, red, green, blue);
    writer.StartRow(y);
    writer.Put(0, red.cur[0], green.cur[0], blue.cur[0]);  // passes no error on
    for (int x = 1; x <= width - 2; ++x) {
      const PALETTEENTRY& stored = writer.Put(x, red.cur[x], green.cur[x], blue.cur[x]);
      red.Spread(x, red.cur[x] - stored.peRed);
      green.Spread(x, green.cur[x] - stored.peGreen);
      blue.Spread(x, blue.cur[x] - stored.peBlue);
    }
    if (width >= 2) writer.Put(width - 1, red.cur[width - 1], green.cur[width - 1], blue.cur[width - 1]);
  }
}
