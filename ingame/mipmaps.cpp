/*
 * Builds the chain of ever smaller textures and samples it for the screen. The sampler's
 * constructor picks the one or two levels that suit the drawn size and tabulates, for both axes,
 * which texels a pixel blends and how strongly; Row then only follows those tables. Row also
 * reuses one scratch buffer, so a sampler cannot serve two threads at once.
 */
#include "ingame/mipmaps.h"

#include <algorithm>
#include <cmath>

namespace {

// An odd side above 1 loses its last row or column: a width of 5 gives 2, made from columns 0 to
// 3.
LookTexture HalfLevel(const LookTexture& from) {
  const int w = std::max(1, from.width / 2), h = std::max(1, from.height / 2);
  LookTexture half{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y) {
    // The clamps matter once a side is down to 1: both rows are then row 0, counted twice, and
    // dividing by four stays a true average.
    const int y0 = std::min(2 * y, from.height - 1), y1 = std::min(2 * y + 1, from.height - 1);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(2 * x, from.width - 1), x1 = std::min(2 * x + 1, from.width - 1);
      const auto texel = [&](int tx, int ty) {
        return &from.rgba[(static_cast<size_t>(ty) * from.width + tx) * 4];
      };
      const uint8_t *a = texel(x0, y0), *b = texel(x1, y0), *c = texel(x0, y1), *d = texel(x1, y1);
      uint8_t* out = &half.rgba[(static_cast<size_t>(y) * w + x) * 4];
      for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k]) >> 2);
    }
  }
  return half;
}

// The remainder of a negative number is negative in C++, so -1 on a side of 64 gives -1 and has to
// be lifted to 63.
int Wrapped(int at, int size) {
  const int r = at % size;
  return r < 0 ? r + size : r;
}

}  // namespace

// A 64 x 16 logo gives seven levels: 64 x 16, 32 x 8, 16 x 4, 8 x 2, 4 x 1, 2 x 1 and 1 x 1. The
// shorter side waits at 1 for the longer.
MipChain BuildMipChain(LookTexture level0) {
  MipChain chain;
  chain.push_back(std::move(level0));
  while (chain.back().width > 1 || chain.back().height > 1) chain.push_back(HalfLevel(chain.back()));
  return chain;
}

std::vector<TrilinearSampler::Tap> TrilinearSampler::Taps(int size, int out, int first, int count) {
  std::vector<Tap> taps(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) {
    // The pixel centre (i + 0.5) / out in texel units, less half a texel; whole numbers
    // in exact arithmetic when the level has the screen's size.
    const int i = first + n;
    // With 64 texels on 128 pixels, pixel 0 falls at -0.25: floor gives -1, which wraps to texel
    // 63, and texel 0 gets the weight 0.75.
    const double at = (static_cast<double>(2 * i + 1) * size - out) / (2.0 * out);
    const double below = std::floor(at);
    const int texel = static_cast<int>(below);
    taps[static_cast<size_t>(n)] = {Wrapped(texel, size), Wrapped(texel + 1, size),
                                    static_cast<float>(at - below)};
  }
  return taps;
}

TrilinearSampler::TrilinearSampler(const MipChain& chain, int outWidth, int outHeight, int left,
                                   int width)
    : width_(width) {
  const LookTexture& base = chain.front();
  // How many texels one screen pixel covers along the more shrunken side.
  const double footprint = std::max(static_cast<double>(base.width) / outWidth,
                                    static_cast<double>(base.height) / outHeight);
  const double lod = footprint > 1.0 ? std::log2(footprint) : 0.0;
  const int last = static_cast<int>(chain.size()) - 1;
  // A footprint of 3 has a log of about 1.585, so level 1 weighs 0.415 and level 2 0.585. Past the
  // smallest level the index is held at the last one and nothing is blended in.
  const int level = std::min(static_cast<int>(std::floor(lod)), last);
  const float between = level < last ? static_cast<float>(lod - level) : 0.0f;
  const auto add = [&](int index, float weight) {
    const LookTexture& texture = chain[static_cast<size_t>(index)];
    levels_.push_back({&texture, weight, Taps(texture.width, outWidth, left, width),
                       Taps(texture.height, outHeight, 0, outHeight)});
  };
  add(level, 1.0f - between);
  if (between > 0.0f) add(level + 1, between);
  // Sized for the first level used, which is at least as wide as the next, so the rows of both
  // fit.
  mixed_.resize(static_cast<size_t>(chain[static_cast<size_t>(level)].width) * 4);
}

void TrilinearSampler::Row(int y, float* out) {
  for (size_t n = 0; n < levels_.size(); ++n) {
    const Level& level = levels_[n];
    const LookTexture& texture = *level.texture;
    const Tap& row = level.down[static_cast<size_t>(y)];
    const size_t rowBytes = static_cast<size_t>(texture.width) * 4;
    const uint8_t* top = &texture.rgba[static_cast<size_t>(row.first) * rowBytes];
    const uint8_t* bottom = &texture.rgba[static_cast<size_t>(row.second) * rowBytes];
    // The two texel rows blended first, once for every texel of the row; then each
    // screen pixel blends two neighbours of that.
    const float wy = row.weight;
    float* mixed = mixed_.data();
    for (size_t i = 0; i < rowBytes; ++i) {
      const float upper = top[i];
      mixed[i] = upper + (static_cast<float>(bottom[i]) - upper) * wy;
    }
    const float weight = level.weight;
    float* to = out;
    if (levels_.size() == 1) {
      // One level (at its own size, magnified, or exactly a level's size): no weight.
      for (int x = 0; x < width_; ++x, to += 4) {
        const Tap& column = level.across[static_cast<size_t>(x)];
        const float wx = column.weight;
        const float* a = mixed + static_cast<size_t>(column.first) * 4;
        const float* b = mixed + static_cast<size_t>(column.second) * 4;
        for (int k = 0; k < 4; ++k) to[k] = a[k] + (b[k] - a[k]) * wx;
      }
      continue;
    }
    // The first level overwrites and the second adds, so the caller need not clear the buffer.
    const bool first = n == 0;
    for (int x = 0; x < width_; ++x, to += 4) {
      const Tap& column = level.across[static_cast<size_t>(x)];
      const float wx = column.weight;
      const float* a = mixed + static_cast<size_t>(column.first) * 4;
      const float* b = mixed + static_cast<size_t>(column.second) * 4;
      float sample[4];
      for (int k = 0; k < 4; ++k) sample[k] = weight * (a[k] + (b[k] - a[k]) * wx);
      for (int k = 0; k < 4; ++k) to[k] = first ? sample[k] : to[k] + sample[k];
    }
  }
}
