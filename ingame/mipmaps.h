// The renderer's mipmaps and trilinear filtering: the engine makes each smaller level from
// the one above (2 x 2 texels averaged, truncated, down to one texel), and a screen pixel
// blends the two levels nearest to its footprint, each sampled bilinearly. Texture
// coordinates wrap (REPEAT): a sample past an edge takes the texels of the opposite edge.
// Nearer than one texel a screen pixel the logo is magnified, level 0 sampled bilinearly.
// A texture drawn at its own size samples every texel at its centre: the texels unchanged.
#pragma once

#include <vector>

#include "ingame/logo_texture.h"

using MipChain = std::vector<LookTexture>;  // level 0 first

MipChain BuildMipChain(LookTexture level0);

// The texture drawn onto outWidth x outHeight screen pixels, one row at a time and only
// the columns [left, left + width) of it, so that a magnified logo larger than the
// screen costs no more than the part shown. The chain must outlive the sampler.
class TrilinearSampler {
 public:
  TrilinearSampler(const MipChain& chain, int outWidth, int outHeight, int left, int width);

  // Row y (0 <= y < outHeight) into `out`: four floats a pixel (red, green, blue,
  // opacity, each 0..255), width pixels.
  void Row(int y, float* out);

 private:
  // Where a screen pixel falls on a level's side: the two texels it blends and the
  // weight of the second.
  struct Tap {
    int first, second;
    float weight;
  };
  struct Level {
    const LookTexture* texture;
    float weight;
    std::vector<Tap> across, down;
  };
  static std::vector<Tap> Taps(int size, int out, int first, int count);
  std::vector<Level> levels_;  // one or two
  int width_;
  std::vector<float> mixed_;  // one texel row of a level, the two rows blended
};
