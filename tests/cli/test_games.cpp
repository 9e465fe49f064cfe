// vexilo-make for every game of the engine: a Steam home whose first library holds
// Half-Life with its games and whose second holds Sven Co-op; `games` lists them,
// `build --mod` writes into any of them as into cstrike, `doctor` checks the setup.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "decal/setup_findings.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/decal_wad_builder.h"
#include "tests/support/process.h"
#include "tests/support/scratch_drive.h"

namespace fs = std::filesystem;

namespace {

// Runs the built vexilo-make as a child process against a made-up home directory, then compares
// its exit status, its output and the files it leaves behind. SetUp lays out two installs before
// each test, and Run points HOME, XDG_DATA_HOME and VEXILO_DRIVE_C into the scratch drive, so that
// searches and backups stay there. Build goes through Run and adds the picture. A test that needs
// an older logo or a settings file writes it before the run, and afterwards reads the result with
// ReadHostFile, Writable and Backups. Each test gets its own fixture object, so none sees
// another's files.
const std::string kTool = std::string(VEXILO_BIN_DIR) + "/vexilo-make";

class SteamGames : public testing::Test {
 protected:
  void SetUp() override {
    home_ = drive_.Base() + "/home";
    const std::string root = home_ + "/.local/share/Steam";
    halfLife_ = root + "/steamapps/common/Half-Life";
    sven_ = drive_.Base() + "/disk2/SteamLibrary/steamapps/common/Sven Co-op";
    // A library's path ends above steamapps/common, so sven_ has to stay below the path of entry
    // "1". This file is the only link from the home to the second library.
    WriteHostFile(root + "/steamapps/libraryfolders.vdf",
                  "\"libraryfolders\"\n{\n \"0\" { \"path\" \"" + root + "\" }\n \"1\" { \"path\" \"" +
                      drive_.Base() + "/disk2/SteamLibrary\" }\n}\n");
    // An empty file will do: the tests expect the install to be recognised though its program has
    // no content.
    WriteHostFile(halfLife_ + "/hl_linux", "");
    // Each entry brings its own case: a line ending in CR LF, several spaces before the title, a
    // single-player type that keeps bshift out of the lists, a language folder that is reported
    // only as hiding cstrike, and a file with no title, for which the folder name is shown.
    const std::pair<const char*, const char*> games[] = {
        {"valve", "game \"Half-Life\"\n"},
        {"cstrike", "game \"Counter-Strike\"\r\n"},
        {"dod", "game   \"Day of Defeat\"\ntype \"multiplayer_only\"\n"},
        {"bshift", "game \"Blue Shift\"\ntype \"singleplayer_only\"\n"},
        {"cstrike_german", "game \"Counter-Strike\"\n"},
        {"thirdmod", "// no title\n"},
    };
    for (const auto& [folder, text] : games) WriteHostFile(halfLife_ + "/" + folder + "/liblist.gam", text);
    // A folder without liblist.gam, which must not be taken for a game.
    fs::create_directories(halfLife_ + "/maps");
    WriteHostFile(sven_ + "/svencoop_linux", "");
    WriteHostFile(sven_ + "/svencoop/liblist.gam", "game \"Sven Co-op\"\n");
    // The largest x is 95 and the largest y is 127, so red ends at 190 and green at 127, and the
    // modulo holds blue below 200: no channel overflows its byte.
    WriteHostFile(drive_.Base() + "/in.bmp", ToString(Bmp24(96, 128, [](int x, int y) {
                    return Rgb{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y),
                               static_cast<uint8_t>((x + y) % 200)};
                  })));
  }
  static std::string ToString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
  }
  ProcessResult Run(const std::vector<std::string>& args) const {
    return RunProcess(kTool, args,
                      {"VEXILO_DRIVE_C=" + drive_.DriveC(), "HOME=" + home_,
                       "XDG_DATA_HOME=" + drive_.Base() + "/data"});
  }
  // The arguments are taken by value because two are put in front: {"--mod", "dod"} is run as
  // build, the picture's path, --mod dod.
  ProcessResult Build(std::vector<std::string> args) const {
    args.insert(args.begin(), {"build", drive_.Base() + "/in.bmp"});
    return Run(args);
  }
  // Looks at the mode bits instead of asking access(), which would tell root that a 0444 file can
  // be written. A missing file counts as not writable too, so the tests also run check on the same
  // path.
  static bool Writable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0;
  }
  // With the error code a missing folder gives an empty list instead of an exception, which is the
  // state before the first backup. The order of the names is unspecified, so a test indexes the
  // list only after asserting that it holds one.
  std::vector<std::string> Backups() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(drive_.Base() + "/data/vexilo/backups", ignored))
      names.push_back(e.path().filename().string());
    return names;
  }

  ScratchDrive drive_;
  std::string home_, halfLife_, sven_;
};

