// What makes a folder the game folder of a build: it holds the game's program file, and
// its path can be written into the batch file as a DOS path without changing meaning.
// The locator and `vexilo-make build` apply these same rules.
#pragma once

#include <string>

// The game's program file: "hl.exe" (the Windows build, also run through a
// compatibility layer) or "hl_linux" (the native build), in any letter case.
inline constexpr const char* kWindowsGameProgram = "hl.exe";
inline constexpr const char* kNativeGameProgram = "hl_linux";
// The same two names as a file-list mask.
inline constexpr const char* kGameProgramMask = "hl.exe;hl_linux";

// True when name is one of the game's program files, letter case ignored.
bool IsGameProgramName(const std::string& name);

// True when the folder (DOS or host path) holds one of those program files.
bool HoldsGameProgram(const std::string& folder);

enum class GameFolderProblem {
  None,
  BatchUnsafe,  // a double quote, CR or LF would end a quoted batch-file argument or line
  Backslash,    // a name holding '\' reads as two names once written as a DOS path
  WorkFolder,   // Vexilo's working or saved-logo folder (or inside one): a build deletes it
};

// The first problem of the folder (an absolute host path), or None.
GameFolderProblem FindGameFolderProblem(const std::string& hostFolder);

// One sentence on the problem, for the locator and the terminal tool.
std::string GameFolderProblemText(GameFolderProblem problem);
