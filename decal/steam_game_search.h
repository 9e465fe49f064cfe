// Finding the game in the player's Steam installation.
//
// Steam on Linux lives in one of these folders below the home folder (searched in this
// order): .local/share/Steam, .steam/steam, .steam/debian-installation, the Flatpak
// .var/app/com.valvesoftware.Steam/.local/share/Steam, the Snap
// snap/steam/common/.local/share/Steam and .snap/data/steam/common/.local/share/Steam.
// Each is a library itself; "<steam>/steamapps/libraryfolders.vdf" lists more (its
// "path" entries). The game is "<library>/steamapps/common/Half-Life", names matched
// without regard to letter case, holding "hl_linux" (native) or "hl.exe" (run through
// a compatibility layer). Only these few folders and files are read.
#pragma once

#include <string>
#include <vector>

// The Steam folders below home, in the order searched (whether they exist or not).
std::vector<std::string> SteamRootFolders(const std::string& home);

// The "path" values of a libraryfolders.vdf text, in file order, escapes undone.
std::vector<std::string> SteamLibraryPaths(const std::string& vdfText);

struct SteamGameSearch {
  std::string gameFolder;             // host path of the first game found; empty if none
  std::vector<std::string> searched;  // the Steam folders looked at, for messages
};

// The first game folder found through the Steam folders below home, in their order,
// each folder's own library before the ones its libraryfolders.vdf lists.
SteamGameSearch FindSteamGame(const std::string& home);

// The home folder: $HOME, or the user database's entry when it is not set.
std::string HomeFolder();
