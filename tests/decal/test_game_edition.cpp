// Which edition a game folder is, what follows from it, the Steam game search in a fake
// home folder, and the folders that hide a mod's logo file.
#include <gtest/gtest.h>

#include <filesystem>

#include "decal/game_edition.h"
#include "platform/dospath.h"
#include "decal/game_folder.h"
#include "decal/steam_game_search.h"
#include "tests/support/scratch_drive.h"

namespace fs = std::filesystem;

namespace {

// An empty file is enough, as the searches tried with it go by names and places. Missing parent
// folders have to come into being with it.
void Touch(const std::string& path) { WriteHostFile(path, ""); }

TEST(GameEdition, BudgetsAndFileNames) {
  // 12288 is 96 x 128 and 14336 is 112 x 128.
  EXPECT_EQ(DecalPixelBudget(GameEdition::Original), 12288);
  EXPECT_EQ(DecalPixelBudget(GameEdition::Steam), 14336);
  EXPECT_STREQ(DecalWadName(GameEdition::Original), "pldecal.wad");
  EXPECT_STREQ(DecalWadName(GameEdition::Steam), "tempdecal.wad");
}

// In these rows Steam shows itself by a program called hl_linux, by valve/steam.inf or by a place
// below steamapps/common, in whatever letter case. An hl.exe settles nothing, since the boxed game
// and the proton row both have one.
TEST(GameEdition, DetectedFromWhatTheFolderHolds) {
  ScratchDrive drive;
  struct Case {
    const char* name;
    std::vector<std::string> files;  // relative to the scratch folder
    const char* game;                // the game folder, relative
    GameEdition edition;
  } cases[] = {
      {"boxed, hl.exe only", {"old/hl.exe"}, "old", GameEdition::Original},
      {"native program", {"native/hl_linux"}, "native", GameEdition::Steam},
      {"native program, other case", {"native2/HL_Linux"}, "native2", GameEdition::Steam},
      {"steam.inf", {"proton/hl.exe", "proton/valve/steam.inf"}, "proton", GameEdition::Steam},
      {"steam.inf, other case", {"p2/hl.exe", "p2/VALVE/Steam.INF"}, "p2", GameEdition::Steam},
      {"below steamapps/common", {"lib/SteamApps/Common/Half-Life/hl.exe"},
       "lib/SteamApps/Common/Half-Life", GameEdition::Steam},
      {"steamapps without common", {"x/steamapps/hl/hl.exe"}, "x/steamapps/hl",
       GameEdition::Original},
      {"missing folder", {}, "nowhere", GameEdition::Original},
  };
  // The rows share one drive, so each has a folder of its own; a steam.inf left by one row could
  // otherwise decide another.
  for (const auto& c : cases) {
    for (const auto& file : c.files) Touch(drive.Base() + "/" + file);
    const std::string game = drive.Base() + "/" + c.game;
    EXPECT_EQ(DetectGameEdition(game), c.edition) << c.name;
    EXPECT_EQ(ResolveEdition(EditionChoice::Automatic, game), c.edition) << c.name;
    // A fixed choice wins over what the folder holds.
    EXPECT_EQ(ResolveEdition(EditionChoice::Original, game), GameEdition::Original) << c.name;
    EXPECT_EQ(ResolveEdition(EditionChoice::Steam, game), GameEdition::Steam) << c.name;
  }
  EXPECT_EQ(ResolveEdition(EditionChoice::Automatic, ""), GameEdition::Original);
}

TEST(GameEdition, FoldersSearchedBeforeTheModHideItsLogo) {
  ScratchDrive drive;
  const std::string game = drive.Base() + "/Half-Life";
  // For cstrike and Steam two of these count. cstrike_addon holds another file, cstrikeplus has no
  // underscore after the mod name, valve_lv belongs to another mod, cstrike_lv holds the original
  // edition's file, and cstrike/tempdecal.wad is the logo itself.
  for (const char* file : {"cstrike/tempdecal.wad", "cstrike_hd/tempdecal.wad",
                           "cstrike_german/tempdecal.wad", "cstrike_addon/other.wad",
                           "cstrikeplus/tempdecal.wad", "valve_lv/tempdecal.wad",
                           "cstrike_lv/pldecal.wad"})
    Touch(game + "/" + file);
  const std::vector<std::string> hiding =
      HidingDecalFiles(HostToDosPath(game + "/cstrike"), GameEdition::Steam);
  // Expected in order of name, although cstrike_hd was created first.
  EXPECT_EQ(hiding, (std::vector<std::string>{game + "/cstrike_german/tempdecal.wad",
                                               game + "/cstrike_hd/tempdecal.wad"}));
  EXPECT_EQ(HidingDecalFiles(game + "/cstrike", GameEdition::Original),
            (std::vector<std::string>{game + "/cstrike_lv/pldecal.wad"}));
  EXPECT_TRUE(HidingDecalFiles(game + "/tfc", GameEdition::Steam).empty());
}

// The batch file can delete the work folder and the saved logo folder, so a game at or below
// either is refused. Whole folder names are compared: mydecal2 shares the first letters and is
// accepted. A backslash is an ordinary character in a Linux name but separates folders in a DOS
// path, so the same text would mean two different places.
TEST(GameFolder, ProblemsThatRefuseAFolder) {
  ScratchDrive drive;
  struct Case {
    std::string folder;
    GameFolderProblem problem;
  } cases[] = {
      {"/games/Half-Life", GameFolderProblem::None},
      {"/games/Half \"Life", GameFolderProblem::BatchUnsafe},
      {"/games/Half\nLife", GameFolderProblem::BatchUnsafe},
      {"/games/evil\\..\\..\\canary", GameFolderProblem::Backslash},
      {"/games/sub\\dir", GameFolderProblem::Backslash},
      {drive.OnC("mydecal"), GameFolderProblem::WorkFolder},
      {drive.OnC("mydecal/game"), GameFolderProblem::WorkFolder},
      {drive.OnC("My halflife QZD color logo/x"), GameFolderProblem::WorkFolder},
      {drive.OnC("mydecal2"), GameFolderProblem::None},
      {drive.DriveC(), GameFolderProblem::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindGameFolderProblem(c.folder), c.problem) << c.folder;
    // A text exists exactly for the values that refuse the folder.
    EXPECT_EQ(GameFolderProblemText(c.problem).empty(), c.problem == GameFolderProblem::None);
  }
}

TEST(SteamGameSearch, LibraryPathsOfTheVdfFile) {
  // The second library has its key in capitals, an escaped quote in its path and a label whose
  // value is "path", which must not be taken for a key. The third path comes out with one
  // backslash where the file writes two.
  const std::string vdf = R"("libraryfolders"
{
	"0"
	{
		"path"		"/home/p/.local/share/Steam"
		"apps" { "70"		"123" }
	}
	"1"
	{
		"PATH"		"/mnt/games/Steam \"Lib\""
		"label"		"path"
	}
	"2" { "path" "D:\\Steam" }
})";
  EXPECT_EQ(SteamLibraryPaths(vdf),
            (std::vector<std::string>{"/home/p/.local/share/Steam", "/mnt/games/Steam \"Lib\"",
                                      "D:\\Steam"}));
  EXPECT_TRUE(SteamLibraryPaths("").empty());
  // A key with no value after it adds nothing.
  EXPECT_TRUE(SteamLibraryPaths("\"path\"").empty());
}

