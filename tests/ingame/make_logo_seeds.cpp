// Writes the fuzz seeds of the logo reader into the folder given: logo WADs and 8-bit
// BMPs made by the tests' own builders, some of them taken and some refused.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bmp_builder.h"
#include "tests/support/decal_wad_builder.h"

namespace {

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A 16 x 16 run-length BMP: a run, a jump, literal pixels and the end of each line.
std::string RunLengthBmp() {
  BmpBuilder rle;
  rle.width = rle.height = 16;
  rle.compression = 1;
  rle.palette.assign(256, {10, 20, 30});
  rle.palette[255] = {0, 0, 255};
  for (int y = 0; y < 16; ++y)
    rle.pixels.insert(rle.pixels.end(), {8, static_cast<uint8_t>(y), 0, 3, 7, 1, 255, 0, 0});
  rle.pixels.insert(rle.pixels.end(), {0, 2, 1, 1, 0, 1});
  return Text(rle.Build());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_logo_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::filesystem::create_directories(folder);
  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"colour.wad", BuildDecalWad(16, 16)},
      {"mono.wad", BuildDecalWad(32, 16, 200, 40, 10)},
      {"cut.wad", BuildDecalWad(16, 32).substr(0, 700)},
      {"logo.bmp", MakeBmp8(MakeTestPicture(16, 16))},
      {"topdown.bmp", MakeBmp8(MakeTestPicture(32, 16, 7), true)},
      {"rle.bmp", RunLengthBmp()},
      {"odd.bmp", MakeBmp8(MakeTestPicture(20, 16))},
      {"rgb.bmp", Text(Bmp24(16, 16, [](int x, int y) { return Rgb{uint8_t(x), uint8_t(y), 9}; }))},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
      std::fprintf(stderr, "make_logo_seeds: cannot write %s\n", name.c_str());
      return 1;
    }
  }
  return 0;
}
