// The pixel side of the software GDI: reading and writing single pixels in every
// format, the nearest-colour search, and the row converter behind every blit.
//
// A blit converts one row at a time: the source span is read into a buffer of packed
// 0x00RRGGBB colours by a loop chosen once per row, then written by a loop chosen once
// per row. Rows of the same format and colours are copied with memcpy.
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gdi.h"
#include "platform/gdi_internal.h"

namespace gdi {
namespace {

// One colour channel of a 16- or 32-bit pixel described by a mask.
struct Channel {
  // A mask of 0 leaves the other fields at 0, and both Decode and Encode then yield 0 for that
  // channel.
  uint32_t mask = 0;
  int shift = 0;
  int width = 0;       // bits between the lowest and the highest set bit
  uint32_t max = 0;    // (1 << width) - 1

  // Derives the field position from the mask: 0x7C00 gives shift 10, width 5 and max 31. Gaps
  // between set bits count towards the width.
  explicit Channel(uint32_t m = 0) : mask(m) {
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    width = 32 - std::countl_zero(mask >> shift);
    // Shifting a 32-bit value by 32 is undefined in C++, so a full-width mask gets its maximum as
    // a constant.
    max = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1);
  }
  // The channel of a pixel scaled to 0..255 (rounded).
  uint32_t Decode(uint32_t pixel) const {
    // Also keeps the division below from running with max at 0.
    if (width == 0) return 0;
    uint32_t v = (pixel & mask) >> shift;
    if (width == 8) return v;
    // The product is formed in 64 bits because a wide field times 255 can exceed 32 bits. Adding
    // max / 2 rounds to nearest: 16 in a 5-bit field becomes (4080 + 15) / 31 = 132.
    return static_cast<uint32_t>((uint64_t{v} * 255 + max / 2) / max);
  }
  // An 8-bit channel value stored in the top bits of the field.
  uint32_t Encode(uint32_t value8) const {
    if (width == 0) return 0;
    // Narrow fields drop low bits and wide ones get zeros below: 200 becomes 200 >> 3 = 25 in 5
    // bits and 200 << 2 = 800 in 10 bits. The loss shows on reading back, as Decode turns that 25
    // into 206.
    uint32_t v = width <= 8 ? value8 >> (8 - width) : value8 << (width - 8);
    // The final mask keeps bits that fall into a gap of the mask from spilling into another
    // channel.
    return (v << shift) & mask;
  }
};

inline uint32_t PackRgb(uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}
inline uint32_t RgbOfQuad(const RGBQUAD& q) { return PackRgb(q.rgbRed, q.rgbGreen, q.rgbBlue); }

// Assembled byte by byte, low byte first, so neither alignment nor host byte order matters.
inline uint32_t Load16(const uint8_t* p) { return p[0] | (uint32_t{p[1]} << 8); }
// memcpy avoids a misaligned or aliasing access through a cast pointer; the value comes out in the
// host's byte order.
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Compares with what EffectiveMasks yields when no masks are given. RowReader and RowWriter use
// the answer to pick their short 32-bit paths.
bool IsDefaultMasks(int bitCount, const uint32_t masks[3]) {
  uint32_t def[3];
  EffectiveMasks(bitCount, nullptr, def);
  return masks[0] == def[0] && masks[1] == def[1] && masks[2] == def[2];
}

// Reads spans of one source; its palette and channels are prepared once.
class RowReader {
 public:
  // Keeps a reference to the source, which must outlive the reader.
  explicit RowReader(const PixelSource& source) : s_(source) {
    // All 256 entries are filled, so even an 8-bit index beyond a short colour table stays within
    // the array and reads as black, as in ReadBitmapPixel.
    for (int i = 0; i < 256; ++i)
      palette_[i] = i < source.colorCount ? RgbOfQuad(source.colors[i]) : 0;
    for (int c = 0; c < 3; ++c) channels_[c] = Channel(source.masks[c]);
    defaultMasks_ = source.bitCount == 32 && IsDefaultMasks(32, source.masks);
  }

