// The player's own folders, decided by one rule, the XDG Base Directory one: a variable
// ($XDG_DATA_HOME, $XDG_CONFIG_HOME, $XDG_STATE_HOME) counts only when it holds an
// absolute path; otherwise the folder is its default below the home folder
// (~/.local/share, ~/.config, ~/.local/state). Vexilo keeps its files in a folder
// "vexilo" inside them.
#pragma once

#include <string>

// The home folder: $HOME, or the user database's entry when it is not set, else "/".
std::string HomeFolder();

enum class UserFolder { Data, Config, State };

// The base folder of that kind, without "vexilo"; not made.
std::string UserFolderOf(UserFolder kind);
