// What the logo cache tests share: a cache of three logos of different sides and kinds,
// and a reader that counts the bytes it reads.
#pragma once

#include <string>
#include <vector>

#include "hpk/cache_bytes.h"
#include "tests/support/logo_cache_builder.h"

// 32 x 32 colour, 64 x 48 one-colour, 96 x 128 colour; in MD5 order in the cache.
inline std::vector<std::string> ThreeLogos() {
  return {SeededLogoWad(32, 32, 1), SeededLogoWad(64, 48, 2, false), SeededLogoWad(96, 128, 3)};
}

class CountingBytes final : public CacheBytes {
 public:
  explicit CountingBytes(const CacheBytes& inner) : inner_(inner) {}
  uint64_t Size() const override { return inner_.Size(); }
  std::string Read(uint64_t offset, size_t length) const override {
    read += length;
    return inner_.Read(offset, length);
  }
  mutable uint64_t read = 0;

 private:
  const CacheBytes& inner_;
};
