// The games of an install that can show a player logo: each folder of the install that
// holds a "liblist.gam" (liblist.h), save those
//   - whose liblist.gam says "singleplayer_only" ("bshift", "czeror"), and
//   - named "<game>_addon", "<game>_hd", "<game>_lv", "<game>_downloads" or
//     "<game>_<language>" after another folder of the install: the engine's extra folders
//     for a game, not games ("cstrike_german", "valve_hd").
// A game is titled by its liblist.gam's "game" key; a file that names none, or cannot be
// read, leaves the title empty and the folder is shown by its name.
#pragma once

#include <string>
#include <vector>

struct ListedGame {
  std::string folder;  // the folder's name inside the install: "dod"
  std::string title;   // "Day of Defeat"; empty when liblist.gam names none

  // The title, or the folder's name when there is none.
  const std::string& Shown() const { return title.empty() ? folder : title; }
};

// The games of the install folder (host path), in the order of their folder names,
// letter case ignored. An install that cannot be read has none.
std::vector<ListedGame> ListGames(const std::string& installFolder);

// True when name is an extra folder of the game folder game (see above), letter case
// ignored: "cstrike_german" of "cstrike".
bool IsExtraFolderOf(const std::string& name, const std::string& game);
