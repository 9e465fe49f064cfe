// The renderer's mipmaps and trilinear filtering: the engine makes each smaller level from
// the full picture (2 x 2 texels averaged, down to one texel), and a screen pixel blends
// the two levels nearest to its footprint, each sampled bilinearly with edges clamped.
// A texture drawn at its own size samples every texel at its centre: the texels unchanged.
#pragma once

#include <vector>

#include "ingame/logo_texture.h"

using MipChain = std::vector<LookTexture>;  // level 0 first

MipChain BuildMipChain(LookTexture level0);

// The texture drawn onto outWidth x outHeight screen pixels: four floats a pixel (red,
// green, blue, opacity, each 0..255), rows from the top.
std::vector<float> SampleTrilinear(const MipChain& chain, int outWidth, int outHeight);
