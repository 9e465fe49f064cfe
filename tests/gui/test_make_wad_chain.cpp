// "&Make WAD" from the buttons to the WAD, for every choice of the three boxes: a user
// loads a picture, finds the game folder with the locator, checks boxes and presses
// the button; the batch file runs (vexilo-cmd and qlumpy lie beside this program) and
// the WAD lands where the lump script says, the working folder goes or is renamed.
#include <QLabel>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/main_window.h"
#include "platform/system.h"
#include "platform/ui/filectrls.h"
#include "platform/ui/image.h"
#include "tests/gui/gui_support.h"
#include "tests/support/process.h"
#include "tests/support/wad3_reader.h"

namespace {

namespace fs = std::filesystem;

const std::string kSaved = "My halflife QZD color logo";

struct ChainCase {
  const char* name;
  bool cs, tfc, save;
  std::vector<std::string> wads;  // relative to drive c:, where a WAD must be
  const char* scriptHeader;
};

const ChainCase kChain[] = {
    {"none", false, false, false, {}, ""},
    {"cs", true, false, false, {"Half Life/cstrike/pldecal.wad"},
     "$DEST    \"c:\\Half Life\\cstrike\\pldecal.wad\""},
    {"tfc", false, true, false, {"Half Life/tfc/pldecal.wad"},
     "$DEST    \"c:\\Half Life\\tfc\\pldecal.wad\""},
    {"cs_tfc", true, true, false,
     {"Half Life/cstrike/pldecal.wad", "Half Life/tfc/pldecal.wad"},
     "$DEST    \"c:\\Half Life\\cstrike\\pldecal.wad\""},
    {"save", false, false, true, {kSaved + "/pldecal.wad"}, "$DEST    \"c:\\mydecal\\pldecal.wad\""},
    {"cs_save", true, false, true, {"Half Life/cstrike/pldecal.wad", kSaved + "/pldecal.wad"},
     "$DEST    \"c:\\Half Life\\cstrike\\pldecal.wad\""},
    {"tfc_save", false, true, true, {"Half Life/tfc/pldecal.wad", kSaved + "/pldecal.wad"},
     "$DEST    \"c:\\Half Life\\tfc\\pldecal.wad\""},
    {"cs_tfc_save", true, true, true,
     {"Half Life/cstrike/pldecal.wad", "Half Life/tfc/pldecal.wad", kSaved + "/pldecal.wad"},
     "$DEST    \"c:\\Half Life\\cstrike\\pldecal.wad\""},
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class MakeWadChain : public ProgramWindows, public ::testing::WithParamInterface<ChainCase> {
 protected:
  void SetUp() override {
    ProgramWindows::SetUp();
    MakeFolder("Half Life\\cstrike");
    MakeFolder("Half Life\\tfc");
    WriteFileBytes(HostC("Half Life\\hl.exe"), {1});
    MakeFolder("pics");
    WriteBmp("pics\\logo.bmp", Bmp24(96, 128, [](int x, int y) {
               return Rgb{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(255 - y),
                          static_cast<uint8_t>((x + y) % 160)};
             }));
  }

  // Waits, a bounded time, for the batch file to delete itself at its end.
  bool BatchFileFinished() const {
    for (int i = 0; i < 400; ++i) {
      if (!fs::exists(HostC("lumpy.bat"))) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }
};

// The WAD holds the one picture of the build: its size, palette entry 255 pure blue,
// and every pixel the colour that the shown 8-bit result has there.
void ExpectWadOfThePicture(const std::string& hostPath, TBitmap& result) {
  SCOPED_TRACE(hostPath);
  const WadFile wad = ReadWad3(ReadFileBytes(hostPath));
  ASSERT_EQ(wad.count, 1);
  const WadMiptex& m = wad.entries[0].miptex;
  EXPECT_EQ(wad.entries[0].name, "{NEW");
  ASSERT_EQ(m.width, 96u);
  ASSERT_EQ(m.height, 128u);
  ASSERT_EQ(m.palette.size(), 256u);
  EXPECT_EQ(m.palette[255], (std::array<uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(m.mips[0][1 * 96 + 1], 255) << "the blue marker";
  int wrong = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 96; ++x) {
      const uint32_t c = static_cast<uint32_t>(result.Canvas().Pixel(x, y));
      const std::array<uint8_t, 3> expected{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                            static_cast<uint8_t>(c >> 16)};
      if (m.palette[m.mips[0][static_cast<size_t>(y) * 96 + x]] != expected) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels whose colour differs from the picture's";
}

TEST_P(MakeWadChain, PutsTheWadWhereTheBoxesSayAndClearsTheWorkingFolder) {
  const ChainCase& c = GetParam();
  ASSERT_TRUE(FileExists(ProgramDir() + "vexilo-cmd")) << "the build links it beside the test";
  ShowMainWindow();
  TMainform& m = *Mainform;
  LoadFile("c:\\pics", "logo.bmp");
  LocateGame("c:\\Half Life");
  m.cs->setChecked(c.cs);  // a first run has it ticked
  if (c.tfc) m.tfc->click();
  if (c.save) m.save->click();
  const RecordedBox result = MakeWad();
  ASSERT_TRUE(BatchFileFinished()) << "c:\\lumpy.bat is still there";

  for (const std::string& wad : c.wads) ExpectWadOfThePicture(HostC(wad), m.fullimage->Picture().Bitmap());
  EXPECT_FALSE(fs::exists(HostC("mydecal"))) << "the working folder is gone or renamed";
  if (c.save) {
    std::set<std::string> saved;
    for (const auto& entry : fs::directory_iterator(HostC(kSaved)))
      saved.insert(entry.path().filename().string());
    EXPECT_EQ(saved, (std::set<std::string>{"logo.bmp", "pldecal.wad"}));
  } else {
    EXPECT_FALSE(fs::exists(HostC(kSaved)));
  }
  // No WAD where none belongs.
  EXPECT_EQ(fs::exists(HostC("Half Life/cstrike/pldecal.wad")), c.cs);
  EXPECT_EQ(fs::exists(HostC("Half Life/tfc/pldecal.wad")), c.tfc);

  // The build section, then what the batch file left, in the log and in the window.
  int section = m.log.Count() - 1;
  while (section >= 0 && m.log[section] != "[Script information]") --section;
  ASSERT_GE(section, 0);
  EXPECT_EQ(m.log[section + 1], std::string("Script Header: ") + c.scriptHeader);
  EXPECT_EQ(m.log[section + 2], "HL Directory : c:\\Half Life");
  EXPECT_EQ(m.log[section + 3], "");
  EXPECT_EQ(m.log[section + 4], "[Build result]");
  std::vector<std::string> made;
  for (int k = section + 5; k < m.log.Count() && !m.log[k].empty(); ++k)
    if (m.log[k].starts_with("made ")) made.push_back(m.log[k]);
  EXPECT_EQ(made.size(), c.wads.size());
  for (const auto& line : made) EXPECT_NE(line.find(" (96 x 128, colour)"), std::string::npos) << line;
  if (c.save) {
    EXPECT_TRUE(made.back().ends_with(" in " + HostC(kSaved))) << "the saved folder's host path";
  }
  // The info panel's row counts the files; its tip holds the lines.
  const std::string summary = m.buildlabel->text().toStdString();
  if (c.wads.empty())
    EXPECT_EQ(summary, "nothing kept: no box ticked");
  else if (c.wads.size() == 1)
    EXPECT_EQ(summary, "made " + made[0].substr(5, made[0].find(" (") - 5));
  else
    EXPECT_EQ(summary, "made " + std::to_string(c.wads.size()) + " logo files");
  for (const std::string& line : made)
    EXPECT_TRUE(m.buildlabel->toolTip().contains(QString::fromStdString(line)));

  // The result box holds every line of the result: a warning box when nothing was kept,
  // else an information box naming each file made with its full folder.
  EXPECT_EQ(result.kind, c.wads.empty() ? RecordedBox::Kind::Warning
                                        : RecordedBox::Kind::Information);
  for (const std::string& line : made) EXPECT_NE(result.text.find(line), std::string::npos);
  EXPECT_EQ(made.empty(), result.text == "No WAD was kept: no destination box is ticked.");
  if (c.cs) {
    EXPECT_NE(result.text.find("made cstrike/pldecal.wad (96 x 128, colour) in " +
                               HostC("Half Life/cstrike")),
              std::string::npos)
        << result.text;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryChoice, MakeWadChain, ::testing::ValuesIn(kChain),
                         [](const auto& row) { return std::string(row.param.name); });

// Another game of the install, Day of Defeat, through the window and through vexilo-make:
// the same logo file, byte for byte, kept read-only.
TEST_F(MakeWadChain, WindowAndTerminalWriteTheSameLogoIntoAnotherGame) {
  MakeFolder("Steam Half Life\\dod");
  WriteFileBytes(HostC("Steam Half Life\\hl_linux"), {1});
  WriteFileBytes(HostC("Steam Half Life\\dod\\liblist.gam"),
                 {'g', 'a', 'm', 'e', ' ', '"', 'D', 'o', 'D', '"'});
  const std::string wad = HostC("Steam Half Life\\dod\\tempdecal.wad");
  ShowMainWindow();
  TMainform& m = *Mainform;
  LoadFile("c:\\pics", "logo.bmp");
  LocateGame("c:\\Steam Half Life");
  m.cs->setChecked(false);
  ASSERT_EQ(m.othergames->count(), 1);
  m.othergames->item(0)->setCheckState(Qt::Checked);
  const RecordedBox result = MakeWad();
  EXPECT_EQ(result.kind, RecordedBox::Kind::Information) << result.text;
  ASSERT_TRUE(BatchFileFinished());
  const std::string window = ReadFileBytes(wad);
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(fs::status(wad).permissions() & fs::perms::owner_write, fs::perms::none);
  fs::remove(wad);

  const std::string tool = fs::path(ProgramFileHostPath()).parent_path() / "vexilo-make";
  fs::copy_file(std::string(VEXILO_BIN_DIR) + "/vexilo-make", tool,
                fs::copy_options::overwrite_existing);
  const ProcessResult r = RunProcess(
      tool, {"build", HostC("pics\\logo.bmp"), "--game", HostC("Steam Half Life"), "--mod", "dod"},
      {"VEXILO_DRIVE_C=" + driveC_, "HOME=" + driveC_ + "/home", "XDG_DATA_HOME=" + driveC_ + "/data"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.out.find("made dod/tempdecal.wad (96 x 128, colour)"), std::string::npos) << r.out;
  EXPECT_TRUE(ReadFileBytes(wad) == window) << "the logo files differ";
}

// The Steam edition: the result box names the file made with its folder, the backup of
// the player's own logo and where it went, and that the file is kept from the game's
// options menu; every line of the result is there.
TEST_F(MakeWadChain, TheResultBoxNamesTheFileTheBackupAndTheProtection) {
  WriteFileBytes(HostC("Half Life\\hl_linux"), {1});
  WriteFileBytes(HostC("Half Life\\cstrike\\tempdecal.wad"), {'o', 'w', 'n'});
  ShowMainWindow();
  TMainform& m = *Mainform;
  LoadFile("c:\\pics", "logo.bmp");
  LocateGame("c:\\Half Life");
  m.cs->setChecked(true);
  const RecordedBox result = MakeWad();
  ASSERT_TRUE(BatchFileFinished());

  EXPECT_EQ(result.kind, RecordedBox::Kind::Information);
  const std::string backups = driveC_ + "/data/vexilo/backups";
  ASSERT_TRUE(fs::is_directory(backups));
  const std::string backup = fs::directory_iterator(backups)->path().string();
  const std::string folder = HostC("Half Life/cstrike");
  EXPECT_EQ(result.text,
            "Your old cstrike/tempdecal.wad is kept as " + backup + "\n"
            "made cstrike/tempdecal.wad (96 x 128, colour) in " + folder + "\n"
            "cstrike/tempdecal.wad is read-only, so that the game's options menu does not "
            "write over it");
  EXPECT_EQ(ReadFileBytes(backup), "own");
}

}  // namespace
