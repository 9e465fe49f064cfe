// Finding the installs and listing their games, as the locator, `--game auto`,
// `vexilo-make games` and the main window's other games do: a home folder whose Steam
// folder lists four more libraries in its libraryfolders.vdf, five libraries in all,
// with Half-Life and Sven Co-op installs holding 50 game folders, each with its
// liblist.gam (and a few folders that are not games).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "decal/game_list.h"
#include "decal/steam_game_search.h"
#include "tests/support/scratch_drive.h"

namespace {

class FiveLibraries {
 public:
  FiveLibraries() {
    const std::string root = Home() + "/.local/share/Steam";
    std::string vdf = "\"libraryfolders\"\n{\n";
    int game = 0;
    for (int library = 0; library < 5; ++library) {
      const std::string path = library == 0 ? root : drive_.Base() + "/disk" + std::to_string(library);
      vdf += " \"" + std::to_string(library) + "\" { \"path\" \"" + path + "\" }\n";
      const bool sven = library == 4;
      const std::string install = path + (sven ? "/steamapps/common/Sven Co-op" : "/steamapps/common/Half-Life");
      WriteHostFile(install + (sven ? "/svencoop_linux" : "/hl_linux"), "");
      for (int k = 0; k < (sven ? 2 : 12); ++k, ++game) {
        const std::string folder = install + "/mod" + std::to_string(game);
        WriteHostFile(folder + "/liblist.gam", "// a mod\r\ngame \"Mod " + std::to_string(game) +
                                                   "\"\r\ntype \"multiplayer_only\"\r\n");
        WriteHostFile(folder + "/config.cfg", "cl_allowupload \"1\"\n");
      }
      std::filesystem::create_directories(install + "/mod0_german");
      std::filesystem::create_directories(install + "/maps");
    }
    WriteHostFile(root + "/steamapps/libraryfolders.vdf", vdf + "}\n");
  }
  std::string Home() const { return drive_.Base() + "/home"; }

 private:
  ScratchDrive drive_;
};

void BM_FindInstallsAndListGames(benchmark::State& state) {
  const FiveLibraries tree;
  size_t games = 0;
  for (auto _ : state) {
    games = 0;
    for (const GameInstall& install : FindSteamGame(tree.Home()).installs)
      games += ListGames(install.folder).size();
    benchmark::DoNotOptimize(games);
  }
  if (games != 50) state.SkipWithError("the tree does not list 50 games");
  state.counters["games"] = static_cast<double>(games);
}

BENCHMARK(BM_FindInstallsAndListGames)->Unit(benchmark::kMillisecond);

}  // namespace

// An install of many folders that are not games, half of them another's extra folder
// ("mN" and "mN_german"): the extra folders are found through a set, so the time grows
// with the folders, not with their square.
void BM_ListGamesOfManyFolders(benchmark::State& state) {
  const ScratchDrive drive;
  const std::string install = drive.Base() + "/Half-Life";
  const auto folders = static_cast<int>(state.range(0));
  for (int i = 0; i < folders / 2; ++i) {
    std::filesystem::create_directories(install + "/m" + std::to_string(i));
    std::filesystem::create_directories(install + "/m" + std::to_string(i) + "_german");
  }
  for (auto _ : state) benchmark::DoNotOptimize(ListGames(install));
  state.counters["folders"] = folders;
}

BENCHMARK(BM_ListGamesOfManyFolders)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
