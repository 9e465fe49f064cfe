// The games of an install: liblist.gam read forgivingly, the game folders listed and
// titled, the installs of every Steam library (Half-Life and Sven Co-op), and the
// programs that make a folder an install.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "decal/game_edition.h"
#include "decal/game_folder.h"
#include "decal/game_list.h"
#include "decal/liblist.h"
#include "decal/steam_game_search.h"
#include "tests/support/scratch_drive.h"

namespace fs = std::filesystem;

namespace {

// Builds small install trees on a scratch drive and checks what the decal library reads out of
// them, from one liblist.gam text up to a whole Steam home. The parser is tested on plain strings
// first, then through files that may be refused, then through the listing that turns folders and
// their titles into games. Next come the program files that decide an install's kind and edition,
// and last the Steam search that relies on such programs. Tests share no state: each makes its own
// ScratchDrive, and the Steam tests get a new one with their fixture object.
TEST(LibList, ReadsTheKeysOfHandWrittenFiles) {
  struct Case {
    const char* name;
    std::string text;
    const char* game;
    const char* type;
    // An empty string here or in the two fields above means the key must come out empty, as when
    // the text lacks it.
    const char* fallback;
  } cases[] = {
      {"plain", "game \"Day of Defeat\"\ntype \"multiplayer_only\"\n", "Day of Defeat",
       "multiplayer_only", ""},
      {"crlf", "game \"Counter-Strike\"\r\nfallback_dir \"valve\"\r\n", "Counter-Strike", "",
       "valve"},
      {"comments", "// game \"Not this\"\ngame \"Ricochet\" // the title\n", "Ricochet", "", ""},
      {"odd spacing and case", "  GAME\t\t  \"Opposing Force\"   \n\tType \"singleplayer_only\"",
       "Opposing Force", "singleplayer_only", ""},
      {"no quotes", "game Deathmatch Classic\ntype multiplayer_only\n", "Deathmatch Classic",
       "multiplayer_only", ""},
      {"no closing quote", "game \"Condition Zero\n", "Condition Zero", "", ""},
      {"slashes inside quotes", "game \"A // B\"\n", "A // B", "", ""},
      {"last wins", "game \"First\"\ngame \"Second\"\n", "Second", "", ""},
      {"control characters dropped", "game \"Bad\x1b[2Jname\"\n", "Bad[2Jname", "", ""},
      {"key glued to value", "game\"Glued\"\n", "Glued", "", ""},
      {"other keys only", "url_info \"example\"\nversion \"1.0\"\n", "", "", ""},
      {"empty", "", "", "", ""},
      {"garbage", "\xff\xfe\x01\x02 \"\n\n\"", "", "", ""},
  };
  for (const auto& c : cases) {
    const LibList list = ParseLibList(c.text);
    // Parsing a text counts as read even when it is empty or garbage; false is for files that
    // ReadLibList turns down, as the next test shows.
    EXPECT_TRUE(list.read) << c.name;
    EXPECT_EQ(list.game, c.game) << c.name;
    EXPECT_EQ(list.type, c.type) << c.name;
    EXPECT_EQ(list.fallbackDir, c.fallback) << c.name;
  }
  // The value is compared without regard to letter case, just as the keys are.
  EXPECT_TRUE(ParseLibList("type \"SinglePlayer_Only\"").SinglePlayerOnly());
  EXPECT_FALSE(ParseLibList("type \"multiplayer_only\"").SinglePlayerOnly());
}

TEST(LibList, AFileThatIsNoSmallTextTellsNothing) {
  ScratchDrive drive;
  const std::string base = drive.Base();
  WriteHostFile(base + "/ok.gam", "game \"Fine\"\n");
  // The title line is 12 bytes, so this file is 12 bytes over the limit; the valid title at its
  // start must not be reported.
  WriteHostFile(base + "/huge.gam", "game \"Huge\"\n" + std::string(kMaxLibListBytes, ' '));
  // The explicit length of 13 keeps the NUL and the byte after it. Without it the string would end
  // at the NUL, leaving 11 bytes of ordinary text with a readable title.
  WriteHostFile(base + "/binary.gam", std::string("game \"Bin\"\n\0\x01", 13));
  // The title line is 13 bytes, so 13 + (kMaxLibListBytes - 13) lands exactly on the limit, which
  // is still accepted.
  WriteHostFile(base + "/limit.gam", "game \"Limit\"\n" + std::string(kMaxLibListBytes - 13, ' '));
  fs::create_directories(base + "/folder.gam");
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
  // reader that simply opened the path would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((base + "/fifo.gam").c_str(), 0600), 0);
  EXPECT_EQ(ReadLibList(base + "/ok.gam").game, "Fine");
  EXPECT_EQ(ReadLibList(base + "/limit.gam").game, "Limit") << "64 KiB is read";
  for (const char* name : {"huge.gam", "binary.gam", "folder.gam", "fifo.gam", "missing.gam"}) {
    const LibList list = ReadLibList(base + "/" + name);
    EXPECT_FALSE(list.read) << name;
    EXPECT_EQ(list.game, "") << name;
  }
  if (::geteuid() != 0) {  // the superuser reads any file
    WriteHostFile(base + "/locked.gam", "game \"Locked\"\n");
    ::chmod((base + "/locked.gam").c_str(), 0);
    EXPECT_FALSE(ReadLibList(base + "/locked.gam").read);
  }
}

// An extra folder is the game's name, an underscore and a known ending, with letter case ignored.
// An unknown ending such as _classic leaves the folder a game, and czeror has no underscore after
// czero.
TEST(GameList, ExtraFoldersOfAGameAreNotGames) {
  EXPECT_TRUE(IsExtraFolderOf("cstrike_german", "cstrike"));
  EXPECT_TRUE(IsExtraFolderOf("CStrike_HD", "cstrike"));
  EXPECT_TRUE(IsExtraFolderOf("valve_addon", "valve"));
  EXPECT_TRUE(IsExtraFolderOf("dod_downloads", "dod"));
  EXPECT_TRUE(IsExtraFolderOf("valve_lv", "valve"));
  EXPECT_FALSE(IsExtraFolderOf("cstrike_german", "valve"));
  EXPECT_FALSE(IsExtraFolderOf("cstrike_classic", "cstrike")) << "a mod of its own";
  EXPECT_FALSE(IsExtraFolderOf("cstrike", "cstrike"));
  EXPECT_FALSE(IsExtraFolderOf("czeror", "czero"));
}

// A Half-Life install as a table of its folders and their liblist.gam texts (nullptr:
// no liblist.gam), with the games it lists.
TEST(GameList, ListsTheFoldersThatCanShowALogoByTitle) {
  ScratchDrive drive;
  const std::string install = drive.Base() + "/Half-Life";
  WriteHostFile(install + "/hl_linux", "");
  const struct {
    const char* folder;
    const char* libList;
  } folders[] = {
      {"valve", "game \"Half-Life\"\r\n"},
      {"cstrike", "game \"Counter-Strike\"\nfallback_dir \"valve\"\n"},
      {"dod", "game \"Day of Defeat\"\ntype \"multiplayer_only\"\n"},
      {"dmc", "GAME Deathmatch Classic\n"},
      {"czero", "game \"Condition Zero\"\n"},
      {"bshift", "game \"Blue Shift\"\ntype \"singleplayer_only\"\n"},
      {"czeror", "game \"Deleted Scenes\"\n  TYPE singleplayer_only // campaign\n"},
      {"cstrike_german", "game \"Counter-Strike\"\n"},
      {"valve_hd", "game \"Half-Life\"\n"},
      {"dod_downloads", nullptr},
      {"thirdmod", "// a mod from the internet\ngame \"Third Mod\"\n"},
      {"untitled", "type \"multiplayer_only\"\n"},
      {"maps", nullptr},
      {"Gearbox", "game \"Opposing Force\"\n"},
  };
  for (const auto& f : folders) {
    // The folder is made even for a nullptr entry, so that maps and dod_downloads exist without a
    // liblist.gam.
    fs::create_directories(install + "/" + f.folder);
    if (f.libList) WriteHostFile(install + "/" + f.folder + "/liblist.gam", f.libList);
  }
  // One byte over the limit, so its text is not read, yet the file's presence under an upper-case
  // name still makes huge a game. WriteHostFile creates the missing folder itself.
  WriteHostFile(install + "/huge/LIBLIST.GAM", std::string(kMaxLibListBytes + 1, 'x'));
  // A plain file beside the game folders, which must not be listed whatever it contains.
  WriteHostFile(install + "/notafolder", "game \"File\"\n");

  std::vector<std::pair<std::string, std::string>> listed;
  for (const ListedGame& game : ListGames(install)) listed.emplace_back(game.folder, game.Shown());
  // The order is by folder and ignores letter case: Gearbox stands between dod and huge, and dmc
  // precedes dod although Day sorts before Deathmatch. Left out are the single-player bshift and
  // czeror, the extra folders cstrike_german, valve_hd and dod_downloads, and maps, which has no
  // liblist.gam. Where no title could be read, as for untitled and huge, the folder name is shown.
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{
                        {"cstrike", "Counter-Strike"},
                        {"czero", "Condition Zero"},
                        {"dmc", "Deathmatch Classic"},
                        {"dod", "Day of Defeat"},
                        {"Gearbox", "Opposing Force"},
                        {"huge", "huge"},
                        {"thirdmod", "Third Mod"},
                        {"untitled", "untitled"},
                        {"valve", "Half-Life"},
                    }));
  // A folder that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(ListGames(drive.Base() + "/nowhere").empty());
}

