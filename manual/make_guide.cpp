// Writes the player's guide: make_guide PAGE.html OUT.html, the page with the setup
// check's findings filled in (players_guide.h).
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "manual/players_guide.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_guide PAGE.html OUT.html\n");
    return 2;
  }
  // Both streams are opened in binary mode, so line ends pass through unchanged.
  std::ifstream in(argv[1], std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(in)), {});
  // A failed open leaves the fail bit without the end bit and stops here. An empty file passes,
  // and PlayersGuideHtml then refuses it because it has no marker.
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "make_guide: cannot read %s\n", argv[1]);
    return 1;
  }
  try {
    const std::string out = argv[2], temporary = out + ".tmp";
    {
      std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
      file << PlayersGuideHtml(page);
      if (!file) throw std::runtime_error("cannot write " + temporary);
    }
    // The inner block has closed the stream by now. Until this rename, an older file at OUT.html
    // keeps its content.
    if (std::rename(temporary.c_str(), out.c_str()) != 0)
      throw std::runtime_error("cannot write " + out);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_guide: %s\n", error.what());
    return 1;
  }
  return 0;
}
