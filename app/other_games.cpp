/*
 * Builds the rows of a checkable list from game records and reads folder names back from them.
 * Filling stores each folder as item data, and both readers share one loop over the rows, so the
 * widget itself holds the state.
 */
#include "app/other_games.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>
#include <set>

#include "decal/game_edition.h"

namespace {

constexpr int kFolderRole = Qt::UserRole;

std::vector<std::string> FoldersOf(const QListWidget& list, bool tickedOnly) {
  std::vector<std::string> folders;
  for (int i = 0; i < list.count(); ++i) {
    const QListWidgetItem* item = list.item(i);
    if (!tickedOnly || item->checkState() == Qt::Checked)
      folders.push_back(item->data(kFolderRole).toString().toStdString());
  }
  return folders;
}

}  // namespace

std::vector<ListedGame> OtherGamesOf(const std::string& installFolder) {
  std::vector<ListedGame> games = ListGames(installFolder);
  std::erase_if(games, [](const ListedGame& game) {
    return game.folder == kCounterStrikeMod || game.folder == kTeamFortressMod ||
           game.folder == kHalfLifeMod;
  });
  return games;
}

void FillOtherGames(QListWidget& list, const std::vector<ListedGame>& games,
                    const std::vector<std::string>& ticked) {
  // Clearing the list and setting check states would otherwise emit its change signals, as if the
  // user had ticked the boxes.
  const QSignalBlocker blocker(&list);
  list.clear();
  // A set: the remembered list may hold thousands of names, the install thousands of games.
  const std::set<std::string> tickedFolders(ticked.begin(), ticked.end());
  for (const ListedGame& game : games) {
    auto* item = new QListWidgetItem(QString::fromStdString(game.Shown()), &list);
    item->setData(kFolderRole, QString::fromStdString(game.folder));
    item->setToolTip(QString::fromStdString("The folder " + game.folder + " of the game"));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // With ticked {a, b} and games {b, c}, b gets a tick, c does not, and a gets no row, so
    // TickedOtherGames won't return it.
    const bool on = tickedFolders.contains(game.folder);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

std::vector<std::string> ListedOtherGames(const QListWidget& list) { return FoldersOf(list, false); }

std::vector<std::string> TickedOtherGames(const QListWidget& list) { return FoldersOf(list, true); }
