// The games running now, from the process table: a process whose program (the first
// word of its command line, a host path or, through a compatibility layer, a Windows
// one) is a game program of an install (game_folder.h), with the game folder it runs:
// the value of its "-game" option, or the install's default ("valve", "svencoop").
//
// The table is read from a folder laid out as /proc (one folder per process id, each
// with its "cmdline"); tests hand in a folder of their own. A missing table, a process
// that ends while it is read or a command line that cannot be read is passed over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "decal/game_folder.h"

inline constexpr const char* kProcessTable = "/proc";

struct RunningGame {
  int pid = 0;
  InstallKind kind = InstallKind::HalfLife;
  std::string program;  // the program's path as the command line gives it
  std::string game;     // the game folder it runs: "cstrike"
};

// The game processes of the table at root, by process id.
std::vector<RunningGame> FindRunningGames(const std::string& root = kProcessTable);

// The game a command line runs (its words as the process table holds them, NUL
// separated), or nothing when its program is not a game program.
std::optional<RunningGame> RunningGameOf(const std::string& commandLine);
