/*
 * Turns the value of --game into install folders that have passed one set of checks. A given
 * folder goes through CheckedInstallFolder, while "auto" goes through SearchSteam, which either
 * raises RefusedError or returns at least one install. LocateGameFolder narrows the result to one
 * folder and converts it to a DOS path; InstallsOfOption keeps host paths.
 */
#include "cli/game_options.h"

#include <algorithm>
#include <filesystem>

#include "decal/game_folder.h"
#include "platform/dospath.h"
#include "platform/system.h"
#include "platform/user_folders.h"

namespace {

namespace fs = std::filesystem;

SteamGameSearch SearchSteam() {
  SteamGameSearch search = FindSteamGame(HomeFolder());
  if (search.installs.empty()) {
    std::string places;
    for (const auto& place : search.searched) places += "\n  " + place;
    throw RefusedError("No Half-Life or Sven Co-op folder was found in the Steam folders searched:" +
                       places + "\nName the game folder with --game DIR.");
  }
  return search;
}

// True for an empty list of games, so "auto" without wanted games settles on the first install.
bool HoldsEveryGame(const std::string& installFolder, const std::vector<std::string>& games) {
  return std::all_of(games.begin(), games.end(), [&](const std::string& game) {
    return !GameFolderName(installFolder, game).empty();
  });
}

// The absolute host path of a folder given for --game, checked as the locator checks.
std::string CheckedInstallFolder(const std::string& given) {
  std::error_code error;
  fs::path folder = fs::absolute(given, error);  // an empty name is an error here
  // Resolves links and ".." so that the checks below and the caller see the real folder, not the
  // spelling given.
  if (!error) folder = fs::weakly_canonical(folder, error);
  if (error || !fs::is_directory(folder, error))
    throw RefusedError("The game folder " + given + " does not exist.");
  const std::string text = folder.string();
  if (const GameFolderProblem problem = FindGameFolderProblem(text);
      problem != GameFolderProblem::None)
    throw RefusedError(GameFolderProblemText(problem) + " (" + given + ")");
  if (!HoldsGameProgram(text))
    throw RefusedError("The game folder " + given +
                       " holds no hl_linux or hl.exe (Half-Life), nor svencoop_linux, "
                       "svencoop.sh or svencoop.exe (Sven Co-op).");
  return text;
}

}  // namespace

std::string PrintableName(const std::string& name) {
  std::string shown = name;
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and each byte of
  // an accented UTF-8 letter would become '?'.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return shown;
}

std::string GameFolderName(const std::string& installFolder, const std::string& game) {
  // The name is vetted before it is joined to the install path; a refused name gives the same
  // empty answer as an absent folder.
  if (!ModFolderProblemText(game).empty()) return {};
  const std::string name = FindNameIgnoringCase(installFolder, game);
  return !name.empty() && IsHostFolder(installFolder + "/" + name) ? name : std::string();
}

std::string LocateGameFolder(const std::string& given, const std::vector<std::string>& wantedGames) {
  std::string hostFolder = given;
  if (given == "auto") {
    const SteamGameSearch search = SearchSteam();
    // Stays in force when no install holds all the wanted games.
    hostFolder = search.gameFolder;
    for (const GameInstall& install : search.installs) {
      if (HoldsEveryGame(install.folder, wantedGames)) {
        hostFolder = install.folder;
        break;
      }
    }
  }
  // A folder found by the search passes the same checks as a typed one, and can still be refused
  // here.
  return ExcludeTrailingBackslash(HostToDosPath(CheckedInstallFolder(hostFolder)));
}

std::vector<GameInstall> InstallsOfOption(const ParsedArgs& parsed) {
  const std::string given = parsed.Value("game", "auto");
  if (given == "auto") return SearchSteam().installs;
  const std::string folder = CheckedInstallFolder(given);
  // A folder whose kind is not recognised counts as Half-Life.
  return {{folder, InstallKindOf(folder).value_or(InstallKind::HalfLife)}};
}
