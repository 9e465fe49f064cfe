// The whole decal build after the picture: the script and batch file written by the
// decal library, run by vexilo-cmd, which runs qlumpy. Checks what is left on the
// scratch drive c: and in a fake game folder, for every choice of the boxes.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "decal/decal_build.h"
#include "platform/dospath.h"
#include "platform/system.h"
#include "tests/support/scratch_drive.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/wad3_reader.h"

namespace {

const std::string kSaved = "My halflife QZD color logo/";

class DecalChain : public testing::Test {
 protected:
  void SetUp() override {
    FillScriptTemplate(script_);
    // A game folder with a space in its name, outside drive c: (so on drive z:).
    game_ = drive_.Base() + "/Half Life";
    WriteHostFile(game_ + "/hl.exe", "game");
    std::filesystem::create_directories(game_ + "/cstrike");
    std::filesystem::create_directories(game_ + "/tfc");
    gameDir_ = HostToDosPath(game_);

    TestPicture picture = MakeTestPicture(32, 16, 5);
    picture.palette[200] = {0, 0, 255};
    picture.pixels[1 * 32 + 1] = 200;  // the build's blue marker pixel
    bitmap_ = MakeBmp8(picture);
    WriteHostFile(drive_.OnC("mydecal/{new.bmp"), bitmap_);
  }

  // The three steps, with the batch file run to its end by the tools in the build.
  void Build(const DecalBoxes& boxes) {
    BeginDecalBatch(lists_, boxes);
    WriteLumpScript(lists_, gameDir_, boxes);
    const std::string programDir = IncludeTrailingBackslash(HostToDosPath(VEXILO_BIN_DIR));
    EXPECT_EQ(WriteAndStartBatch(lists_, programDir, gameDir_, boxes, BatchStart::HiddenAndWait), 0)
        << "every batch line succeeded";
  }

  std::set<std::string> DriveC() const { return ListTree(drive_.DriveC()); }
  std::set<std::string> Game() const { return ListTree(game_); }

  // Every WAD left behind holds the one masked lump of the picture.
  void ExpectWad(const std::string& hostPath) const {
    SCOPED_TRACE(hostPath);
    const WadFile wad = ReadWad3(ReadHostFile(hostPath));
    ASSERT_EQ(wad.count, 1);
    const WadMiptex& m = wad.entries[0].miptex;
    EXPECT_EQ(wad.entries[0].name, "{NEW");
    EXPECT_EQ(m.width, 32u);
    EXPECT_EQ(m.height, 16u);
    EXPECT_EQ(m.mips[0][1 * 32 + 1], 255) << "the marker pixel is see-through";
    EXPECT_EQ(m.palette[255], (TestRgb{0, 0, 255}));
  }

  ScratchDrive drive_;
  std::string game_, gameDir_, bitmap_;
  TStringList script_, batch_, memo1_;
  DecalLists lists_{script_, batch_, memo1_};
};

struct ChainCase {
  const char* name;
  DecalBoxes boxes;
  std::set<std::string> driveC;  // what stays on drive c:
  std::set<std::string> mods;    // WADs in the game folder
};

const std::set<std::string> kSavedFolder = {kSaved, kSaved + "logo.bmp", kSaved + "pldecal.wad"};

const ChainCase kChain[] = {
    {"none", {false, false, false}, {}, {}},
    {"cs", {true, false, false}, {}, {"cstrike/pldecal.wad"}},
    {"tfc", {false, true, false}, {}, {"tfc/pldecal.wad"}},
    {"cs_tfc", {true, true, false}, {}, {"cstrike/pldecal.wad", "tfc/pldecal.wad"}},
    {"save", {false, false, true}, kSavedFolder, {}},
    {"cs_save", {true, false, true}, kSavedFolder, {"cstrike/pldecal.wad"}},
    {"tfc_save", {false, true, true}, kSavedFolder, {"tfc/pldecal.wad"}},
    {"cs_tfc_save", {true, true, true}, kSavedFolder, {"cstrike/pldecal.wad", "tfc/pldecal.wad"}},
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class EveryChoice : public DecalChain, public testing::WithParamInterface<ChainCase> {};

TEST_P(EveryChoice, LeavesExactlyTheFilesOfItsRow) {
  const ChainCase& c = GetParam();
  Build(c.boxes);
  EXPECT_EQ(DriveC(), c.driveC);
  std::set<std::string> game = {"hl.exe", "cstrike/", "tfc/"};
  game.insert(c.mods.begin(), c.mods.end());
  EXPECT_EQ(Game(), game);
  for (const auto& wad : c.mods) ExpectWad(game_ + "/" + wad);
  if (c.boxes.save) {
    ExpectWad(drive_.OnC(kSaved + "pldecal.wad"));
    EXPECT_EQ(ReadHostFile(drive_.OnC(kSaved + "logo.bmp")), bitmap_);
  }
  if (c.mods.size() == 2) {
    EXPECT_EQ(ReadHostFile(game_ + "/cstrike/pldecal.wad"), ReadHostFile(game_ + "/tfc/pldecal.wad"));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryChoice, testing::ValuesIn(kChain),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(DecalChain, SavingReplacesAnEarlierSavedLogoFolder) {
  WriteHostFile(drive_.OnC(kSaved + "old logo.bmp"), "old");
  Build({.save = true});
  EXPECT_EQ(DriveC(), kSavedFolder);
}

TEST_F(DecalChain, WithoutSaveAnEarlierSavedLogoFolderIsLeftAlone) {
  WriteHostFile(drive_.OnC(kSaved + "old logo.bmp"), "old");
  Build({.cs = true});
  EXPECT_EQ(DriveC(), (std::set<std::string>{kSaved, kSaved + "old logo.bmp"}));
}

// The start the program uses: WinExec of the batch file, detached. This test program's
// folder holds links to vexilo-cmd and qlumpy, as the program's folder holds them.
TEST_F(DecalChain, TheHiddenStartRunsTheBatchFileToItsEnd) {
  ASSERT_TRUE(FileExists(ProgramDir() + "vexilo-cmd")) << "the build links it beside the test";
  const DecalBoxes boxes{.cs = true, .save = true};
  BeginDecalBatch(lists_, boxes);
  WriteLumpScript(lists_, gameDir_, boxes);
  EXPECT_EQ(WriteAndStartBatch(lists_, ProgramDir(), gameDir_, boxes), 0);
  EXPECT_EQ(batch_.Count(), 0);

  // Nothing waits for the batch file; its last line deletes it.
  for (int i = 0; i < 600 && std::filesystem::exists(drive_.OnC("lumpy.bat")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(DriveC(), kSavedFolder);
  EXPECT_EQ(Game(), (std::set<std::string>{"hl.exe", "cstrike/", "tfc/", "cstrike/pldecal.wad"}));
}

}  // namespace
