#include "colour/dither.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "imaging/dib_graphic.h"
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

}  // namespace

void DitherImage(const TDibGraphic& source, TDibGraphic& dest, const DitherRowEvent& beforeRow) {
  const int width = source.Width(), height = source.Height();
  if (dest.Width() != width || dest.Height() != height)
    throw EVazodereError("Dithering needs a destination of the source's size");
  if (width <= 0 || height <= 0) return;

  ChannelRows red(width), green(width), blue(width);
  auto wanted = [&](int x) {
    return MakeColorWord(static_cast<uint8_t>(red.cur[x]), static_cast<uint8_t>(green.cur[x]),
                         static_cast<uint8_t>(blue.cur[x]));
  };

  for (int y = 0; y < height; ++y) {
    if (beforeRow) beforeRow(y);
    for (int x = 0; x < width; ++x) {
      const ColorWord c = source.GetPixel(x, y);
      red.cur[x] = Clamp255(red.next[x] + RedOf(c));
      green.cur[x] = Clamp255(green.next[x] + GreenOf(c));
      blue.cur[x] = Clamp255(blue.next[x] + BlueOf(c));
      red.next[x] = green.next[x] = blue.next[x] = 0;
    }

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