  // Converts n pixels of row y, starting at column x0, into out. Nothing is checked against the
  // picture's size here, so callers clip first and supply room for n values.
  void Read(int y, int x0, int n, uint32_t* out) const {
    const uint8_t* row = s_.Row(y);
    switch (s_.bitCount) {
      case 1:
        for (int i = 0; i < n; ++i) {
          int x = x0 + i;
          out[i] = palette_[ReadBitIndex(row, x)];
        }
        break;
      case 4:
        for (int i = 0; i < n; ++i) {
          int x = x0 + i;
          out[i] = palette_[ReadNibbleIndex(row, x)];
        }
        break;
      case 8:
        row += x0;
        for (int i = 0; i < n; ++i) out[i] = palette_[row[i]];
        break;
      case 16:
        row += 2 * static_cast<size_t>(x0);
        for (int i = 0; i < n; ++i) out[i] = FromMasks(Load16(row + 2 * i));
        break;
      case 24:
        row += 3 * static_cast<size_t>(x0);
        // A 24-bit pixel lies in memory as blue, green, red, hence the reversed indices.
        for (int i = 0; i < n; ++i, row += 3) out[i] = PackRgb(row[2], row[1], row[0]);
        break;
      case 32:
        row += 4 * static_cast<size_t>(x0);
        if (defaultMasks_) {
          // The top byte is no part of the colour. Clearing it here gives the writer a plain
          // 0x00RRGGBB whatever the source held there.
          for (int i = 0; i < n; ++i) out[i] = Load32(row + 4 * i) & 0x00FFFFFF;
        } else {
          for (int i = 0; i < n; ++i) out[i] = FromMasks(Load32(row + 4 * i));
        }
        break;
      default:
        // An unknown depth reads as black, so the buffer never reaches the writer uninitialised.
        std::fill(out, out + n, 0u);
    }
  }

 private:
  uint32_t FromMasks(uint32_t pixel) const {
    return (channels_[0].Decode(pixel) << 16) | (channels_[1].Decode(pixel) << 8) |
           channels_[2].Decode(pixel);
  }

  const PixelSource& s_;
  uint32_t palette_[256];
  Channel channels_[3];
  bool defaultMasks_ = false;
};

// Writes spans into one bitmap; indexed targets go through a nearest-colour mapper.
class RowWriter {
 public:
  // The mapper keeps a pointer to the target's colour table and remembers its answers, so the
  // table must be neither resized nor changed while the writer is in use.
  explicit RowWriter(GdiBitmap& target)
      : t_(target),
        mapper_(target.colors.data(), static_cast<int>(target.colors.size())) {
    uint32_t masks[3];
    EffectiveMasks(target.bitCount, target.masks, masks);
    for (int c = 0; c < 3; ++c) channels_[c] = Channel(masks[c]);
    defaultMasks_ = target.bitCount == 32 && IsDefaultMasks(32, masks);
  }

  // The counterpart of RowReader::Read: n packed colours go to row y from column x0, again with no
  // bounds check.
  void Write(int y, int x0, int n, const uint32_t* in) {
    uint8_t* row = t_.Row(y);
    switch (t_.bitCount) {
      case 1:
        for (int i = 0; i < n; ++i) {
          int x = x0 + i;
          // Only the lowest bit of the index can be stored at this depth.
          WriteBitIndex(row, x, (mapper_.Map(in[i]) & 1) != 0);
        }
        break;
      case 4:
        for (int i = 0; i < n; ++i) {
          int x = x0 + i;
          WriteNibbleIndex(row, x, mapper_.Map(in[i]));
        }
        break;
      case 8:
        row += x0;
        for (int i = 0; i < n; ++i) row[i] = mapper_.Map(in[i]);
        break;
      case 16:
        row += 2 * static_cast<size_t>(x0);
        for (int i = 0; i < n; ++i) Store16(row + 2 * i, ToMasks(in[i]));
        break;
      case 24:
        row += 3 * static_cast<size_t>(x0);
        for (int i = 0; i < n; ++i, row += 3) {
          row[0] = static_cast<uint8_t>(in[i]);
          row[1] = static_cast<uint8_t>(in[i] >> 8);
          row[2] = static_cast<uint8_t>(in[i] >> 16);
        }
        break;
      case 32:
        row += 4 * static_cast<size_t>(x0);
        if (defaultMasks_) {
          // With the default masks the packed colour already has the pixel's layout, so the span
          // is copied as it is, including a top byte of 0.
          std::memcpy(row, in, 4 * static_cast<size_t>(n));
        } else {
          for (int i = 0; i < n; ++i) Store32(row + 4 * i, ToMasks(in[i]));
        }
        break;
      default:
        break;
    }
  }

