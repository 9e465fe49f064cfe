// The game folder locator TLocateform. The user browses to the game's folder;
// "&Ok" is enabled only while the shown folder holds the game's program file ("hl.exe",
// or "hl_linux" of the native Linux edition, or Sven Co-op's "svencoop_linux",
// "svencoop.sh" or "svencoop.exe", any letter case) and its path can be written into the
// batch file, and confirming hands the folder to Located and closes. Below,
// a list offers every install the Steam search finds; choosing one shows its folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "decal/game_folder.h"
#include "platform/ui/form.h"

class QComboBox;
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
  QComboBox* SteamGamesBox;  // the installs the Steam search found, by kind and folder

  // Told the confirmed game folder (its DOS path); the program's start sets it.
  std::function<void(const std::string& dosFolder)> Located;

  void FileListBox1Change();
  void Button1Click();
  // Lists the installs found in the player's Steam folders in SteamGamesBox.
  void OfferSteamGames();
  // Offers them, and shows the first one found, if any.
  void OpenAtSteamGame();
  void SteamGamesBoxChange();

 private:
  std::vector<std::string> steamGames_;  // host folders, in SteamGamesBox's order
};

extern TLocateform* Locateform;
