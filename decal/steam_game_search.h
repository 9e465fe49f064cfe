// Finding the games in the player's Steam installation.
//
// Steam on Linux lives in one of these folders below the home folder (searched in this
// order): .local/share/Steam, .steam/steam, .steam/debian-installation, the Flatpak
// .var/app/com.valvesoftware.Steam/.local/share/Steam, the Snap
// snap/steam/common/.local/share/Steam and .snap/data/steam/common/.local/share/Steam.
// Each is a library itself; "<steam>/steamapps/libraryfolders.vdf" lists more (its
// "path" entries). The installs are "<library>/steamapps/common/Half-Life" (holding
// "hl_linux" or "hl.exe") and "<library>/steamapps/common/Sven Co-op" (holding
// "svencoop_linux", "svencoop.sh" or "svencoop.exe"), names matched without regard to
// letter case. Only these few folders and files are read; a library that cannot be read
// is passed over, and one reached twice (the Steam folders are often links to each
// other) counts once.
#pragma once

#include <string>
#include <vector>

#include "decal/game_folder.h"

// The Steam folders below home, in the order searched (whether they exist or not).
std::vector<std::string> SteamRootFolders(const std::string& home);

// The "path" values of a libraryfolders.vdf text, in file order, escapes undone.
std::vector<std::string> SteamLibraryPaths(const std::string& vdfText);

struct GameInstall {
  std::string folder;  // host path
  InstallKind kind;
};

struct SteamGameSearch {
  std::string gameFolder;             // host path of the first install found; empty if none
  std::vector<GameInstall> installs;  // every install found, the first one first
  std::vector<std::string> searched;  // the Steam folders looked at, for messages
};

// Every install found through the Steam folders below home, in their order, each
// folder's own library before the ones its libraryfolders.vdf lists, Half-Life before
// Sven Co-op in a library. gameFolder is the first of them.
SteamGameSearch FindSteamGame(const std::string& home);