// Puts the home folder inside the scratch drive, so a Steam installation on the machine running
// the tests plays no part.
class SteamHome : public testing::Test {
 protected:
  std::string Home() const { return drive_.Base() + "/home"; }
  std::string Game(const std::string& library) const {
    return library + "/steamapps/common/Half-Life";
  }
  ScratchDrive drive_;
};

TEST_F(SteamHome, NoSteamNamesEveryPlaceSearched) {
  const SteamGameSearch search = FindSteamGame(Home());
  EXPECT_TRUE(search.gameFolder.empty());
  EXPECT_EQ(search.searched, SteamRootFolders(Home()));
  ASSERT_EQ(search.searched.size(), 6u);
  EXPECT_EQ(search.searched[0], Home() + "/.local/share/Steam");
  EXPECT_EQ(search.searched[3], Home() + "/.var/app/com.valvesoftware.Steam/.local/share/Steam");
}

TEST_F(SteamHome, NativeInstallFound) {
  Touch(Game(Home() + "/.local/share/Steam") + "/hl_linux");
  EXPECT_EQ(FindSteamGame(Home()).gameFolder, Game(Home() + "/.local/share/Steam"));
}

TEST_F(SteamHome, FlatpakInstallWithOtherLetterCase) {
  const std::string root = Home() + "/.var/app/com.valvesoftware.Steam/.local/share/Steam";
  Touch(root + "/SteamApps/common/half-life/hl.exe");
  // The result keeps the spelling found on disk, not the one searched for.
  EXPECT_EQ(FindSteamGame(Home()).gameFolder, root + "/SteamApps/common/half-life");
}

TEST_F(SteamHome, SecondLibraryThroughTheVdfFile) {
  const std::string root = Home() + "/.steam/steam";
  const std::string library = drive_.Base() + "/disk2/SteamLibrary";
  // The second library's path ends in a slash here, which must not show up as a double slash in
  // the result.
  WriteHostFile(root + "/steamapps/libraryfolders.vdf",
                "\"libraryfolders\"\n{\n \"0\" { \"path\" \"" + root + "\" }\n \"1\" { \"path\" \"" +
                    library + "/\" }\n}\n");
  fs::create_directories(Game(root));  // an empty game folder is not the game
  Touch(Game(library) + "/hl_linux");
  EXPECT_EQ(FindSteamGame(Home()).gameFolder, Game(library));
}

TEST_F(SteamHome, FirstMatchInTheListedOrder) {
  // The snap folder is filled first but the other one is found, so the order of the list decides
  // and not the order of creation.
  Touch(Game(Home() + "/snap/steam/common/.local/share/Steam") + "/hl_linux");
  Touch(Game(Home() + "/.steam/debian-installation") + "/hl_linux");
  EXPECT_EQ(FindSteamGame(Home()).gameFolder, Game(Home() + "/.steam/debian-installation"));
}

TEST(GameFolder, HoldsGameProgramInAnyCase) {
  ScratchDrive drive;
  Touch(drive.Base() + "/a/HL.EXE");
  Touch(drive.Base() + "/b/hl_linux");
  fs::create_directories(drive.Base() + "/c/hl.exe");  // a folder is not the program
  EXPECT_TRUE(HoldsGameProgram(drive.Base() + "/a"));
  EXPECT_TRUE(HoldsGameProgram(drive.Base() + "/b"));
  EXPECT_FALSE(HoldsGameProgram(drive.Base() + "/c"));
}

}  // namespace
