#include "colour/quantizer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "colour/quantizer_selection.h"
#include "imaging/dib_graphic.h"

int QuantizerThreshold(int distinctKeys) {
  if (distinctKeys < 1250) return 2;
  if (distinctKeys < 2500) return 5;
  if (distinctKeys < 5000) return 10;
  if (distinctKeys < 10000) return 15;
  return 20;
}

int LowerQuantizerThreshold(int threshold) {
  static constexpr int kSteps[] = {20, 15, 10, 5, 2, 1, 0};
  for (int step : kSteps)
    if (step < threshold) return step;
  return -1;
}

namespace {

constexpr uint16_t kCounterLimit = 65535;

// Counts the image's keys into histogram (counters stop at 65535); returns the number
// of distinct keys.
int CountKeys(const TDibGraphic& image, std::vector<uint16_t>& histogram) {
  int distinct = 0;
  auto count = [&](ColorWord c) {
    uint16_t& counter = histogram[ColorKeyOf(c)];
    if (counter < kCounterLimit) {
      ++counter;
      if (counter == 1) ++distinct;
    }
  };
  const int width = image.Width(), height = image.Height();
  for (int y = 0; y < height; ++y) {
    if (image.Format() == ImageFormat::imfRgb24) {  // the row as stored: blue, green, red
      const uint8_t* p = image.ScanLine(y);
      for (int x = 0; x < width; ++x, p += 3) count(MakeColorWord(p[2], p[1], p[0]));
    } else {
      for (int x = 0; x < width; ++x) count(image.GetPixel(x, y));
    }
  }
  return distinct;
}

}  // namespace

void QuantizeColors(const TDibGraphic& image, PaletteRecord& palette, uint16_t wanted,
                    const QuantizeProgress& progress) {
  const int n = std::min<int>(wanted, MaxQuantizedColors);

  std::vector<uint16_t> histogram(kColorKeyCount, 0);
  const int distinct = CountKeys(image, histogram);
  const int threshold = QuantizerThreshold(distinct);

  // Keys in ascending order, so the list comes out sorted without a sort.
  std::vector<ColorKey> candidates;
  candidates.reserve(static_cast<size_t>(distinct));
  auto takeCandidates = [&](int t) {
    candidates.clear();
    for (int key = 0; key < kColorKeyCount; ++key)
      if (histogram[key] > t) candidates.push_back(static_cast<ColorKey>(key));
  };
  takeCandidates(threshold);
  // Too few cells pass: lower the threshold step by step rather than fill the palette
  // with black (a smooth gradient or a grainy photo passes almost no cell at its
  // table threshold). Where the table's threshold gives enough, nothing changes.
  for (int t = LowerQuantizerThreshold(threshold);
       static_cast<int>(candidates.size()) < n && t >= 0; t = LowerQuantizerThreshold(t))
    takeCandidates(t);
  const int m = static_cast<int>(candidates.size());

  if (m > n) SelectSpreadColors(candidates, n, progress);

  std::memset(&palette, 0, sizeof palette);
  palette.palVersion = kPaletteVersion;
  palette.palNumEntries = static_cast<uint16_t>(n);
  for (int k = 0; k < std::min(n, m); ++k) {
    const ColorWord color = ColorOfKey(candidates[k]);
    palette.palPalEntry[k] = PALETTEENTRY{RedOf(color), GreenOf(color), BlueOf(color), 0};
  }
}