// Each game is given a different logo state, so one comparison of the whole text covers them all,
// along with the order and the padding: the folder column is as wide as "thirdmod" and the title
// column as wide as "Counter-Strike".
TEST_F(SteamGames, GamesListsEachInstallWithItsGamesTitlesAndLogos) {
  WriteHostFile(halfLife_ + "/cstrike/tempdecal.wad", BuildDecalWad(96, 128));
  ::chmod((halfLife_ + "/cstrike/tempdecal.wad").c_str(), 0444);
  WriteHostFile(halfLife_ + "/dod/tempdecal.wad", "broken");
  // Its size differs from that of cstrike's file, so the 96 x 128 in the listing can only come
  // from cstrike/tempdecal.wad.
  WriteHostFile(halfLife_ + "/cstrike_german/tempdecal.wad", BuildDecalWad(16, 16));
  WriteHostFile(halfLife_ + "/valve/logos/remapped.bmp", "bmp");
  const ProcessResult r = Run({"games"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out,
            "Half-Life in " + halfLife_ + " (Steam edition, tempdecal.wad)\n"
            "  cstrike   Counter-Strike  ok colour 96 x 128, read-only; hidden by cstrike_german\n"
            "  dod       Day of Defeat   broken: it does not start with \"WAD3\", writable\n"
            "  thirdmod  thirdmod        none\n"
            "  valve     Half-Life       none; replaced by Xash from logos/remapped.bmp\n"
            "Sven Co-op in " + sven_ + " (Steam edition, tempdecal.wad)\n"
            "  svencoop  Sven Co-op  none\n");
  // Naming an install limits the listing to it, and the edition decides which file name counts as
  // the logo.
  const ProcessResult one = Run({"games", "--game", sven_, "--edition", "original"});
  EXPECT_EQ(one.out, "Sven Co-op in " + sven_ + " (original edition, pldecal.wad)\n"
                     "  svencoop  Sven Co-op  none\n");
}

TEST_F(SteamGames, BuildsIntoDayOfDefeatAsIntoCounterStrike) {
  const std::string dod = halfLife_ + "/dod/tempdecal.wad";
  // The old file is no WAD at all and must still be kept. cstrike starts without a logo, so a
  // build that writes both games leaves exactly one backup.
  WriteHostFile(dod, "the player's own logo of Day of Defeat");
  const ProcessResult r = Build({"--game", "auto", "--cs", "--mod", "dod"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.out.find("made cstrike/tempdecal.wad (96 x 128, colour) in "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("made dod/tempdecal.wad (96 x 128, colour) in "), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Your old dod/tempdecal.wad is kept as"), std::string::npos) << r.err;
  ASSERT_EQ(Backups().size(), 1u);
  EXPECT_TRUE(Backups()[0].starts_with("dod-tempdecal-")) << Backups()[0];
  for (const std::string& wad : {halfLife_ + "/cstrike/tempdecal.wad", dod}) {
    EXPECT_FALSE(Writable(wad)) << wad;
    const ProcessResult check = Run({"check", wad});
    EXPECT_EQ(check.exitStatus, 0) << check.out;
  }
  EXPECT_EQ(ReadHostFile(dod), ReadHostFile(halfLife_ + "/cstrike/tempdecal.wad"));
  // Again: the read-only file is replaced and nothing is backed up twice.
  ASSERT_EQ(Build({"--game", halfLife_, "--mod", "DOD"}).exitStatus, 0);
  EXPECT_EQ(Backups().size(), 1u);
}

TEST_F(SteamGames, SvenCoopIsFoundInTheSecondLibraryAndRemindsOfItsOption) {
  const std::string wad = sven_ + "/svencoop/tempdecal.wad";
  WriteHostFile(wad, "the player's own spray");
  // Only the second library has a svencoop folder, so auto has to pass over the Half-Life install
  // that comes first.
  const ProcessResult r = Build({"--game", "auto", "--mod", "svencoop"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  ASSERT_EQ(Backups().size(), 1u);
  EXPECT_TRUE(Backups()[0].starts_with("svencoop-tempdecal-")) << Backups()[0];
  EXPECT_NE(r.out.find("made svencoop/tempdecal.wad (96 x 128, colour)"), std::string::npos) << r.out;
  // The wording comes from FindingText, so only the prefix with the game's folder is fixed here.
  EXPECT_NE(r.out.find("note: svencoop: " + FindingText(SetupFinding::SvenSprays, {})),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(Writable(wad));
  EXPECT_EQ(Run({"check", wad}).exitStatus, 0);
  // No install holds both: auto takes the first, which has no svencoop folder.
  const ProcessResult both = Build({"--game", "auto", "--cs", "--mod", "svencoop"});
  EXPECT_EQ(both.exitStatus, 2);
  EXPECT_NE(both.err.find("holds no folder svencoop; its games are: cstrike dod thirdmod valve"),
            std::string::npos)
      << both.err;
}

TEST_F(SteamGames, ModsAllWritesEveryListedGame) {
  const ProcessResult r = Build({"--game", halfLife_, "--mods", "all"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  for (const char* game : {"cstrike", "dod", "thirdmod", "valve"})
    EXPECT_TRUE(fs::exists(halfLife_ + "/" + game + "/tempdecal.wad")) << game;
  // Three reasons to be left out: a single-player type, a language folder and no liblist.gam.
  for (const char* notAGame : {"bshift", "cstrike_german", "maps"})
    EXPECT_FALSE(fs::exists(halfLife_ + "/" + notAGame + "/tempdecal.wad")) << notAGame;
  EXPECT_EQ(Build({"--game", halfLife_, "--mods", "some"}).exitStatus, 2);
}

TEST_F(SteamGames, FolderNamesTheBatchFileCannotTakeAreListedButRefused) {
  const std::string odd = "odd\"mod";
  WriteHostFile(halfLife_ + "/" + odd + "/liblist.gam", "game \"Odd\"\n");
  WriteHostFile(halfLife_ + "/line\nbreak/liblist.gam", "game \"Line\"\n");
  const std::string listed = Run({"games", "--game", halfLife_}).out;
  // Columns are padded to the longest name, here the 10 characters of line?break: the 7 of odd"mod
  // are followed by 3 spaces of padding and 2 between columns.
  EXPECT_NE(listed.find("  odd\"mod     Odd  "), std::string::npos) << listed;
  EXPECT_NE(listed.find("  line?break  Line  "), std::string::npos) << "shown, not obeyed";
  // "../Sven Co-op" is refused for its form and "nothere" because it doesn't exist. The listing
  // shows a line break as "?", but the error message repeats the name with the real one.
  const struct {
    std::string mod;
    std::string message;
  } cases[] = {
      {odd, "The folder name cannot be written into the batch file, since it holds a double "
            "quote or a line break: odd\"mod"},
      {"../Sven Co-op", "is not the name of a game folder inside the game's install"},
      {"nothere", "holds no folder nothere"},
      {"line\nbreak", "since it holds a double quote or a line break: line\nbreak"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = Build({"--game", halfLife_, "--mod", c.mod});
    EXPECT_EQ(r.exitStatus, 2) << c.mod;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // One name that can't be written fails the whole request; it is not skipped while the other
  // games are built.
  const ProcessResult all = Build({"--game", halfLife_, "--mods", "all"});
  EXPECT_EQ(all.exitStatus, 2) << "every game includes the odd one";
  EXPECT_NE(all.err.find("The folder name cannot be written into the batch file"), std::string::npos)
      << all.err;
  EXPECT_FALSE(fs::exists(drive_.OnC("lumpy.bat"))) << "refused before anything is written";
}

// The steps build on one another: no logo, a logo with uploads on, then a second settings file
// that turns them off. Status 0 means nothing stops the logo, 1 that something does, and 2 that
// the check could not be made as asked.
TEST_F(SteamGames, DoctorExitsWithOneWhenSomethingStopsOthersFromSeeingTheLogo) {
  const ProcessResult none = Run({"doctor"});
  EXPECT_EQ(none.exitStatus, 1) << "no game has a logo";
  EXPECT_NE(none.err.find("No game has a logo file yet"), std::string::npos) << none.err;

  ASSERT_EQ(Build({"--game", "auto", "--cs"}).exitStatus, 0);
  WriteHostFile(halfLife_ + "/cstrike/config.cfg", "cl_allowupload \"1\"\n");
  const ProcessResult good = Run({"doctor"});
  EXPECT_EQ(good.exitStatus, 0) << good.out << good.err;
  EXPECT_NE(good.out.find("  cstrike (Counter-Strike): ok colour 96 x 128, read-only\n"),
            std::string::npos)
      << good.out;
  // A game without a logo is no reason to fail while it isn't named; the same dod gives status 1
  // below, where --mod names it.
  EXPECT_NE(good.out.find("  dod (Day of Defeat): none\n"), std::string::npos) << good.out;
  EXPECT_NE(good.out.find("note: " + FindingText(SetupFinding::ServerDecides, {})),
            std::string::npos);

  // config.cfg still says 1, so the expected stop shows that the value in userconfig.cfg wins. The
  // value is unquoted here and quoted there, and both forms must be read.
  WriteHostFile(halfLife_ + "/cstrike/userconfig.cfg", "cl_allowupload 0\n");
  const ProcessResult off = Run({"doctor", "--game", halfLife_});
  EXPECT_EQ(off.exitStatus, 1);
  EXPECT_NE(off.out.find("    stop: Your settings don't upload your logo: change `cl_allowupload "
                         "0` in userconfig.cfg to `cl_allowupload 1`, then restart the game.\n"),
            std::string::npos)
      << off.out;

  const ProcessResult dod = Run({"doctor", "--mod", "dod"});
  EXPECT_EQ(dod.exitStatus, 1) << "a game named is checked even without a logo";
  EXPECT_NE(dod.out.find("stop: " + FindingText(SetupFinding::NoLogo, {.logo = "dod/tempdecal.wad"})),
            std::string::npos)
      << dod.out;
  EXPECT_EQ(dod.out.find("cstrike"), std::string::npos) << "only the game named";

  EXPECT_EQ(Run({"doctor", "--mod", "nothere"}).exitStatus, 2);
  // This has to come last. It removes the Half-Life install and also the library list, so Sven
  // Co-op can't be found either, though its files are still on the other disk.
  fs::remove_all(home_);
  EXPECT_EQ(Run({"doctor"}).exitStatus, 2) << "no Steam install";
}

}  // namespace