 private:
  uint32_t ToMasks(uint32_t rgb) const {
    return channels_[0].Encode((rgb >> 16) & 0xFF) | channels_[1].Encode((rgb >> 8) & 0xFF) |
           channels_[2].Encode(rgb & 0xFF);
  }

  GdiBitmap& t_;
  NearestEntryCache mapper_;
  Channel channels_[3];
  bool defaultMasks_ = false;
};

// Decides whether CopyBlock may move raw pixel values instead of converting them, which holds only
// if equal stored values mean equal colours on both sides.
bool SameColors(const PixelSource& s, const GdiBitmap& t) {
  if (s.bitCount != t.bitCount) return false;
  if (s.bitCount <= 8) {
    // Every index the depth can hold is compared, with entries beyond a table's end taken as
    // black. A 4-bit table of 2 colours therefore matches one of 16 whose other 14 are black.
    const int n = 1 << s.bitCount;
    for (int i = 0; i < n; ++i) {
      uint32_t a = i < s.colorCount ? RgbOfQuad(s.colors[i]) : 0;
      uint32_t b = i < static_cast<int>(t.colors.size()) ? RgbOfQuad(t.colors[i]) : 0;
      if (a != b) return false;
    }
    return true;
  }
  if (s.bitCount == 24) return true;
  uint32_t masks[3];
  // The source carries effective masks already, while the bitmap's own may be 0 for default, so
  // they are resolved before comparing.
  EffectiveMasks(t.bitCount, t.masks, masks);
  return s.masks[0] == masks[0] && s.masks[1] == masks[1] && s.masks[2] == masks[2];
}

}  // namespace

// ---- Blocks ---------------------------------------------------------------------------

PixelSource SourceOf(const GdiBitmap& bitmap) {
  // topDown keeps its default of false because bitmap memory is bottom-up. The pixel and colour
  // pointers are borrowed, so the result is valid only while the bitmap and its colour table stay
  // in place.
  PixelSource s;
  s.width = bitmap.width;
  s.height = bitmap.height;
  s.bitCount = bitmap.bitCount;
  s.rowSize = bitmap.rowSize;
  s.bits = bitmap.bits;
  s.colors = bitmap.colors.data();
  s.colorCount = static_cast<int>(bitmap.colors.size());
  EffectiveMasks(bitmap.bitCount, bitmap.masks, s.masks);
  return s;
}

// ---- Blocks --------------------------------------------------------------------------------

