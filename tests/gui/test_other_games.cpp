// The main window and every game of the engine: the located install's other games with
// their boxes, the ticks kept between runs (Counter-Strike on a first run), a build into
// another game with its warnings and the setup check's lines, and the locator offering
// every install found.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "app/remembered_places.h"
#include "app/main_window.h"
#include "app/game_locator_window.h"
#include "decal/decal_build.h"
#include "decal/setup_findings.h"
#include "platform/dospath.h"
#include "platform/ui/filectrls.h"
#include "tests/gui/gui_support.h"
#include "tests/support/hostile_files.h"

namespace fs = std::filesystem;

namespace {

// Runs the window and its locator against a made-up install on a scratch drive c:, whose folders
// and marker files decide what the window finds. The helpers work through the widgets as a user
// does: Locate chooses the install, which fills the list that Listed reads back and Tick changes.
// Locate therefore has to come before Tick. After Restart the tests read Mainform again and do not
// go on with the pointer they held before.
class OtherGames : public ProgramWindows {
 protected:
  void SetUp() override {
    ProgramWindows::SetUp();
    MakeFolder("Half Life");
    // An empty marker file is enough for Locate to accept the folder. With hl_linux the logo is
    // tempdecal.wad, the name the build test expects; the installs marked by hl.exe alone get
    // pldecal.wad.
    WriteFileBytes(HostC("Half Life\\hl_linux"), {});
    // Of these eight folders just dmc, dod and mod reach the list. valve, cstrike and tfc have
    // check boxes of their own, bshift is single-player only, and cstrike_german is left out
    // though it has a liblist.gam with a title.
    const std::pair<const char*, const char*> games[] = {
        {"valve", "game \"Half-Life\"\n"},
        {"cstrike", "game \"Counter-Strike\"\n"},
        {"tfc", "game \"Team Fortress Classic\"\n"},
        {"dod", "game \"Day of Defeat\"\n"},
        {"dmc", "game \"Deathmatch Classic\"\n"},
        {"bshift", "game \"Blue Shift\"\ntype \"singleplayer_only\"\n"},
        {"cstrike_german", "game \"Counter-Strike\"\n"},
        {"mod", "// a mod without a title\n"},
    };
    for (const auto& [folder, text] : games) {
      MakeFolder(std::string("Half Life\\") + folder);
      // The range ends at strlen, so the file holds the text without its terminating zero.
      WriteFileBytes(HostC(std::string("Half Life\\") + folder + "\\liblist.gam"),
                     std::vector<uint8_t>(text, text + std::strlen(text)));
    }
    MakeFolder("pics");
    WriteBmp("pics\\logo.bmp", Bmp24(64, 64, [](int x, int y) {
               return Rgb{static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 3), 90};
             }));
  }
  // A failed ASSERT here leaves this helper only; the calling test goes on, so the first failure
  // reported is the one to look at.
  void Locate(const std::string& folder = "c:\\Half Life") {
    Mainform->locatebutton->click();
    ASSERT_TRUE(Locateform->DirectoryListBox1->SetDirectory(folder));
    Locateform->Button1->click();
    ASSERT_TRUE(Mainform->GetGameDirLocated());
  }
  // The list's items as "title (folder)" with a '+' when ticked.
  std::vector<std::string> Listed() const {
    std::vector<std::string> items;
    for (int i = 0; i < Mainform->othergames->count(); ++i) {
      const QListWidgetItem* item = Mainform->othergames->item(i);
      // The title is the item's text and the folder is kept in its user data; a ticked dod gives
      // "+Day of Defeat (dod)".
      items.push_back((item->checkState() == Qt::Checked ? "+" : "") + item->text().toStdString() +
                      " (" + item->data(Qt::UserRole).toString().toStdString() + ")");
    }
    return items;
  }
  // Matches the folder, not the shown title. A folder that is not listed changes nothing and
  // reports nothing, so a misspelt name shows up only in the checks that follow.
  void Tick(const std::string& folder) {
    for (int i = 0; i < Mainform->othergames->count(); ++i)
      if (Mainform->othergames->item(i)->data(Qt::UserRole).toString().toStdString() == folder)
        Mainform->othergames->item(i)->setCheckState(Qt::Checked);
  }
};

TEST_F(OtherGames, TheLocatedInstallsOtherGamesAreListedWithBoxes) {
  EXPECT_EQ(Mainform->othergames->count(), 0);
  Locate();
  // The order is that of the folder names: dmc comes before dod although "Day" sorts before
  // "Deathmatch". The mod without a title is shown by its folder name.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Deathmatch Classic (dmc)", "Day of Defeat (dod)",
                                                "mod (mod)"}));
}

