// Keeping the Steam edition's logo in place: the player's own file backed up once, byte
// for byte; our files recognised; the report of what a batch file left.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "decal/decal_keeping.h"
#include "platform/dospath.h"
#include "tests/support/decal_wad_builder.h"
#include "tests/support/scratch_drive.h"

namespace fs = std::filesystem;

namespace {

// Sends the backup folder into the scratch drive through XDG_DATA_HOME, so that no test writes to
// the real data folder of whoever runs it. The variable belongs to the whole process, so TearDown
// has to put it back.
class DecalKeeping : public testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into a string at once, because the pointer from getenv may no longer be
    // valid after setenv.
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldData_ = old;
    ::setenv("XDG_DATA_HOME", (drive_.Base() + "/data").c_str(), 1);
    // A host path, while the code under test is also given DOS paths; HostToDosPath converts where
    // a test needs one.
    game_ = drive_.Base() + "/Half-Life";
    fs::create_directories(game_ + "/cstrike");
  }
  // An empty saved value stands for a variable that was not set, so it is removed again rather
  // than set to an empty string.
  void TearDown() override {
    if (oldData_.empty())
      ::unsetenv("XDG_DATA_HOME");
    else
      ::setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
  }
  // The error_code form gives an empty range when the folder does not exist, so a test without
  // backups gets an empty list and not an exception.
  std::vector<std::string> Backups() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(DecalBackupFolder(), ignored))
      names.push_back(e.path().filename().string());
    return names;
  }
  // Looks at the permission bits instead of trying to write, so the answer is the same for a user
  // such as root who may write anyway. A missing file counts as not writable.
  static bool Writable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0;
  }

  ScratchDrive drive_;
  std::string oldData_;
  std::string game_;
};

TEST_F(DecalKeeping, BackupFolderFollowsXdgDataHome) {
  EXPECT_EQ(DecalBackupFolder(), drive_.Base() + "/data/vexilo/backups");
}

// The first call passes a DOS path and the second the host path of the same file. Both forms must
// work, and the second returns an empty string because these bytes are already kept.
TEST_F(DecalKeeping, ThePlayersOwnLogoIsBackedUpOnceByteForByte) {
  const std::string wad = game_ + "/cstrike/tempdecal.wad";
  const std::string players = BuildDecalWad(64, 64, 0, 0, 255, nullptr, "{LOGO");
  WriteHostFile(wad, players);

  const std::string backup = BackUpPlayerDecal(HostToDosPath(wad), "cstrike");
  ASSERT_FALSE(backup.empty());
  EXPECT_EQ(fs::path(backup).parent_path().string(), DecalBackupFolder());
  // Only the start of the name is checked: the mod, then the WAD's name without its extension.
  EXPECT_EQ(fs::path(backup).filename().string().rfind("cstrike-tempdecal-", 0), 0u) << backup;
  EXPECT_EQ(ReadHostFile(backup), players);
  EXPECT_TRUE(BackUpPlayerDecal(wad, "cstrike").empty()) << "the same bytes are kept once";
  EXPECT_EQ(Backups().size(), 1u);
  EXPECT_EQ(ReadHostFile(wad), players) << "the original stays where it is";
}

// A file counts as ours only with both signs, our lump name and the read-only state. The game's
// menu could have rewritten a writable one, so that is treated as the player's and backed up.
TEST_F(DecalKeeping, OurOwnKeptLogoIsNotBackedUp) {
  const std::string wad = game_ + "/cstrike/tempdecal.wad";
  WriteHostFile(wad, BuildDecalWad(64, 64));  // lump "{NEW"
  EXPECT_FALSE(IsKeptVexiloDecal(wad)) << "writable: the game could have rewritten it";
  ASSERT_TRUE(MakeReadOnly(wad));
  EXPECT_FALSE(Writable(wad));
  EXPECT_TRUE(IsKeptVexiloDecal(wad));
  EXPECT_TRUE(BackUpPlayerDecal(wad, "cstrike").empty());
  EXPECT_TRUE(Backups().empty());

  // A read-only file of another tool is still the player's.
  const std::string other = game_ + "/cstrike/other.wad";
  WriteHostFile(other, BuildDecalWad(64, 64, 0, 0, 255, nullptr, "{LOGO"));
  MakeReadOnly(other);
  EXPECT_FALSE(IsKeptVexiloDecal(other));
  EXPECT_FALSE(BackUpPlayerDecal(other, "cstrike").empty());
}

TEST_F(DecalKeeping, NothingToBackUpWhenThereIsNoFile) {
  EXPECT_TRUE(BackUpPlayerDecal(game_ + "/cstrike/tempdecal.wad", "cstrike").empty());
  // The folder is made only when there is something to put into it.
  EXPECT_FALSE(fs::exists(DecalBackupFolder()));
}

TEST_F(DecalKeeping, AFailedBackupStopsTheBuild) {
  // This WAD has our lump name but is writable, so it still needs a backup.
  WriteHostFile(game_ + "/cstrike/tempdecal.wad", BuildDecalWad(64, 64));
  // A plain file named vexilo makes it impossible to create the backups folder below it. The
  // exception has to reach the caller, since going on would overwrite a logo that was not kept.
  WriteHostFile(drive_.Base() + "/data/vexilo", "a file where the folder should be");
  EXPECT_THROW(BackUpPlayerDecal(game_ + "/cstrike/tempdecal.wad", "cstrike"), Exception);
}

