/*
 * Lets the user pick the game's folder and passes it on once it has been checked. The drive list
 * drives the folder list, which drives the file list; a change there runs the check that enables
 * the button. The Steam list is a shortcut into the same chain, since choosing an install only
 * moves the folder list. Paths shown and handed out are DOS paths, while the Steam search and the
 * folder check work on host paths.
 */
#include "app/game_locator_window.h"

#include <QComboBox>
#include <QPushButton>

#include "decal/steam_game_search.h"
#include "platform/dospath.h"
#include "platform/user_folders.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/filectrls.h"

TLocateform* Locateform = nullptr;

// The unsafe path gets this window's own sentence; other results take the text of
// GameFolderProblemText, where an empty text means the folder can be used.
std::string GameFolderNotice(const std::string& dosFolder) {
  const GameFolderProblem problem = FindGameFolderProblem(DosToHostPath(dosFolder));
  if (problem == GameFolderProblem::BatchUnsafe) return kUnsafeGameFolder;
  return GameFolderProblemText(problem);
}

TLocateform::TLocateform() {
  Locateform = this;
  SetCaption("Locate HL.EXE");
  SetOuterSize(318, 198, false);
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
  SteamGamesBox = new QComboBox(client);
  SteamGamesBox->setGeometry(8, 144, 297, 21);
  SteamGamesBox->setToolTip(QStringLiteral("The games found in your Steam folders"));
  SteamGamesBox->setEnabled(false);

  // An ordinary window the user may make larger: the two lists share the width and
  // take the height, the drive list and the button stay below them, the Steam games
  // below all.
  SetSizeable([this](int w, int h) {
    const int listWidth = (w - 20) / 2;
    const int listHeight = h - 74;
    DirectoryListBox1->setGeometry(8, 8, listWidth, listHeight);
    FileListBox1->setGeometry(w - 5 - listWidth, 8, listWidth, listHeight);
    DriveComboBox1->setGeometry(8, h - 58, listWidth, 19);
    Button1->setGeometry(w - 5 - listWidth + 32, h - 59, 75, 25);
    SteamGamesBox->setGeometry(8, h - 27, w - 13, 21);
  });

  QWidget* w = Window();
  // Connected before the lists are coupled below, so that a Change raised by the coupling would
  // already reach its handler.
  Connect(FileListBox1, &TFileListBox::Change, w, [this] { FileListBox1Change(); });
  Connect(Button1, &QPushButton::clicked, w, [this] { Button1Click(); });
  Connect(SteamGamesBox, &QComboBox::activated, w, [this] { SteamGamesBoxChange(); });
  DirectoryListBox1->SetFileList(FileListBox1);
  DriveComboBox1->SetDirList(DirectoryListBox1);
}

// The folder is checked only when a program file is listed, so a folder without the game gets no
// notice, just a disabled button.
void TLocateform::FileListBox1Change() {
  // The list shows only the game's program files (kGameProgramMask).
  const bool found = FileListBox1->Count() > 0 && IsGameProgramName(FileListBox1->Item(0));
  const std::string notice = found ? GameFolderNotice(DirectoryListBox1->Directory()) : "";
  FileListBox1->SetNotice(notice);
  Button1->setEnabled(found && notice.empty());
}

// Checks the folder again at the click, as it may have changed on disk since the list was filled.
// A problem leaves the window open.
void TLocateform::Button1Click() {
  const std::string folder = DirectoryListBox1->Directory();
  if (const std::string notice = GameFolderNotice(folder); !notice.empty()) {
    ShowWarning(notice);
    return;
  }
  // An unset std::function would throw when called, hence the test.
  if (Located) Located(folder);
  Close();
}

void TLocateform::OfferSteamGames() {
  const SteamGameSearch search = FindSteamGame(HomeFolder());
  steamGames_.clear();
  SteamGamesBox->clear();
  for (const GameInstall& install : search.installs) {
    steamGames_.push_back(install.folder);
    SteamGamesBox->addItem(QString::fromStdString(std::string(InstallKindName(install.kind)) +
                                                  " in " + install.folder));
    SteamGamesBox->setItemData(SteamGamesBox->count() - 1,
                               QString::fromStdString(install.folder), Qt::ToolTipRole);
  }
  // This placeholder has no partner in steamGames_, so row numbers match the vector only while
  // games were found.
  if (steamGames_.empty()) SteamGamesBox->addItem(QStringLiteral("No Steam game found"));
  SteamGamesBox->setEnabled(!steamGames_.empty());
}

void TLocateform::OpenAtSteamGame() {
  OfferSteamGames();
  if (!steamGames_.empty()) DirectoryListBox1->SetDirectory(HostToDosPath(steamGames_.front()));
}

// The range check covers both no current row (-1) and the placeholder row of an empty search.
void TLocateform::SteamGamesBoxChange() {
  const int index = SteamGamesBox->currentIndex();
  if (index >= 0 && index < static_cast<int>(steamGames_.size()))
    DirectoryListBox1->SetDirectory(HostToDosPath(steamGames_[static_cast<size_t>(index)]));
}