TEST(GameFolder, BothKindsOfInstallAreKnownByTheirPrograms) {
  ScratchDrive drive;
  const std::string base = drive.Base();
  const struct {
    const char* name;
    std::vector<const char*> files;
    // Empty when no program is present; HoldsGameProgram must then be false.
    std::optional<InstallKind> kind;
    // A folder without a program still gets an edition, Original, so the edition alone does not
    // tell that an install was found.
    GameEdition edition;
  } cases[] = {
      {"hl", {"hl.exe"}, InstallKind::HalfLife, GameEdition::Original},
      {"hl_native", {"hl_linux"}, InstallKind::HalfLife, GameEdition::Steam},
      {"sven_native", {"svencoop_linux", "svencoop/liblist.gam"}, InstallKind::SvenCoop,
       GameEdition::Steam},
      {"sven_script", {"SvenCoop.sh"}, InstallKind::SvenCoop, GameEdition::Steam},
      {"sven_proton", {"svencoop.exe"}, InstallKind::SvenCoop, GameEdition::Steam},
      {"none", {"svencoop", "readme.txt"}, std::nullopt, GameEdition::Original},
  };
  for (const auto& c : cases) {
    const std::string folder = base + "/" + c.name;
    fs::create_directories(folder);
    // The files are empty, so only their names can decide the result. In the last case svencoop is
    // a plain file without an ending, which is not a program.
    for (const char* file : c.files) WriteHostFile(folder + "/" + file, "");
    EXPECT_EQ(InstallKindOf(folder), c.kind) << c.name;
    EXPECT_EQ(HoldsGameProgram(folder), c.kind.has_value()) << c.name;
    EXPECT_EQ(DetectGameEdition(folder), c.edition) << c.name;
  }
  for (const char* name : {"hl.exe", "HL_LINUX", "svencoop_linux", "SVENCOOP.EXE", "svencoop.sh"})
    EXPECT_TRUE(IsGameProgramName(name)) << name;
  // The whole name has to match: svencoop.sh is a program, but hl_linux.sh and the bare svencoop
  // are not.
  for (const char* name : {"hl", "svencoop", "svencoop.bat", "hl_linux.sh"})
    EXPECT_FALSE(IsGameProgramName(name)) << name;
  // The names are C strings, so STREQ compares their characters, where EXPECT_EQ would compare
  // pointers.
  EXPECT_STREQ(DefaultGameOf(InstallKind::SvenCoop), "svencoop");
  EXPECT_STREQ(DefaultGameOf(InstallKind::HalfLife), "valve");
}