TEST_F(OtherGames, TheTickedGamesAreKeptForTheNextRun) {
  TMainform* m = Mainform;
  EXPECT_TRUE(m->cs->isChecked()) << "a first run";
  Locate();
  m->cs->setChecked(false);
  m->tfc->setChecked(true);
  Tick("dod");
  // Read before any restart, so the ticks must reach the file while the window is still open.
  EXPECT_EQ(ReadRememberedPlaces().destinations, (std::vector<std::string>{"tfc", "dod"}));

  Restart();
  m = Mainform;
  EXPECT_FALSE(m->cs->isChecked());
  EXPECT_TRUE(m->tfc->isChecked());
  EXPECT_FALSE(m->hl->isChecked());
  // There is no Locate after the restart: the list can be filled only if the install was
  // remembered along with the ticks.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Deathmatch Classic (dmc)", "+Day of Defeat (dod)",
                                                "mod (mod)"}));

  // A game the install in use does not hold stays remembered for the one that does.
  MakeFolder("Other");  // a second install, without the other games
  WriteFileBytes(HostC("Other\\hl.exe"), {});
  Locate("c:\\Other");
  EXPECT_TRUE(Listed().empty());
  // This tick is saved while dod is not in the list; a save that wrote just the boxes in view
  // would lose dod here.
  m->hl->setChecked(true);
  Locate("c:\\Half Life");
  EXPECT_EQ(Listed()[1], "+Day of Defeat (dod)");
  // The hl box is remembered as "valve". Games with their own box come first, so dod is last
  // although it was ticked before hl.
  EXPECT_EQ(ReadRememberedPlaces().destinations, (std::vector<std::string>{"tfc", "valve", "dod"}));

  // None ticked is remembered as none, not as a first run.
  m->tfc->setChecked(false);
  m->hl->setChecked(false);
  // Item 1 is dod, as the list runs dmc, dod, mod.
  m->othergames->item(1)->setCheckState(Qt::Unchecked);
  Restart();
  EXPECT_FALSE(Mainform->cs->isChecked());
}

// A places file that is not ours (a FIFO, a gigabyte of holes) is a first run, at once.
TEST_F(OtherGames, APlacesFileThatIsAFifoOrHugeIsAFirstRun) {
  const std::string places = RememberedPlacesFile();
  fs::create_directories(fs::path(places).parent_path());
  // Opening a FIFO for reading blocks until a writer comes, so a careless read would hang the test
  // instead of failing it. The sparse file claims 1,073,741,824 bytes but takes up hardly any disk
  // space.
  const std::function<void()> hostile[] = {
      [&] { ASSERT_EQ(::mkfifo(places.c_str(), 0600), 0); },
      [&] { MakeSparseFile(places, int64_t{1} << 30); },
  };
  for (const auto& make : hostile) {
    // Both boxes are set to the opposite of a first run, so the checks after the restart cannot
    // pass on ticks left over from before.
    Mainform->cs->setChecked(false);
    Mainform->tfc->setChecked(true);  // remembered as "tfc"
    // mkfifo fails if the path exists, so the file saved by the ticks above goes first. No box may
    // be touched between make and Restart, since a tick is saved to this same path.
    fs::remove(places);
    make();
    Restart();
    EXPECT_TRUE(Mainform->cs->isChecked());
    EXPECT_FALSE(Mainform->tfc->isChecked());
  }
}

TEST_F(OtherGames, ABuildIntoAnotherGameWarnsAndReportsAsForCounterStrike) {
  TMainform& m = *Mainform;
  MakeFolder("Half Life\\dod\\logos");
  MakeFolder("Half Life\\dod_german");
  // These files set off the findings checked below: a remapped picture in the game's logos folder,
  // a logo of the same name in dod_german and, in config.cfg, uploads turned off.
  WriteFileBytes(HostC("Half Life\\dod\\logos\\remapped.png"), {1});
  WriteFileBytes(HostC("Half Life\\dod_german\\tempdecal.wad"), {1});
  const std::string config = "cl_allowupload \"0\"\n";
  WriteFileBytes(HostC("Half Life\\dod\\config.cfg"), std::vector<uint8_t>(config.begin(), config.end()));
  LoadFile("c:\\pics", "logo.bmp");
  Locate();
  // A first run has Counter-Strike ticked; without this the script's $DEST line would name cstrike
  // instead of dod.
  m.cs->setChecked(false);
  Tick("dod");
  // One warning box holds the build's whole result, the warnings among it.
  const RecordedBox result = MakeWad();
  EXPECT_EQ(result.kind, RecordedBox::Kind::Warning);
  const std::string dod = HostC("Half Life\\dod");
  // The expected text comes from FindingText itself, so rewording a message does not break the
  // test; what is fixed is which finding appears and which files it names.
  EXPECT_NE(result.text.find(FindingText(
                SetupFinding::HiddenBy, {.logo = "dod/tempdecal.wad",
                                         .file = HostC("Half Life\\dod_german\\tempdecal.wad")})),
            std::string::npos)
      << result.text;
  EXPECT_NE(result.text.find(FindingText(SetupFinding::ReplacedByXash,
                                         {.logo = "dod/tempdecal.wad",
                                          .file = dod + "/logos/remapped.png"})),
            std::string::npos)
      << result.text;
  EXPECT_TRUE(ReadFileBytes(HostC("mydecal\\pldecal.ls"))
                  .starts_with("$DEST    \"c:\\Half Life\\dod\\tempdecal.wad\"\r\n"));
  // The build's result in the activity log ends with the setup check of the game.
  std::vector<std::string> log;
  for (int i = 0; i < m.log.Count(); ++i) log.push_back(m.log[i]);
  const std::string upload =
      "warning: dod: " +
      FindingText(SetupFinding::UploadOff,
                  {.fix = "type `cl_allowupload 1` in the game's console, then reconnect"});
  // The whole log line has to match, with the game's folder in front and the advice at its end.
  EXPECT_NE(std::find(log.begin(), log.end(), upload), log.end());
}