void CopyBlock(const PixelSource& source, int left, int top, GdiBitmap& target, int x,
               int y, int width, int height) {
  // Also stops a negative width from turning into a huge buffer size below.
  if (width <= 0 || height <= 0) return;
  // The same pixel memory on both sides: walk the rows away from the overlap.
  const bool sameMemory = source.bits == target.bits;
  // When the block moves down within one bitmap, the last row goes first. Moving rows 0 to 2 down
  // by one copies 2 to 3, 1 to 2, then 0 to 1; the opposite order would overwrite row 1 before it
  // was read.
  const bool upward = sameMemory && y > top;
  if (SameColors(source, target)) {
    if (source.bitCount >= 8) {
      const size_t bytes = static_cast<size_t>(source.bitCount / 8);
      for (int j = 0; j < height; ++j) {
        int row = upward ? height - 1 - j : j;
        // memmove, not memcpy, because a sideways move within the same row makes source and target
        // spans overlap.
        std::memmove(target.Row(y + row) + bytes * static_cast<size_t>(x),
                     source.Row(top + row) + bytes * static_cast<size_t>(left),
                     bytes * static_cast<size_t>(width));
      }
    } else {
      // Pixels smaller than a byte may start at different bit positions on each side, so they are
      // moved as single indices. Reading the whole row before writing any of it keeps overlapping
      // spans correct.
      std::vector<uint8_t> indices(static_cast<size_t>(width));
      for (int j = 0; j < height; ++j) {
        int row = upward ? height - 1 - j : j;
        const uint8_t* in = source.Row(top + row);
        for (int i = 0; i < width; ++i) indices[i] = ReadPackedIndex(in, source.bitCount, left + i);
        uint8_t* out = target.Row(y + row);
        for (int i = 0; i < width; ++i) WritePackedIndex(out, target.bitCount, x + i, indices[i]);
      }
    }
    return;
  }
  // Formats or colours differ: each row passes through one buffer of packed colours, and the
  // palette, channels and colour cache are set up once for the whole block.
  RowReader reader(source);
  RowWriter writer(target);
  std::vector<uint32_t> buffer(static_cast<size_t>(width));
  for (int j = 0; j < height; ++j) {
    int row = upward ? height - 1 - j : j;
    reader.Read(top + row, left, width, buffer.data());
    writer.Write(y + row, x, width, buffer.data());
  }
}

int StretchBlock(const PixelSource& source, int srcLeft, int srcTop, int srcWidth,
                 int srcHeight, GdiBitmap& target, int x, int y, int width, int height) {
  if (srcWidth <= 0 || srcHeight <= 0 || width <= 0 || height <= 0) return 0;
  // l, t, r and b are offsets within the rectangle, with r and b exclusive. With x = -3, srcLeft =
  // 2, width 10 and a source 8 wide, l is 3 and r at most 6, so source columns from 5 land at
  // target column 0. The 64-bit arithmetic keeps negations and differences from overflowing.
  if (srcWidth == width && srcHeight == height) {
    // Unscaled: clip the one rectangle against both pictures.
    int64_t l = std::max<int64_t>({0, -int64_t{srcLeft}, -int64_t{x}});
    int64_t t = std::max<int64_t>({0, -int64_t{srcTop}, -int64_t{y}});
    int64_t r = std::min<int64_t>({int64_t{width}, int64_t{source.width} - srcLeft,
                                   int64_t{target.width} - x});
    int64_t b = std::min<int64_t>({int64_t{height}, int64_t{source.height} - srcTop,
                                   int64_t{target.height} - y});
    if (r <= l || b <= t) return 0;
    CopyBlock(source, static_cast<int>(srcLeft + l), static_cast<int>(srcTop + t), target,
              static_cast<int>(x + l), static_cast<int>(y + t), static_cast<int>(r - l),
              static_cast<int>(b - t));
    return static_cast<int>(b - t);
  }
  // Nearest pixel: target column i samples source column srcLeft + (2i + 1) srcWidth /
  // (2 width), the source pixel under the centre of the target pixel.
  auto sample = [](int64_t i, int64_t from, int64_t to) { return (2 * i + 1) * from / (2 * to); };
  // Holds the source column for each visible target column. Stretching 2 columns to 4 samples 0,
  // 0, 1, 1; shrinking 4 to 2 samples 1 and 3.
  std::vector<int> columns;
  int firstColumn = -1;
  for (int i = 0; i < width; ++i) {
    int64_t tx = int64_t{x} + i;
    int64_t sx = srcLeft + sample(i, srcWidth, width);
    // Clipping skips pixels instead of shrinking the rectangles, which would shift the sampling
    // positions. Source columns never decrease as i grows, so the kept target columns are
    // contiguous and firstColumn is enough to place them.
    if (tx < 0 || tx >= target.width || sx < 0 || sx >= source.width) continue;
    if (firstColumn < 0) firstColumn = static_cast<int>(tx);
    columns.push_back(static_cast<int>(sx));
  }
  if (columns.empty()) return 0;
  // Only the source span that is really sampled gets converted; sourceRow is indexed relative to
  // minSx.
  const int minSx = *std::min_element(columns.begin(), columns.end());
  const int maxSx = *std::max_element(columns.begin(), columns.end());
  RowReader reader(source);
  RowWriter writer(target);
  std::vector<uint32_t> sourceRow(static_cast<size_t>(maxSx - minSx + 1));
  std::vector<uint32_t> targetRow(columns.size());
  // An enlarged picture repeats source rows, and remembering the last one converts it once per run
  // of repeats. The start value -1 matches no valid row.
  int cachedRow = -1, rows = 0;
  for (int j = 0; j < height; ++j) {
    int64_t ty = int64_t{y} + j;
    int64_t sy = srcTop + sample(j, srcHeight, height);
    if (ty < 0 || ty >= target.height || sy < 0 || sy >= source.height) continue;
    if (sy != cachedRow) {
      reader.Read(static_cast<int>(sy), minSx, maxSx - minSx + 1, sourceRow.data());
      cachedRow = static_cast<int>(sy);
    }
    for (size_t i = 0; i < columns.size(); ++i) targetRow[i] = sourceRow[columns[i] - minSx];
    writer.Write(static_cast<int>(ty), firstColumn, static_cast<int>(columns.size()),
                 targetRow.data());
    ++rows;
  }
  return rows;
}

