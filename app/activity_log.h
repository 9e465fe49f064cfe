// The activity log: the sections the main window appends to its hidden list `log`,
// line for line. Each section ends with an empty line; the file "log.txt" is the list
// saved by TStringList::SaveToFile (CR LF after every line, no byte-order mark), in the
// program's folder or, where that cannot be written (an installed copy), in the user's
// state folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sysutils.h"

// Start-up: four banner lines, an empty line, "[QZD Program Information]", the program
// folder (ending with a separator) and the version.
void AppendStartupSection(TStringList& log, const std::string& programDir);

// The game found in the player's Steam folders at start and taken as located: its host
// folder, its folder as the game folder (DOS path) and the edition builds are made for.
void AppendGameFoundSection(TStringList& log, const std::string& hostFolder,
                            const std::string& gameDir, const std::string& edition);

// Each "&Load Bitmap" that got past its checks and its loads.
void AppendLoadedPictureSection(TStringList& log, const std::string& bitmapFileName,
                                int bitsPerPixel, int width, int height);

// Each "&Resize" that completed: the filter row's name and the new size.
void AppendResizeSection(TStringList& log, std::string_view filterName, int width, int height);

// Each "&Make WAD" that has written its lump script: the script's first line and the
// game folder.
void AppendBuildSection(TStringList& log, const std::string& scriptHeader,
                        const std::string& gameDir);

// After a build's batch file has run (or a build's news): one line each, under
// "[Build result]".
void AppendBuildResultSection(TStringList& log, const std::vector<std::string>& lines);

// A warning of a build that goes on (many see-through pixels, a file that hides the
// logo): "[Warning]" and the message.
void AppendWarningSection(TStringList& log, const std::string& message);

// The folder of the log where the program's folder cannot take it:
// $XDG_STATE_HOME/vexilo (default ~/.local/state/vexilo).
std::string ActivityLogStateFolder();

// Saves the log as "log.txt" in programDir (a DOS path ending with a separator) or, when
// that file cannot be written, in ActivityLogStateFolder (made when missing). Returns the
// path written; raises the program folder's "Cannot create file ..." error when neither
// place takes it.
std::string SaveActivityLog(const TStringList& log, const std::string& programDir);
