// The game folder locator.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

#include "app/main_window.h"
#include "app/game_locator_window.h"
#include "app/other_games.h"
#include "decal/make_wad.h"
#include "platform/dospath.h"
#include "platform/ui/filectrls.h"
#include "tests/gui/gui_support.h"

namespace fs = std::filesystem;

namespace {

// Checks the game folder locator against real files: a test makes folders and one-byte program
// files on drive c, moves the locator's folder list there, and reads the Ok button, the notice and
// the main window's game folder. Two parameterised suites cover file names and forbidden
// characters in folder names, while the plain tests cover geometry, leaving by Ok or by the close
// box, and the search of the Steam folders. Files must exist before the folder list moves or the
// program restarts, because that is when they are looked for.
struct FolderCase {
  const char* name;
  std::vector<const char*> files;  // in the folder "c:\game"
  bool okEnabled;
};

// GoogleTest builds a fresh fixture for each row, so a folder or a button state from one case
// cannot leak into the next.
class LocatorFolder : public ProgramWindows, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(LocatorFolder, OkIsEnabledExactlyWhenTheGameProgramIsThere) {
  MakeFolder("game");
  // One byte is enough content, so Ok depends on the file's name and not on what is in it.
  for (const char* file : GetParam().files) WriteFileBytes(HostC(std::string("game\\") + file), {1});
  TLocateform& l = *Locateform;
  // A failed move has to stop the test here, or the checks below would describe the folder the
  // locator started in.
  ASSERT_TRUE(l.DirectoryListBox1->SetDirectory("c:\\game"));
  EXPECT_EQ(l.Button1->isEnabled(), GetParam().okEnabled) << l.FileListBox1->Text();
  // The notice stays empty even in the rows where Ok is off: a folder that merely lacks the game
  // gets no explanation.
  EXPECT_EQ(l.FileListBox1->Notice(), "");
}

// The whole name has to match, in upper or lower case: "Hl.ExE" passes, while "hl.ex" falls one
// letter short and "hl.exe.bak" runs on too long. The lambda turns the row's name into the test's
// name, so names must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Folders, LocatorFolder,
    ::testing::Values(FolderCase{"lower_case", {"hl.exe"}, true},
                      FolderCase{"capitals", {"HL.EXE"}, true},
                      FolderCase{"mixed_case", {"Hl.ExE", "readme.txt"}, true},
                      FolderCase{"linux_edition", {"hl_linux"}, true},
                      FolderCase{"linux_edition_capitals", {"HL_LINUX"}, true},
                      FolderCase{"both_editions", {"hl_linux", "hl.exe"}, true},
                      FolderCase{"no_game", {"readme.txt", "hl.ex"}, false},
                      FolderCase{"longer_names", {"hl.exe.bak", "hl_linux.sh"}, false},
                      FolderCase{"empty", {}, false}),
    [](const auto& row) { return std::string(row.param.name); });

using Locator = ProgramWindows;

TEST_F(Locator, StartsDisabledAtTheCurrentFolder) {
  EXPECT_FALSE(Locateform->Button1->isEnabled());
  EXPECT_EQ(Locateform->Caption(), "Locate HL.EXE");
  // One mask lists every accepted program name, split by semicolons, so the file list shows just
  // the files that can enable Ok.
  EXPECT_EQ(Locateform->FileListBox1->Mask(),
            "hl.exe;hl_linux;svencoop_linux;svencoop.sh;svencoop.exe");
  // 318 x 171, and a row below for the games found in the Steam folders.
  EXPECT_EQ(Locateform->ClientWidth(), 318 - 8);
  // This gives 171, and the width above gives 310; the sizeable-window test below uses the same
  // two numbers.
  EXPECT_EQ(Locateform->ClientHeight(), 198 - 8 - 19);
  // The box ends at 8 + 297 = 305, the same right edge as the file list, 160 + 145.
  EXPECT_EQ(Locateform->SteamGamesBox->geometry(), QRect(8, 144, 297, 21));
  EXPECT_EQ(Locateform->Button1->geometry(), QRect(192, 112, 75, 25));
  EXPECT_EQ(Locateform->FileListBox1->geometry(), QRect(160, 8, 145, 97));
}