// Every install of every library: the Steam folder's own, those its libraryfolders.vdf
// lists, each reached once however many links lead to it.
class SteamLibraries : public testing::Test {
 protected:
  // The home folder handed to FindSteamGame; the tests build their Steam folders and links beneath
  // it.
  std::string Home() const { return drive_.Base() + "/home"; }
  std::string Root() const { return Home() + "/.local/share/Steam"; }
  // Only composes the path and creates nothing. Pass the library without a trailing slash, since
  // the results are compared as exact strings.
  static std::string HalfLife(const std::string& library) {
    return library + "/steamapps/common/Half-Life";
  }
  static std::string Sven(const std::string& library) {
    return library + "/steamapps/common/Sven Co-op";
  }
  // Writes one numbered entry per path, so a first path /a becomes "0" { "path" "/a" }. Paths go
  // between the quotes unescaped, so they must hold no quotes or backslashes. The list lies in
  // Root(), so calling this also creates the Steam folder.
  void ListLibraries(const std::vector<std::string>& paths) {
    std::string vdf = "\"libraryfolders\"\n{\n";
    for (size_t k = 0; k < paths.size(); ++k)
      vdf += " \"" + std::to_string(k) + "\" { \"path\" \"" + paths[k] + "\" }\n";
    WriteHostFile(Root() + "/steamapps/libraryfolders.vdf", vdf + "}\n");
  }
  // Searches anew on every call, so it reflects the tree and its permissions at that moment, and
  // keeps the order in which the search returns the installs.
  std::vector<std::pair<std::string, InstallKind>> Installs() const {
    std::vector<std::pair<std::string, InstallKind>> found;
    // The loop binds to a data member of the temporary result, which keeps the whole result alive
    // until the loop ends.
    for (const GameInstall& install : FindSteamGame(Home()).installs)
      found.emplace_back(install.folder, install.kind);
    return found;
  }
  ScratchDrive drive_;
};

