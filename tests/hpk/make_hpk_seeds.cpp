// Writes the fuzz seeds of the logo cache reader into the folder given: caches made by
// the tests' own builder, sound and broken in the ways the reader's rules name.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/logo_cache_builder.h"

// Builds one sound cache of three logos in memory, makes each broken seed from a copy of it with
// one spot changed, adds a cache of a single logo, and then writes the list into the folder. No
// seed is written until all of them exist. The program returns 2 for a wrong argument count and 1
// at the first seed it cannot write.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_hpk_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::filesystem::create_directories(folder);
  const std::vector<std::string> logos = {SeededLogoWad(16, 16, 1), SeededLogoWad(32, 8, 2, false),
                                          SeededLogoWad(24, 24, 3)};
  const BuiltCache sound = BuildLogoCache(logos);
  std::vector<std::pair<std::string, std::string>> seeds = {{"sound.hpk", sound.bytes}};
  auto spoilt = [&](const char* name, auto spoil) {
    // A fresh copy for each seed keeps the changes from adding up.
    BuiltCache cache = sound;
    spoil(cache);
    seeds.emplace_back(name, cache.bytes);
  };
  spoilt("md5.hpk", [](BuiltCache& c) { c.bytes[c.lumpOffsets[0] + 80] ^= 1; });
  spoilt("overlap.hpk", [](BuiltCache& c) {
    le::Put32(c.bytes, c.OffsetField(1), static_cast<uint32_t>(c.lumpOffsets[0] + 40));
  });
  spoilt("outside.hpk", [](BuiltCache& c) { le::Put32(c.bytes, c.LengthField(2), 0xFFFFFF00); });
  // The directory has 3 records of 144 bytes, so a count of 40 claims 5760 bytes where 432 exist.
  spoilt("count.hpk", [](BuiltCache& c) { le::Put32(c.bytes, c.directory, 40); });
  spoilt("directory.hpk", [](BuiltCache& c) { le::Put32(c.bytes, 8, 0x7FFFFFFF); });
  spoilt("notwad.hpk", [](BuiltCache& c) { c.bytes.replace(c.lumpOffsets[1], 4, "WAD2"); });
  seeds.emplace_back("one.hpk", BuildLogoCache({logos[0]}).bytes);
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
      std::fprintf(stderr, "make_hpk_seeds: cannot write %s/%s\n", folder.c_str(), name.c_str());
      return 1;
    }
  }
  return 0;
}
