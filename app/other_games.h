// The main window's "Other games" list: the games of the located install besides
// Counter-Strike, Team Fortress and Half-Life (which have boxes of their own), each shown
// by its title with a box, its folder name kept with it.
#pragma once

#include <string>
#include <vector>

#include "decal/game_list.h"

class QListWidget;

// The games of the install folder (host path) that the list shows: every listed game
// but cstrike, tfc and valve.
std::vector<ListedGame> OtherGamesOf(const std::string& installFolder);

// Replaces the list's items by games, ticking those whose folder is in ticked.
void FillOtherGames(QListWidget& list, const std::vector<ListedGame>& games,
                    const std::vector<std::string>& ticked);

// The folder names of the items, all or the ticked ones, in the list's order.
std::vector<std::string> ListedOtherGames(const QListWidget& list);
std::vector<std::string> TickedOtherGames(const QListWidget& list);
