// Unit4: the game folder locator TLocateform. The user browses to the game's folder;
// "&Ok" is enabled only while the shown folder holds the game's program file ("hl.exe",
// or "hl_linux" of the native Linux edition, any letter case) and its path can be
// written into the batch file, and confirming sets the main window's GameDir and
// GameDirLocated.
#pragma once

#include <string>

#include "decal/game_folder.h"
#include "platform/ui/form.h"

class QPushButton;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;

// Shown in the file list's place when the game is found in a folder whose path holds a
// double quote or a line break; other problems show their own sentence.
inline constexpr const char* kUnsafeGameFolder =
    "The game is here, but this path holds a double quote or a line break, which the "
    "batch file cannot take. Rename the folder.";

// What the file list shows in its place when the game is found in a folder that cannot
// be the game folder of a build (game_folder.h); empty when it can.
std::string GameFolderNotice(const std::string& dosFolder);

class TLocateform : public TForm {
 public:
  TLocateform();

  TDirectoryListBox* DirectoryListBox1;
  TFileListBox* FileListBox1;
  TDriveComboBox* DriveComboBox1;
  QPushButton* Button1;

  void FileListBox1Change();
  void Button1Click();
  // Shows the game found in the player's Steam folders, if any.
  void OpenAtSteamGame();
};

extern TLocateform* Locateform;