// A one-colour logo bears the game's own lump name, "LOGO"; ours carries the builder's
// mark after it, so a read-only logo of the game's menu is still the player's.
TEST_F(DecalKeeping, OurOneColourLogoIsKnownByTheMarkAfterItsName) {
  // The three rows that are not ours differ in their bytes, so each gets a backup of its own. A
  // row repeating the bytes of an earlier one would return an empty string and look like ours.
  const struct {
    const char* name;
    std::string tail;
    bool ours;
  } cases[] = {
      {"LOGO", "VEXILO", true},
      {"LOGO", "", false},        // the game's own, made read-only by the player
      {"LOGO", "VEXIL", false},
      {"{LOGO", "VEXILO", false},
      {"{NEW", "", true},         // a colour logo, and one-colour logos of earlier builds
  };
  for (const auto& c : cases) {
    const std::string wad = game_ + "/cstrike/tempdecal.wad";
    // The file of the previous row is read-only, so it is removed before the next one is written.
    fs::remove(wad);
    LogoWadSpec spec;
    // The type is the one-colour one in every row, even for "{NEW", so the answer can come only
    // from the name and the mark.
    spec.type = 0x40;
    spec.name = c.name;
    spec.nameTail = c.tail;
    WriteHostFile(wad, BuildLogoWad(spec));
    EXPECT_FALSE(IsKeptVexiloDecal(wad)) << c.name << " " << c.tail << ": writable";
    ASSERT_TRUE(MakeReadOnly(wad));
    EXPECT_EQ(IsKeptVexiloDecal(wad), c.ours) << c.name << " " << c.tail;
    EXPECT_EQ(BackUpPlayerDecal(wad, "cstrike").empty(), c.ours) << c.name << " " << c.tail;
  }
}

// Each of the three mods ends differently: cstrike has a usable logo, tfc has no folder, and valve
// has a broken file. One failure is enough to make allMade false.
TEST_F(DecalKeeping, ReportSaysWhatTheBatchFileLeft) {
  const std::string dosGame = HostToDosPath(game_);
  // An earlier one-colour logo, typed as a colour logo: worth a warning; its side over 64
  // is the normal case and is not.
  WriteHostFile(game_ + "/cstrike/tempdecal.wad", BuildDecalWad(96, 128, 255, 120, 24));
  fs::create_directories(game_ + "/valve");
  WriteHostFile(game_ + "/valve/tempdecal.wad", "broken");
  DecalBoxes boxes{.cs = true, .tfc = true, .hl = true, .edition = GameEdition::Steam};

  const DecalReport report = ReportDecals(dosGame, boxes, /*keepInPlace=*/true);
  EXPECT_FALSE(report.allMade);
  // Three lines for cstrike (made, read-only, warning), then one each for tfc and valve, in the
  // order of the destinations.
  ASSERT_EQ(report.lines.size(), 5u);
  EXPECT_EQ(report.lines[0],
            "made cstrike/tempdecal.wad (96 x 128, one-colour) in " + game_ + "/cstrike");
  EXPECT_EQ(report.lines[1], "cstrike/tempdecal.wad is read-only, so that the game's options "
                             "menu does not write over it");
  EXPECT_EQ(report.lines[2].rfind("warning: cstrike/tempdecal.wad: its lump type 0x43 says "
                                  "colour logo", 0), 0u) << report.lines[2];
  EXPECT_EQ(report.lines[3], "not made tfc/tempdecal.wad: the folder " + game_ +
                                 "/tfc does not exist");
  EXPECT_NE(report.lines[4].find("valve/tempdecal.wad is not a logo the game uses"),
            std::string::npos);
  // The file was written as an ordinary one above; ReportDecals itself made it read-only.
  EXPECT_FALSE(Writable(game_ + "/cstrike/tempdecal.wad")) << "kept in place";

  // With no destination nothing can fail, so allMade is true. The single line tells this apart
  // from a build that made its files.
  const DecalReport none = ReportDecals(dosGame, DecalBoxes{}, true);
  EXPECT_TRUE(none.allMade);
  EXPECT_EQ(none.lines, std::vector<std::string>{"No WAD was kept: no destination box is ticked."});
}

// keepInPlace is passed as true but has no effect on the default edition's pldecal.wad: the report
// has no read-only line and the file keeps its write permission.
TEST_F(DecalKeeping, TheOriginalEditionsFilesStayWritable) {
  WriteHostFile(game_ + "/cstrike/pldecal.wad", BuildDecalWad(32, 32));
  const DecalReport report =
      ReportDecals(HostToDosPath(game_), DecalBoxes{.cs = true}, /*keepInPlace=*/true);
  EXPECT_TRUE(report.allMade);
  EXPECT_EQ(report.lines, std::vector<std::string>{"made cstrike/pldecal.wad (32 x 32, colour) in " +
                                                    game_ + "/cstrike"});
  EXPECT_TRUE(Writable(game_ + "/cstrike/pldecal.wad"));
}

}  // namespace