// An ordinary sizeable window: it opens at its designed size, the lists take the room a
// larger window gives, the drive list and Ok stay below them, and it cannot shrink
// below the designed size.
TEST_F(Locator, IsASizeableWindowWhoseListsGrow) {
  Locateform->Show();
  QWidget* window = Locateform->Window();
  EXPECT_EQ(window->size(), QSize(310, 171));
  EXPECT_NE(window->minimumSize(), window->maximumSize()) << "fixed size";
  // The window grows by 200 pixels each way, from 310 x 171, so the expected rectangles below can
  // be worked out from the designed ones.
  window->resize(510, 371);
  // Geometry is read after the pending events have run, so that a layout done in answer to the
  // resize has taken place.
  QApplication::processEvents();
  EXPECT_EQ(QSize(Locateform->ClientWidth(), Locateform->ClientHeight()), QSize(510, 371));
  EXPECT_EQ(Locateform->DirectoryListBox1->geometry(), QRect(8, 8, 245, 297));
  // The two lists share the extra width, 100 pixels each: this one moves from 160 to 260 and
  // widens from 145 to 245. Both take the full extra height, 97 + 200 = 297.
  EXPECT_EQ(Locateform->FileListBox1->geometry(), QRect(260, 8, 245, 297));
  EXPECT_EQ(Locateform->DriveComboBox1->geometry(), QRect(8, 313, 245, 19));
  // Ok keeps its size and moves by 100 across and 200 down, while the Steam box below moves down
  // 200 and takes the whole extra width, 297 + 200 = 497.
  EXPECT_EQ(Locateform->Button1->geometry(), QRect(292, 312, 75, 25));
  EXPECT_EQ(Locateform->SteamGamesBox->geometry(), QRect(8, 344, 497, 21));
  window->resize(100, 50);
  QApplication::processEvents();
  EXPECT_EQ(window->size(), QSize(310, 171)) << "no smaller than designed";
  // Back at the designed size the list has its designed rectangle again, so growing and shrinking
  // leaves no offset behind.
  EXPECT_EQ(Locateform->FileListBox1->geometry(), QRect(160, 8, 145, 97));
}

TEST_F(Locator, MovingToAFolderWithoutTheGameDisablesOkAgain) {
  MakeFolder("game");
  MakeFolder("other");
  WriteFileBytes(HostC("game\\HL.EXE"), {1});
  TLocateform& l = *Locateform;
  ASSERT_TRUE(l.DirectoryListBox1->SetDirectory("c:\\game"));
  EXPECT_TRUE(l.Button1->isEnabled());
  ASSERT_TRUE(l.DirectoryListBox1->SetDirectory("c:\\other"));
  EXPECT_FALSE(l.Button1->isEnabled());
  // A trip to another drive letter and back must not bring back the Ok that was earned in the
  // earlier folder.
  l.DriveComboBox1->SetDrive('z');
  l.DriveComboBox1->SetDrive('c');
  EXPECT_FALSE(l.Button1->isEnabled());
}

// A root keeps its backslash, "c:\", while other folders come without one, as the next test shows,
// so code that appends a file name to the game folder must cope with both forms.
TEST_F(Locator, OkOnADriveRootGivesAGameDirEndingWithASeparator) {
  WriteFileBytes(HostC("hl.exe"), {1});
  TLocateform& l = *Locateform;
  Mainform->locatebutton->click();
  ASSERT_TRUE(l.Visible());
  ASSERT_TRUE(l.DirectoryListBox1->SetDirectory("c:\\"));
  ASSERT_TRUE(l.Button1->isEnabled());
  l.Button1->click();
  EXPECT_EQ(Mainform->GetGameDir(), "c:\\");
  EXPECT_TRUE(Mainform->GetGameDirLocated());
  EXPECT_FALSE(l.Visible());
}

TEST_F(Locator, OkInAFolderGivesItsPathWithoutSeparatorAndLocatingAgainReplacesIt) {
  MakeFolder("Games\\Half-Life");
  MakeFolder("Other");
  WriteFileBytes(HostC("Games\\Half-Life\\hl_linux"), {1});
  WriteFileBytes(HostC("Other\\hl.exe"), {1});
  TLocateform& l = *Locateform;
  // The folder is asked for in lower case but reported as it is spelt on disk,
  // "c:\Games\Half-Life".
  ASSERT_TRUE(l.DirectoryListBox1->SetDirectory("c:\\games\\half-life"));
  l.Button1->click();
  EXPECT_EQ(Mainform->GetGameDir(), "c:\\Games\\Half-Life");
  ASSERT_TRUE(l.DirectoryListBox1->SetDirectory("c:\\Other"));
  // QAbstractButton::click does nothing on a disabled button, so the new path below also proves
  // that Ok was enabled for this folder.
  l.Button1->click();
  EXPECT_EQ(Mainform->GetGameDir(), "c:\\Other");
  EXPECT_TRUE(Mainform->GetGameDirLocated());
}

