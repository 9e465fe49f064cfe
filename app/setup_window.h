// The setup check window (Game > "Check my logo setup..."): for each install's games,
// the logo file and what on this computer stops others from seeing it, in the words of
// the setup check (decal/setup_check.h), each finding with a link to its explanation in
// the player's guide. "Check &again" reads everything anew.
#pragma once

#include <string>

#include "decal/game_edition.h"
#include "decal/running_games.h"
#include "platform/ui/form.h"

class QPushButton;
class QTextBrowser;

class TSetupform : public TForm {
 public:
  TSetupform();

  QTextBrowser* Report;
  QPushButton* Button1;  // "Check &again"
  QPushButton* Button2;  // "&Close"

  // Checks every game of the install (host folder; empty when no game folder is
  // located) and shows what was found.
  void Check(const std::string& installFolder, GameEdition edition);
  void Button1Click();

  // Where the check looks for running games (a test's own table).
  std::string processTable = kProcessTable;

 private:
  std::string installFolder_;
  GameEdition edition_ = GameEdition::Steam;
};

extern TSetupform* Setupform;
