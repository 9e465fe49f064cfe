// vexilo-make doctor [--game DIR|auto] [--mod FOLDER]... [--edition steam|original]
// The setup check (setup_check.h) for every game of each install, or for the games
// named: for each game its logo file, then its findings, "stop: ..." and "note: ...".
// Without --mod, a game without a logo file is listed but not checked. Exit status 1
// when a finding stops others from seeing a logo, or when no game has a logo file.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/game_options.h"
#include "decal/setup_check.h"
#include "platform/sysutils.h"

namespace {

// The games of the install to check: the ones named, or every listed game.
std::vector<ListedGame> GamesToCheck(const std::string& installFolder,
                                     const std::vector<std::string>& named) {
  const std::vector<ListedGame> listed = ListGames(installFolder);
  if (named.empty()) return listed;
  std::vector<ListedGame> games;
  for (const std::string& mod : named) {
    const std::string folder = GameFolderName(installFolder, mod);
    if (folder.empty()) continue;
    ListedGame game{folder, ""};
    for (const ListedGame& known : listed)
      if (known.folder == folder) game = known;
    games.push_back(game);
  }
  return games;
}

}  // namespace

void RunDoctor(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseArgs(args, CommandNamed("doctor").options, 0);
  const EditionChoice choice = EditionNamed(parsed.Value("edition", ""));
  const std::vector<std::string> named = parsed.Values("mod");
  bool stops = false, anyLogo = false;
  const std::vector<GameInstall> installs = InstallsOfOption(parsed);
  for (const std::string& mod : named) {
    const bool held = std::any_of(installs.begin(), installs.end(), [&](const GameInstall& install) {
      return !GameFolderName(install.folder, mod).empty();
    });
    if (!held) throw RefusedError("No game folder " + mod + " was found in the game's installs.");
  }
  for (const GameInstall& install : installs) {
    SetupCheckRequest request;
    request.installFolder = install.folder;
    request.edition = ResolveEdition(choice, install.folder);
    request.games = GamesToCheck(install.folder, named);
    request.onlyGamesWithLogo = named.empty();
    if (request.games.empty()) continue;
    std::printf("%s in %s (%s edition)\n", InstallKindName(install.kind), install.folder.c_str(),
                EditionName(request.edition));
    const SetupCheck check = CheckSetup(request);
    anyLogo = anyLogo || check.AnyLogo();
    stops = stops || check.Stops();
    for (const GameSetup& game : check.games) {
      std::printf("  %s (%s): %s\n", PrintableName(game.game.folder).c_str(),
                  PrintableName(game.game.Shown()).c_str(),
                  PrintableName(DescribeLogoFileState(game.logo)).c_str());
      for (const std::string& line : FindingLines(game))
        std::printf("    %s\n", PrintableName(line).c_str());
    }
  }
  if (!stops && anyLogo)
    std::printf("%s: %s\n", SeverityWord(FindingSeverity::Note),
                FindingText(SetupFinding::ServerDecides, {}).c_str());
  std::fflush(stdout);
  if (stops) throw Exception("Something stops others from seeing your logo: see the lines marked stop.");
  if (!anyLogo) throw Exception("No game has a logo file yet: make one with vexilo or vexilo-make build.");
}