// A game program lies in the drive's root, yet the folder stays empty and unlocated: closing the
// window must not act like Ok.
TEST_F(Locator, ClosingByTheCloseBoxChangesNothing) {
  WriteFileBytes(HostC("hl.exe"), {1});
  Locateform->Show();
  Locateform->Window()->close();
  EXPECT_FALSE(Mainform->GetGameDirLocated());
  EXPECT_EQ(Mainform->GetGameDir(), "");
}

class UnsafeFolder : public ProgramWindows, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnsafeFolder, KeepsOkDisabledAndSaysWhy) {
  // The character stands between two letters, as in x"y, so it is neither the first nor the last
  // of the name.
  const std::string folder = std::string("x") + GetParam() + "y";
  MakeFolder(folder);
  // The game program is present, so the folder's name is the one reason left for Ok to stay off.
  WriteFileBytes(HostC(folder + "\\hl.exe"), {1});
  TLocateform& l = *Locateform;
  ASSERT_TRUE(l.DirectoryListBox1->SetDirectory("c:\\" + folder));
  EXPECT_FALSE(l.Button1->isEnabled());
  EXPECT_EQ(l.FileListBox1->Notice(), kUnsafeGameFolder);
  // The handler is called directly because click() would be ignored on a disabled button. It has
  // to check the folder again itself, and it answers with a message box instead of locating the
  // game.
  l.Button1Click();  // even if it were pressed
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].text, kUnsafeGameFolder);
  EXPECT_FALSE(Mainform->GetGameDirLocated());
  // A safe folder brings the entries back.
  WriteFileBytes(HostC("hl.exe"), {1});
  ASSERT_TRUE(l.DirectoryListBox1->SetDirectory("c:\\"));
  EXPECT_TRUE(l.Button1->isEnabled());
  EXPECT_EQ(l.FileListBox1->Notice(), "");
}

// A double quote, a line feed and a carriage return. No name function is given, so GoogleTest
// numbers these tests 0 to 2.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeFolder, ::testing::Values("\"", "\n", "\r"));

// Folders that cannot be a game folder for other reasons: Vexilo's own working folders,
// which a build deletes, and a backslash in a name, which a DOS path reads as two names.
TEST_F(Locator, RefusesTheWorkingFoldersAndBackslashNames) {
  struct Case {
    std::string folder;  // below drive c:
    GameFolderProblem problem;
  } cases[] = {
      {"mydecal", GameFolderProblem::WorkFolder},
      {"mydecal\\game", GameFolderProblem::WorkFolder},
      {"My halflife QZD color logo", GameFolderProblem::WorkFolder},
  };
  TLocateform& l = *Locateform;
  for (const auto& c : cases) {
    MakeFolder(c.folder);
    // The program is put into each folder, so a disabled Ok comes from the folder itself;
    // "mydecal\game" shows that a folder inside a working folder is refused too.
    WriteFileBytes(HostC(c.folder + "\\hl.exe"), {1});
    ASSERT_TRUE(l.DirectoryListBox1->SetDirectory("c:\\" + c.folder)) << c.folder;
    EXPECT_FALSE(l.Button1->isEnabled()) << c.folder;
    // The expected text is looked up from the problem, so its wording can change without touching
    // this table.
    EXPECT_EQ(l.FileListBox1->Notice(), GameFolderProblemText(c.problem)) << c.folder;
  }
}

TEST_F(Locator, OpensAtTheGameInTheSteamFolders) {
  const std::string game = driveC_ + "/home/.steam/steam/steamapps/common/Half-Life";
  fs::create_directories(game + "/cstrike");
  WriteFileBytes(game + "/hl_linux", {1});
  Mainform->locatebutton->click();
  TLocateform& l = *Locateform;
  // The Steam folder is a host path, and the locator shows the same place as a DOS path.
  EXPECT_EQ(l.DirectoryListBox1->Directory(), HostToDosPath(game));
  EXPECT_TRUE(l.Button1->isEnabled());
  l.Button1->click();
  EXPECT_TRUE(Mainform->GetGameDirLocated());
  EXPECT_EQ(Mainform->editionlabel->text(), "Steam: tempdecal.wad");
}

