// Fuzz target: arbitrary bytes as Steam's libraryfolders.vdf, parsed and then searched
// as the player's own: the file is written into a scratch home and the whole Steam
// search runs over it (it only reads). Every path it returns is a non-empty value.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "decal/steam_game_search.h"
#include "tests/support/fuzz_scratch.h"

namespace {

const std::string& ScratchHome() {
  static const std::string home = [] {
    const std::string made = TheFuzzScratch("steam").folder;
    std::filesystem::create_directories(made + "/.steam/steam/steamapps");
    return made;
  }();
  return home;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::string& path : SteamLibraryPaths(text))
    if (path.empty()) std::abort();
  {
    std::ofstream out(ScratchHome() + "/.steam/steam/steamapps/libraryfolders.vdf",
                      std::ios::binary | std::ios::trunc);
    out << text;
  }
  const SteamGameSearch search = FindSteamGame(ScratchHome());
  if (search.installs.empty() != search.gameFolder.empty()) std::abort();
  return 0;
}