void FillBlock(GdiBitmap& bitmap, int x, int y, int width, int height, uint32_t rgb) {
  x = std::max(x, 0);
  y = std::max(y, 0);
  width = std::min(width, bitmap.width - x);
  height = std::min(height, bitmap.height - y);
  // RowWriter does no checks of its own, so a bitmap without pixel memory or an empty area must
  // stop here.
  if (!bitmap.bits || width <= 0 || height <= 0) return;
  std::vector<uint32_t> row(static_cast<size_t>(width), rgb & 0x00FFFFFF);
  RowWriter writer(bitmap);
  writer.Write(y, x, width, row.data());
  // Copying whole rows, padding included, skips the colour conversion. A partial row cannot be
  // copied this way, since at 1 or 4 bits its edge bytes may also hold pixels outside the
  // rectangle.
  if (x == 0 && width == bitmap.width) {
    // Whole rows: the first one is the pattern for the others.
    const uint8_t* first = bitmap.Row(y);
    for (int j = 1; j < height; ++j)
      std::memcpy(bitmap.Row(y + j), first, static_cast<size_t>(bitmap.rowSize));
  } else {
    for (int j = 1; j < height; ++j) writer.Write(y + j, x, width, row.data());
  }
}

}  // namespace gdi

// The table is referenced, not copied. Keys of 0 mean empty slots; with no colours the arrays stay
// unallocated, because Map returns before touching them.
NearestEntryCache::NearestEntryCache(const RGBQUAD* table, int count)
    : table_(table), count_(count) {
  if (count > 0) {
    keys_.assign(4096, 0);
    values_.assign(4096, 0);
  }
}

