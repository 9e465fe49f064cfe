// Unit4: the game folder locator TLocateform. The user browses to the game's folder;
// "&Ok" is enabled only while the shown folder holds the game's program file ("hl.exe",
// or "hl_linux" of the native Linux edition, any letter case) and its path can be
// written into the batch file, and confirming sets the main window's GameDir and
// GameDirLocated.
#pragma once

#include <string>

#include "platform/ui/form.h"

class QPushButton;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;

// The file list's mask: the program file of either edition of the game.
inline constexpr const char* kGameProgramMask = "hl.exe;hl_linux";

// Shown in the file list's place when the game is found in a folder whose path holds a
// double quote or a line break.
inline constexpr const char* kUnsafeGameFolder =
    "The game is here, but this path holds a double quote or a line break, which the "
    "batch file cannot take. Rename the folder.";

// True when a folder path holds a character that would end a quoted batch-file
// argument or the batch line itself: '"', CR or LF.
bool IsUnsafeBatchPath(const std::string& path);

class TLocateform : public TForm {
 public:
  TLocateform();

  TDirectoryListBox* DirectoryListBox1;
  TFileListBox* FileListBox1;
  TDriveComboBox* DriveComboBox1;
  QPushButton* Button1;

  void FileListBox1Change();
  void Button1Click();
};

extern TLocateform* Locateform;