TEST_F(SteamLibraries, HalfLifeAndSvenCoopInTwoLibrariesAreBothFoundInOrder) {
  const std::string second = drive_.Base() + "/disk2/SteamLibrary";
  WriteHostFile(HalfLife(Root()) + "/hl_linux", "");
  WriteHostFile(Sven(second) + "/svencoop_linux", "");
  // Root() is both the Steam folder itself and a listed library, yet counts once. The slash after
  // second must not show up in the resulting path, and the last library does not exist and is
  // passed over.
  ListLibraries({Root(), second + "/", drive_.Base() + "/unplugged"});
  EXPECT_EQ(Installs(), (std::vector<std::pair<std::string, InstallKind>>{
                            {HalfLife(Root()), InstallKind::HalfLife},
                            {Sven(second), InstallKind::SvenCoop}}));
  EXPECT_EQ(FindSteamGame(Home()).gameFolder, HalfLife(Root())) << "the first stays the default";
}

TEST_F(SteamLibraries, SvenCoopAloneAndInAnyLetterCase) {
  // No libraryfolders.vdf is written, so the Steam folder must serve as a library by itself. The
  // folder found is expected in its spelling on disk, not in the usual one.
  WriteHostFile(Root() + "/SteamApps/common/sven co-op/svencoop.exe", "");
  EXPECT_EQ(FindSteamGame(Home()).gameFolder, Root() + "/SteamApps/common/sven co-op");
}

TEST_F(SteamLibraries, AFolderWithoutItsProgramIsNoInstall) {
  // The game's data folder alone is not enough without a program beside it.
  fs::create_directories(HalfLife(Root()) + "/valve");
  WriteHostFile(Sven(Root()) + "/hl_linux", "");  // the wrong program for the folder
  EXPECT_TRUE(Installs().empty());
}

TEST_F(SteamLibraries, LinkedSteamFoldersAndRepeatedLibrariesCountOnce) {
  WriteHostFile(HalfLife(Root()) + "/hl_linux", "");
  // The parent has to exist first, because creating a symlink does not create the folders above
  // it.
  fs::create_directories(Home() + "/.steam");
  fs::create_directory_symlink(Root(), Home() + "/.steam/steam");
  // Three spellings of one folder: plain, with extra slashes, and through the link. Comparing the
  // path strings alone would take them for different libraries.
  ListLibraries({Root(), Root() + "//", Home() + "/.steam/steam"});
  EXPECT_EQ(Installs().size(), 1u);
}

TEST_F(SteamLibraries, UnreadableLibrariesArePassedOver) {
  const std::string locked = drive_.Base() + "/locked";
  const std::string open = drive_.Base() + "/open";
  // The locked library holds a real install, so its absence from the results can only come from
  // the permissions.
  WriteHostFile(HalfLife(locked) + "/hl_linux", "");
  WriteHostFile(Sven(open) + "/svencoop_linux", "");
  WriteHostFile(drive_.Base() + "/a-file", "");
  ListLibraries({drive_.Base() + "/a-file", locked, "", open});
  ::chmod(locked.c_str(), 0);
  // The search runs while the folder is locked and its result is kept, so that the permissions are
  // back before an assertion can leave the test early.
  const auto installs = Installs();
  ::chmod(locked.c_str(), 0755);
  // Must be an ASSERT, since calling back() on an empty vector is undefined.
  ASSERT_FALSE(installs.empty());
  // The open library is listed last, so its install comes last whether or not the locked one was
  // readable.
  EXPECT_EQ(installs.back().first, Sven(open));
  // Permission bits do not stop the superuser, who may find the locked install as well, so the
  // count is checked only for other users.
  if (::geteuid() != 0) {
    EXPECT_EQ(installs.size(), 1u) << "the locked library is skipped";
  }
}

}  // namespace