TEST_F(OtherGames, AFolderNameTheBatchFileCannotTakeIsListedButRefused) {
  // A double quote is legal in a Linux folder name, but it would end the quoted path in the lump
  // script early.
  MakeFolder("Half Life\\odd\"mod");
  WriteFileBytes(HostC("Half Life\\odd\"mod\\liblist.gam"), {'g', 'a', 'm', 'e', ' ', 'X'});
  LoadFile("c:\\pics", "logo.bmp");
  Locate();
  EXPECT_EQ(Listed().back(), "X (odd\"mod)");
  Tick("odd\"mod");
  // Counter-Strike is still ticked from the first run, yet the checks below find no file at all:
  // one unusable folder stops the whole build, not just its own part.
  Mainform->makewadbutton->click();
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].text, Format(SUnsafeBatchFolder, {"odd\"mod"}));
  EXPECT_FALSE(fs::exists(HostC("lumpy.bat")));
  EXPECT_FALSE(fs::exists(HostC("mydecal")));
}

TEST_F(OtherGames, TheLocatorOffersEveryInstallOfTheSteamLibraries) {
  const std::string home = driveC_ + "/home";
  const std::string root = home + "/.local/share/Steam";
  const std::string second = driveC_ + "/disk2";
  const std::string halfLife = root + "/steamapps/common/Half-Life";
  const std::string sven = second + "/steamapps/common/Sven Co-op";
  fs::create_directories(halfLife + "/cstrike");
  WriteFileBytes(halfLife + "/hl_linux", {});
  fs::create_directories(sven + "/svencoop");
  WriteFileBytes(sven + "/svencoop_linux", {});
  WriteFileBytes(sven + "/svencoop/liblist.gam", {'g', 'a', 'm', 'e', ' ', 'S'});
  // The library list names two roots, the Steam folder itself and a second disk, with one game in
  // each.
  const std::string vdf = "\"libraryfolders\" { \"0\" { \"path\" \"" + root + "\" } \"1\" { \"path\" \"" +
                          second + "\" } }";
  fs::create_directories(root + "/steamapps");
  WriteFileBytes(root + "/steamapps/libraryfolders.vdf", std::vector<uint8_t>(vdf.begin(), vdf.end()));

  TLocateform& l = *Locateform;
  Mainform->locatebutton->click();
  ASSERT_EQ(l.SteamGamesBox->count(), 2);
  EXPECT_TRUE(l.SteamGamesBox->isEnabled());
  EXPECT_EQ(l.SteamGamesBox->itemText(0).toStdString(), "Half-Life in " + halfLife);
  // The entry shows the install folder's name, not the title "S" from its liblist.gam; that title
  // appears only in the main window's list below.
  EXPECT_EQ(l.SteamGamesBox->itemText(1).toStdString(), "Sven Co-op in " + sven);
  EXPECT_EQ(l.DirectoryListBox1->Directory(), HostToDosPath(halfLife)) << "the first is the default";
  l.SteamGamesBox->setCurrentIndex(1);
  // Qt emits activated only when the user picks an entry, so setting the index alone would not
  // move the directory list.
  emit l.SteamGamesBox->activated(1);
  EXPECT_EQ(l.DirectoryListBox1->Directory(), HostToDosPath(sven));
  ASSERT_TRUE(l.Button1->isEnabled()) << "a Sven Co-op install is a game folder";
  l.Button1->click();
  EXPECT_EQ(Mainform->editionlabel->text(), "Steam: tempdecal.wad");
  EXPECT_EQ(Listed(), std::vector<std::string>{"S (svencoop)"});
}

TEST_F(OtherGames, TheLocatorSaysWhenSteamHasNoGame) {
  Mainform->locatebutton->click();
  // The one row is the message itself, so an empty result has a count of 1, and the disabled box
  // keeps it from being chosen.
  EXPECT_EQ(Locateform->SteamGamesBox->count(), 1);
  EXPECT_FALSE(Locateform->SteamGamesBox->isEnabled());
  EXPECT_EQ(Locateform->SteamGamesBox->itemText(0), "No Steam game found");
}

}  // namespace
