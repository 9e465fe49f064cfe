/*
 * Lets the user browse to a game folder and hands the confirmed one to the main window. Each
 * change of the file list runs the folder check, which sets both the notice and the state of the
 * button. The button's handler checks again before it writes the main window's fields, so Mainform
 * must exist by then.
 */
#include "app/unit4_locateform.h"

#include <QPushButton>

#include "app/unit1_mainform.h"
#include "decal/steam_game_search.h"
#include "platform/dospath.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/filectrls.h"

TLocateform* Locateform = nullptr;

// An empty result means the folder can be used; both callers test for that.
std::string GameFolderNotice(const std::string& dosFolder) {
  const GameFolderProblem problem = FindGameFolderProblem(DosToHostPath(dosFolder));
  if (problem == GameFolderProblem::BatchUnsafe) return kUnsafeGameFolder;
  return GameFolderProblemText(problem);
}

TLocateform::TLocateform() {
  Locateform = this;
  SetCaption("Locate HL.EXE");
  SetOuterSize(318, 171, false);
  SetScreenCenter(true);
  QWidget* client = Client();

  // The folder list starts at the current folder, which the main window's start-up has
  // just made "c:\".
  DirectoryListBox1 = new TDirectoryListBox(client);
  DirectoryListBox1->setGeometry(8, 8, 145, 97);
  FileListBox1 = new TFileListBox(client);
  FileListBox1->setGeometry(160, 8, 145, 97);
  FileListBox1->SetMask(kGameProgramMask);
  DriveComboBox1 = new TDriveComboBox(client);
  DriveComboBox1->setGeometry(8, 113, 145, 19);
  Button1 = new QPushButton(QStringLiteral("&Ok"), client);
  Button1->setGeometry(192, 112, 75, 25);
  Button1->setEnabled(false);

  // An ordinary window the user may make larger: the two lists share the width and
  // take the height, the drive list and the button stay below them.
  SetSizeable([this](int w, int h) {
    // A client area of 310 x 144 gives the constructor's layout: lists 145 x 97, the right one at
    // 160, the button at 192, 112.
    const int listWidth = (w - 20) / 2;
    const int listHeight = h - 47;
    DirectoryListBox1->setGeometry(8, 8, listWidth, listHeight);
    FileListBox1->setGeometry(w - 5 - listWidth, 8, listWidth, listHeight);
    DriveComboBox1->setGeometry(8, h - 31, listWidth, 19);
    Button1->setGeometry(w - 5 - listWidth + 32, h - 32, 75, 25);
  });

  QWidget* w = Window();
  Connect(FileListBox1, &TFileListBox::Change, w, [this] { FileListBox1Change(); });
  Connect(Button1, &QPushButton::clicked, w, [this] { Button1Click(); });
  DirectoryListBox1->SetFileList(FileListBox1);
  DriveComboBox1->SetDirList(DirectoryListBox1);
}

void TLocateform::FileListBox1Change() {
  // The list shows only the game's program files (kGameProgramMask).
  const bool found = FileListBox1->Count() > 0 && IsGameProgramName(FileListBox1->Item(0));
  const std::string notice = found ? GameFolderNotice(DirectoryListBox1->Directory()) : "";
  FileListBox1->SetNotice(notice);
  // Both tests are needed, because the notice is also empty when no game was found.
  Button1->setEnabled(found && notice.empty());
}

void TLocateform::Button1Click() {
  const std::string folder = DirectoryListBox1->Directory();
  // A notice here leaves the main window's state untouched and this window open for another
  // choice.
  if (const std::string notice = GameFolderNotice(folder); !notice.empty()) {
    ShowWarning(notice);
    return;
  }
  // Both fields are set before ShowEdition, which works from the located folder.
  Mainform->GameDir = folder;
  Mainform->GameDirLocated = true;
  Mainform->ShowEdition();
  Mainform->RememberPlaces();
  Close();
}

void TLocateform::OpenAtSteamGame() {
  const SteamGameSearch search = FindSteamGame(HomeFolder());
  // When the search finds nothing, the list stays at its present folder.
  if (!search.gameFolder.empty()) DirectoryListBox1->SetDirectory(HostToDosPath(search.gameFolder));
}
