// Will others see the logo? The setup check reads, for each game of an install, what
// decides it on this computer: the logo file (logo_state.h), the player's settings
// (player_settings.h), whether the game is running now (running_games.h), and Sven
// Co-op's spray option; each finding in the words of the one table (setup_findings.h).
//
// After a build the logo files have been checked by the build's report, so only the
// rest is read; on demand (the window's "Check my logo setup...", `vexilo-make doctor`)
// everything is.
#pragma once

#include <string>
#include <vector>

#include "decal/decal_keeping.h"
#include "decal/game_edition.h"
#include "decal/game_folder.h"
#include "decal/game_list.h"
#include "decal/logo_state.h"
#include "decal/running_games.h"
#include "decal/setup_findings.h"

struct Finding {
  SetupFinding id;
  FindingSeverity severity;
  std::string text;
};

struct GameSetup {
  ListedGame game;
  LogoFileState logo;  // read on demand only
  std::vector<Finding> findings;  // those that stop others first, each in table order

  bool Stops() const;  // a finding stops others from seeing the logo
};

enum class SetupScope { AfterBuild, OnDemand };

struct SetupCheckRequest {
  std::string installFolder;      // host path
  GameEdition edition = GameEdition::Steam;
  std::vector<ListedGame> games;  // the games to check
  SetupScope scope = SetupScope::OnDemand;
  // On demand: a game without a logo file is listed (its state "none") but not checked,
  // as when every game of an install is looked at.
  bool onlyGamesWithLogo = false;
  std::string processTable = kProcessTable;
};

struct SetupCheck {
  std::string installFolder;
  InstallKind kind = InstallKind::HalfLife;
  GameEdition edition = GameEdition::Steam;
  std::vector<GameSetup> games;

  bool Stops() const;    // a game's findings stop others from seeing its logo
  bool AnyLogo() const;  // a game has a logo file (read on demand)
};

SetupCheck CheckSetup(const SetupCheckRequest& request);

// The lines a build's report gets for the mod folders it wrote (DOS or host game
// folder): "warning: <game>: <text>" for a finding that stops others from seeing the
// logo, "note: <game>: <text>" for the others.
std::vector<std::string> SetupReportLines(const std::string& gameDir, const DecalBoxes& boxes,
                                          const std::string& processTable = kProcessTable);

// The lines of one game's findings in the terminal's form: "stop: <text>", "note: <text>".
std::vector<std::string> FindingLines(const GameSetup& game);