// Each colour has exactly one slot, and a newcomer replaces whatever was there. Repeated colours
// thus avoid the linear search through the table.
uint8_t NearestEntryCache::Map(uint32_t rgb) {
  if (count_ <= 0) return 0;
  // Without the mark, black would have key 0 and match an empty slot.
  const uint32_t key = (rgb & 0x00FFFFFF) | 0x01000000;  // the top bit marks a used slot
  // The product wraps at 32 bits and its top 12 bits give a slot from 0 to 4095, which must fit
  // the array size set in the constructor.
  const uint32_t slot = ((rgb & 0x00FFFFFF) * 2654435761u) >> 20;
  // The key holds the full colour, so two colours sharing a slot cause a new search, never a wrong
  // index.
  if (keys_[slot] == key) return values_[slot];
  uint8_t index = NearestColorIndex(table_, count_, static_cast<uint8_t>(rgb >> 16),
                                    static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
  keys_[slot] = key;
  values_[slot] = index;
  return index;
}

// ---- Single pixels -------------------------------------------------------------------------

uint8_t NearestColorIndex(const RGBQUAD* table, int count, uint8_t red, uint8_t green,
                          uint8_t blue) {
  // An empty table gives index 0. The result is one byte, so count must not exceed 256.
  int best = 0;
  int bestDistance = 0x7FFFFFFF;
  for (int i = 0; i < count; ++i) {
    int dr = table[i].rgbRed - red, dg = table[i].rgbGreen - green, db = table[i].rgbBlue - blue;
    // At most 3 * 255 * 255 = 195075, well within an int.
    int d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index on a tie. Between black and white, gray 127
    // goes to black (48387 against 49152) and gray 128 to white.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return static_cast<uint8_t>(best);
}

// The coordinates must lie inside the bitmap; nothing is checked here.
uint32_t ReadBitmapPixel(const GdiBitmap& bitmap, int x, int y) {
  const uint8_t* row = bitmap.Row(y);
  auto fromTable = [&](unsigned index) -> uint32_t {
    if (index >= bitmap.colors.size()) return 0;  // beyond the table: black
    const RGBQUAD& q = bitmap.colors[index];
    return q.rgbRed | (uint32_t{q.rgbGreen} << 8) | (uint32_t{q.rgbBlue} << 16);
  };
  switch (bitmap.bitCount) {
    case 1: return fromTable(ReadBitIndex(row, x));
    case 4: return fromTable(ReadNibbleIndex(row, x));
    case 8: return fromTable(row[x]);
    case 24: {
      const uint8_t* p = row + 3 * static_cast<size_t>(x);
      return p[2] | (uint32_t{p[1]} << 8) | (uint32_t{p[0]} << 16);
    }
    case 16:
    case 32: {
      uint32_t rgb = 0;
      uint32_t masks[3];
      EffectiveMasks(bitmap.bitCount, bitmap.masks, masks);
      uint32_t pixel = bitmap.bitCount == 16 ? gdi::Load16(row + 2 * static_cast<size_t>(x))
                                             : gdi::Load32(row + 4 * static_cast<size_t>(x));
      // Shifting in red, green and blue in turn builds 0x00RRGGBB, which is then swapped into the
      // platform order.
      for (int c = 0; c < 3; ++c) rgb = (rgb << 8) | gdi::Channel(masks[c]).Decode(pixel);
      return gdi::ColorRefOfRgb(rgb);
    }
    default: return 0;
  }
}

// As with reading, the caller must keep x and y inside the bitmap. Below 24 bits the stored colour
// can differ from the one given: red 200 in a 5-bit field reads back as 206.
void WriteBitmapPixel(GdiBitmap& bitmap, int x, int y, uint32_t color) {
  uint8_t* row = bitmap.Row(y);
  const uint8_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
  switch (bitmap.bitCount) {
    case 1:
    case 4:
    case 8:
      // A single pixel searches the table directly, as a cache built for one lookup would cost
      // more than it saves.
      WritePackedIndex(row, bitmap.bitCount, x,
                      NearestColorIndex(bitmap.colors.data(),
                                        static_cast<int>(bitmap.colors.size()), red, green, blue));
      break;
    case 24: {
      uint8_t* p = row + 3 * static_cast<size_t>(x);
      p[0] = blue;
      p[1] = green;
      p[2] = red;
      break;
    }
    case 16:
    case 32: {
      uint32_t masks[3];
      EffectiveMasks(bitmap.bitCount, bitmap.masks, masks);
      uint32_t pixel = gdi::Channel(masks[0]).Encode(red) | gdi::Channel(masks[1]).Encode(green) |
                       gdi::Channel(masks[2]).Encode(blue);
      if (bitmap.bitCount == 16) gdi::Store16(row + 2 * static_cast<size_t>(x), pixel);
      else gdi::Store32(row + 4 * static_cast<size_t>(x), pixel);
      break;
    }
    default:
      break;
  }
}
