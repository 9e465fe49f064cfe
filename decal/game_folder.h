// What makes a folder the game folder of a build: it holds the program file of a
// Half-Life or Sven Co-op install, and its path can be written into the batch file as a
// DOS path without changing meaning. The locator and `vexilo-make build` apply these
// same rules, and the names of the game folders inside are checked the same way.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The two kinds of install a logo can go into, told apart by their program files (any
// letter case):
//   Half-Life   "hl.exe" (the Windows build, also run through a compatibility layer) or
//               "hl_linux" (the native build); one folder per game inside ("valve",
//               "cstrike", "dod", ...)
//   Sven Co-op  "svencoop_linux" (native), its start script "svencoop.sh", or
//               "svencoop.exe" (run through a compatibility layer); its game folder is
//               "svencoop"
enum class InstallKind { HalfLife, SvenCoop };

inline constexpr const char* kWindowsGameProgram = "hl.exe";
inline constexpr const char* kNativeGameProgram = "hl_linux";
inline constexpr const char* kSvenNativeProgram = "svencoop_linux";
inline constexpr const char* kSvenScriptProgram = "svencoop.sh";
inline constexpr const char* kSvenWindowsProgram = "svencoop.exe";
// Every program name as a file-list mask.
inline constexpr const char* kGameProgramMask =
    "hl.exe;hl_linux;svencoop_linux;svencoop.sh;svencoop.exe";

// The program names of a kind of install.
std::vector<std::string> GameProgramNames(InstallKind kind);

// "Half-Life" or "Sven Co-op".
const char* InstallKindName(InstallKind kind);

// The game folder the install runs when it is not told another: "valve" or "svencoop".
const char* DefaultGameOf(InstallKind kind);

// True when name is a program file of either kind, letter case ignored.
bool IsGameProgramName(const std::string& name);

// The kind of install whose program the folder (DOS or host path) holds, Sven Co-op
// first; nothing when it holds neither.
std::optional<InstallKind> InstallKindOf(const std::string& folder);

// True when the folder (DOS or host path) holds a program of either kind.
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

// Why the name of a mod folder inside the install (a destination such as "dod") cannot
// be written into the batch file: the batch file's own message for a double quote or a
// line break (SUnsafeBatchFolder), the backslash sentence above, or that it is no single
// folder name ("", ".", "..", a name holding '/'). Empty when it can.
std::string ModFolderProblemText(const std::string& mod);
