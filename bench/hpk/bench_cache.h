// The logo caches the benchmarks read: the size of a busy server's (4 MB, 250 logos of
// the sizes players use), written once into a scratch folder.
#pragma once

#include <string>
#include <vector>

#include "tests/support/logo_cache_builder.h"

// 250 logos, about 4 MB: sides of 96 x 128, 112 x 112, 128 x 96 and 96 x 96 in turn.
inline std::string BusyServerCache() {
  static const int kSides[4][2] = {{96, 128}, {112, 112}, {128, 96}, {96, 96}};
  std::vector<std::string> logos;
  for (int i = 0; i < 250; ++i) {
    std::string logo = SeededLogoWad(kSides[i % 4][0], kSides[i % 4][1], static_cast<uint8_t>(i));
    le::Put32(logo, 12 + 40, static_cast<uint32_t>(i));  // each logo its own pixels
    logos.push_back(logo);
  }
  return BuildLogoCache(logos).bytes;
}
