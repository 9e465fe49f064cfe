#include "decal/see_through_mask.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics.h"

int SeeThroughMask::Count() const {
  return static_cast<int>(std::count(seeThrough.begin(), seeThrough.end(), uint8_t{1}));
}

SeeThroughMask SeeThroughMaskOf(const TBitmap& picture, int thresholdPercent) {
  SeeThroughMask mask;
  if (!picture.HasAlpha()) return mask;
  const int percent = std::clamp(thresholdPercent, 0, 100);
  mask.width = picture.Width();
  mask.height = picture.Height();
  mask.seeThrough.assign(static_cast<size_t>(mask.width) * mask.height, 0);
  for (int y = 0; y < mask.height; ++y) {
    const uint8_t* row = picture.ScanLine(y);
    uint8_t* out = mask.seeThrough.data() + static_cast<size_t>(y) * mask.width;
    // alpha / 255 < percent / 100, in whole numbers
    for (int x = 0; x < mask.width; ++x) out[x] = row[4 * x + 3] * 100 < percent * 255;
  }
  return mask;
}

void FlattenForLogo(const TBitmap& picture, const SeeThroughMask& mask, TBitmap& flat) {
  const int width = picture.Width(), height = picture.Height();
  flat.SetPixelFormat(TPixelFormat::pf24bit);
  flat.SetWidth(0);
  flat.SetHeight(0);
  flat.SetHeight(height);
  flat.SetWidth(width);
  if (flat.Empty()) return;

  // Colours as B, G, R triples; `known` marks the pixels whose colour is settled.
  std::vector<uint8_t> colour(static_cast<size_t>(width) * height * 3, 0);
  std::vector<uint8_t> known(static_cast<size_t>(width) * height, 0);
  size_t unknown = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = picture.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      const size_t p = static_cast<size_t>(y) * width + x;
      if (mask.At(x, y)) {
        ++unknown;
        continue;
      }
      std::memcpy(&colour[p * 3], row + 4 * x, 3);
      known[p] = 1;
    }
  }

  // Ring by ring: a see-through pixel next to settled ones takes their average; the
  // ring is settled only after all of it is computed, so the result does not depend on
  // the order of the scan.
  std::vector<size_t> ring;
  while (unknown > 0) {
    ring.clear();
    std::vector<uint8_t> next = colour;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const size_t p = static_cast<size_t>(y) * width + x;
        if (known[p]) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const size_t q = static_cast<size_t>(ny) * width + nx;
            if (!known[q]) continue;
            for (int c = 0; c < 3; ++c) sum[c] += colour[q * 3 + c];
            ++n;
          }
        }
        if (n == 0) continue;
        for (int c = 0; c < 3; ++c) next[p * 3 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        ring.push_back(p);
      }
    }
    if (ring.empty()) break;  // no opaque pixel at all: the rest stays black
    colour.swap(next);
    for (size_t p : ring) known[p] = 1;
    unknown -= ring.size();
  }

  for (int y = 0; y < height; ++y)
    std::memcpy(flat.ScanLine(y), &colour[static_cast<size_t>(y) * width * 3],
                static_cast<size_t>(width) * 3);
}
