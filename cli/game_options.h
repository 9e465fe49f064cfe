// --game DIR|auto and the game folders of an install, as the terminal's commands take
// them: the locator's rules for a folder, and the Steam search for auto.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "decal/steam_game_search.h"

// The install folder as the locator would give it: a DOS path without a trailing
// separator, except at a drive root. "auto" takes the first install of the Steam search
// whose folder holds every one of wantedGames (folder names, letter case ignored), or the
// first install when none holds them all. RefusedError for a folder that does not exist,
// holds no game program or cannot be written into the batch file, and for auto when
// Steam has no install (naming the places searched).
std::string LocateGameFolder(const std::string& given,
                             const std::vector<std::string>& wantedGames = {});

// The installs --game names: the one folder, or every install of the Steam search for
// "auto" and when the option is absent. Raises RefusedError as above.
std::vector<GameInstall> InstallsOfOption(const ParsedArgs& parsed);

// A name from the file system as the terminal can show it: control characters (a line
// break, an escape sequence) as '?'.
std::string PrintableName(const std::string& name);

// The name of a folder of the install (host path) that equals game without regard to
// letter case, or empty.
std::string GameFolderName(const std::string& installFolder, const std::string& game);