// A first start with the game in the player's Steam folders: it is taken as located,
// said in the log and the info panel, and its edition decides the best size and the
// build; the locator opens on it.
TEST_F(Locator, TheSteamGameIsTakenAtAFirstStart) {
  const std::string game = driveC_ + "/home/.local/share/Steam/steamapps/common/Half-Life";
  fs::create_directories(game + "/cstrike");
  fs::create_directories(game + "/dod");
  WriteFileBytes(game + "/hl_linux", {1});
  WriteFileBytes(game + "/dod/liblist.gam", {'g', 'a', 'm', 'e', ' ', '"', 'D', 'o', 'D', '"'});
  // The folders were made after the fixture had started the program, so a new start is needed for
  // the search to see them.
  Restart();
  TMainform& m = *Mainform;
  EXPECT_TRUE(m.GetGameDirLocated());
  EXPECT_TRUE(m.GameFoundAtStart());
  EXPECT_EQ(ListedOtherGames(*m.othergames), std::vector<std::string>{"dod"})
      << "the game taken at start lists its other games";
  EXPECT_EQ(m.GetGameDir(), HostToDosPath(game));
  EXPECT_EQ(m.editionlabel->text(), "Steam: tempdecal.wad (found in Steam)");
  EXPECT_TRUE(m.editionlabel->toolTip().contains(QString::fromStdString(game)));
  const std::vector<std::string> lines = m.log.Lines();
  ASSERT_GE(lines.size(), 14u);
  const std::vector<std::string> section(lines.begin() + 9, lines.begin() + 14);
  EXPECT_EQ(section, (std::vector<std::string>{"[Game found]", "Found in Steam: " + game,
                                               "HL Directory  : " + HostToDosPath(game),
                                               "Game edition  : Steam: tempdecal.wad", ""}));

  // The Steam edition's best size, and a build without "&Locate Halflife".
  WriteBmp("square.bmp", Bmp24(50, 50, [](int, int) { return Rgb{200, 40, 40}; }));
  LoadFile("c:\\", "square.bmp");
  m.bestsizebutton->click();
  EXPECT_EQ(m.width->text(), "112");
  EXPECT_EQ(m.height->text(), "112");
  EXPECT_TRUE(m.cs->isChecked()) << "a first run ticks Counter-Strike";
  const RecordedBox result = MakeWad();
  EXPECT_NE(result.text.find("cstrike/tempdecal.wad"), std::string::npos) << result.text;

  m.locatebutton->click();
  EXPECT_EQ(Locateform->DirectoryListBox1->Directory(), HostToDosPath(game));
  EXPECT_TRUE(Locateform->Button1->isEnabled());
  // Once the player locates a folder, it is no longer the one found at start.
  Locateform->Button1->click();
  EXPECT_FALSE(m.GameFoundAtStart());
  EXPECT_EQ(m.editionlabel->text(), "Steam: tempdecal.wad");
}

// Without a game in the Steam folders nothing is taken: the build still asks for it.
TEST_F(Locator, WithoutASteamGameTheBuildAsksForTheGameFolder) {
  // The folder alone does not count as a game: without a program in it, the start leaves the game
  // unlocated.
  fs::create_directories(driveC_ + "/home/.steam/steam/steamapps/common/Half-Life");  // empty
  Restart();
  EXPECT_FALSE(Mainform->GetGameDirLocated());
  EXPECT_EQ(Mainform->editionlabel->text(), "original: pldecal.wad");
  // Nine lines means that no "[Game found]" section was added.
  EXPECT_EQ(Mainform->log.Count(), 9);
  WriteBmp("logo.bmp", Bmp24(32, 32, [](int, int) { return Rgb{1, 2, 3}; }));
  LoadFile("c:\\", "logo.bmp");
  Mainform->makewadbutton->click();
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].text, SLocateGameFirst);
}

// A later run takes the game folder located before, and the locator opens there, Ok
// ready, whatever folder the picture came from.
TEST_F(Locator, ALaterRunOpensTheLocatorAtTheRememberedGameFolder) {
  MakeFolder("games\\Half-Life");
  WriteFileBytes(HostC("games\\Half-Life\\hl.exe"), {1});
  MakeFolder("pics");
  WriteBmp("pics\\logo.bmp", Bmp24(32, 32, [](int, int) { return Rgb{1, 2, 3}; }));
  Mainform->locatebutton->click();
  ASSERT_TRUE(Locateform->DirectoryListBox1->SetDirectory("c:\\games\\Half-Life"));
  Locateform->Button1->click();
  // The picture is loaded last, so the main window's folder differs from the game folder when the
  // run ends, and the locator cannot pass by simply opening there.
  LoadFile("c:\\pics", "logo.bmp");

  Restart();
  EXPECT_EQ(Mainform->DirectoryListBox->Directory(), "c:\\pics");
  // A remembered folder does not count as one found at start, although both leave the game
  // located.
  EXPECT_FALSE(Mainform->GameFoundAtStart());
  Mainform->locatebutton->click();
  EXPECT_EQ(Locateform->DirectoryListBox1->Directory(), "c:\\games\\Half-Life");
  EXPECT_TRUE(Locateform->Button1->isEnabled());
}

}  // namespace
