// The window and vexilo-make run one and the same code: the same picture, size, filter,
// colours, boxes and game folder give the same "{new.bmp", lump script and batch file
// (all the WAD is made of) and the same picture for the game's menu, byte for byte, whichever of the two made them, however often the window built before
// and whatever it was set to then.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/main_window.h"
#include "platform/system.h"
#include "platform/ui/filectrls.h"
#include "tests/gui/gui_support.h"
#include "tests/support/bitmap_helpers.h"
#include "tests/support/process.h"

namespace fs = std::filesystem;

namespace {

// A picture with many colours and a smooth part, so that the filter and the colour
// reduction both have work to do.
Rgb Scene(int x, int y) {
  return {static_cast<uint8_t>(x * 255 / 199), static_cast<uint8_t>((x * y) % 251),
          static_cast<uint8_t>(y * 255 / 149)};
}

struct BuildFiles {
  std::string picture, script, batch;
  std::string menuLogo;  // empty where the build wrote none
};

constexpr const char* kMenuLogo = "Half Life\\cstrike\\logos\\vexilo.bmp";

class OneCode : public ProgramWindows {
 protected:
  // The terminal tool, copied beside this test so that its program folder (named in the
  // batch file) is the window's, where no interpreter starts the batch file.
  // Copied under a name of this process's, then renamed into place: another test
  // may be running the copy it made, which a copy over it would find busy.
  static std::string TerminalTool() {
    const std::string tool = fs::path(ProgramFileHostPath()).parent_path() / "vexilo-make";
    const std::string copy = tool + "." + std::to_string(::getpid());
    fs::copy_file(std::string(VEXILO_BIN_DIR) + "/vexilo-make", copy,
                  fs::copy_options::overwrite_existing);
    fs::rename(copy, tool);
    return tool;
  }
  BuildFiles TakeFiles() {
    BuildFiles files{ReadFileBytes(HostC("mydecal\\{new.bmp")),
                     ReadFileBytes(HostC("mydecal\\pldecal.ls")), ReadFileBytes(HostC("lumpy.bat")),
                     fs::exists(HostC(kMenuLogo)) ? ReadFileBytes(HostC(kMenuLogo)) : ""};
    fs::remove_all(HostC("mydecal"));
    fs::remove(HostC(kMenuLogo));
    fs::remove(HostC("lumpy.bat"));
    return files;
  }
};

TEST_F(OneCode, EveryWindowBuildWritesWhatAFreshTerminalBuildWrites) {
  MakeFolder("Half Life\\cstrike");
  WriteFileBytes(HostC("Half Life\\hl.exe"), {1});
  MakeFolder("pics");
  WriteBmp("pics\\scene.bmp", Bmp24(200, 150, Scene));

  const std::string tool = TerminalTool();
  const auto terminalBuild = [&](std::vector<std::string> options) {
    std::vector<std::string> args{"build", HostC("pics\\scene.bmp"), "--game",
                                  HostC("Half Life"), "--cs", "--save"};
    args.insert(args.end(), options.begin(), options.end());
    const ProcessResult r = RunProcess(tool, args,
                                       {"VEXILO_DRIVE_C=" + driveC_, "HOME=" + driveC_ + "/home",
                                        "XDG_DATA_HOME=" + driveC_ + "/data"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    return TakeFiles();
  };
  const auto expectSame = [](const BuildFiles& window, const BuildFiles& terminal) {
    ASSERT_FALSE(window.picture.empty());
    EXPECT_TRUE(window.picture == terminal.picture) << "{new.bmp differs";
    EXPECT_EQ(window.script, terminal.script);
    EXPECT_EQ(window.batch, terminal.batch);
    EXPECT_TRUE(window.menuLogo == terminal.menuLogo) << "the menu pictures differ";
  };

  // The window: load, resize to 96 x 128 with Mitchell, locate, tick two boxes. This
  // program's folder holds no batch interpreter, so the files stay for the check.
  ShowMainWindow();
  TMainform& m = *Mainform;
  LoadFile("c:\\pics", "scene.bmp");
  m.width->setText("96");
  m.height->setText("128");
  m.r7->click();
  m.resizebutton->click();
  LocateGame("c:\\Half Life");
  m.cs->setChecked(true);
  m.save->click();

  // Build after build, with the Colours menu changed between them: each one is made
  // from the picture, never from the build before it.
  const std::vector<std::string> resized{"--size", "96x128", "--filter", "mitchell"};
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), resized.begin(), resized.end());
    return more;
  };
  const struct {
    const char* name;
    QAction* item;  // checked before the build; nullptr: as it is
    std::vector<std::string> options;
  } builds[] = {
      {"first build", nullptr, with({})},
      {"the same again", nullptr, with({})},
      {"one colour", m.TintItems[0], with({"--kind", "mono", "--tint", "ff7818"})},
      {"one colour in the menu too", m.MenuLogo1,
       with({"--kind", "mono", "--tint", "ff7818", "--menu-logo"})},
      {"another tint, in the menu", m.TintItems[4],
       with({"--kind", "mono", "--tint", "00a700", "--menu-logo"})},
      {"back to colours", m.ReducedColours1, with({})},
      {"classic colours", m.ClassicColours1, with({"--colours", "classic"})},
      {"best palette", m.BestPalette1, with({"--colours", "best"})},
      {"best palette again", nullptr, with({"--colours", "best"})},
  };
  for (const auto& build : builds) {
    SCOPED_TRACE(build.name);
    if (build.item != nullptr) build.item->trigger();
    MakeWad();
    const BuildFiles window = TakeFiles();
    const bool menu = std::find(build.options.begin(), build.options.end(), "--menu-logo") !=
                      build.options.end();
    EXPECT_EQ(window.menuLogo.empty(), !menu) << "a menu picture only when asked for";
    expectSame(window, terminalBuild(build.options));
  }

  // A size entered without "&Resize": the build resizes to it with the chosen filter
  // first, as the terminal does with --size.
  m.ReducedColours1->trigger();
  LoadFile("c:\\pics", "scene.bmp");
  m.r6->click();
  m.width->setText("64");
  m.height->setText("48");
  MakeWad();
  EXPECT_EQ(m.Label9->text(), "Lanczos3filter") << "resized as Resize does";
  const BuildFiles window = TakeFiles();
  expectSame(window, terminalBuild({"--size", "64x48", "--filter", "lanczos3"}));
}

// A JPEG that a size lets be read at a reduced scale: vexilo-make reads it so for the
// resize, and the window's resize samples the file read the same way, so both build the
// same logo (here 203 x 149 read at a quarter for 16 x 16).
TEST_F(OneCode, AJpegIsResizedFromTheScaleTheTerminalReadsItAt) {
  MakeFolder("Half Life\\cstrike");
  WriteFileBytes(HostC("Half Life\\hl.exe"), {1});
  MakeFolder("pics");
  fs::copy_file(TestData("pictures/jpeg/scaling.jpg"), HostC("pics/scaling.jpg"));
  const std::string tool = TerminalTool();

  ShowMainWindow();
  TMainform& m = *Mainform;
  LoadFile("c:\\pics", "scaling.jpg");
  LocateGame("c:\\Half Life");
  m.cs->click();
  m.width->setText("16");
  m.height->setText("16");
  MakeWad();
  const BuildFiles window = TakeFiles();

  const ProcessResult r = RunProcess(
      tool, {"build", HostC("pics/scaling.jpg"), "--game", HostC("Half Life"), "--size", "16x16",
             "--cs"},
      {"VEXILO_DRIVE_C=" + driveC_, "HOME=" + driveC_ + "/home",
       "XDG_DATA_HOME=" + driveC_ + "/data"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const BuildFiles terminal = TakeFiles();
  ASSERT_FALSE(window.picture.empty());
  EXPECT_TRUE(window.picture == terminal.picture) << "{new.bmp differs";
  EXPECT_EQ(m.width->text(), "16");
}

// An SVG is drawn straight at the build's size: padded (its shape kept) when no fit was
// chosen, stretched when asked. The window's Resize and vexilo-make --size draw it alike
// and build the same logo.
TEST_F(OneCode, AnSvgIsDrawnAtTheBuildSizeByBoth) {
  MakeFolder("Half Life\\cstrike");
  WriteFileBytes(HostC("Half Life\\hl.exe"), {1});
  MakeFolder("pics");
  fs::copy_file(TestData("pictures/svg/logo.svg"), HostC("pics/logo.svg"));
  const std::string tool = TerminalTool();

  ShowMainWindow();
  TMainform& m = *Mainform;
  LocateGame("c:\\Half Life");
  m.cs->click();
  const struct {
    const char* name;
    QAction* item;  // triggered before the load; nullptr: no fit chosen
    PictureFit fit;
    std::vector<std::string> options;
  } cases[] = {
      {"no fit chosen", nullptr, PictureFit::Pad, {}},
      {"stretched", m.FitStretch1, PictureFit::Stretch, {"--fit", "stretch"}},
  };
  std::vector<std::string> logos;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.item != nullptr) c.item->trigger();
    LoadFile("c:\\pics", "logo.svg");
    EXPECT_EQ(m.width->text(), "24") << "loaded at its natural size";
    EXPECT_EQ(m.GetFit(), c.fit);
    m.width->setText("128");
    m.height->setText("96");
    m.resizebutton->click();
    MakeWad();
    const BuildFiles window = TakeFiles();

    std::vector<std::string> args{"build", HostC("pics/logo.svg"), "--game", HostC("Half Life"),
                                  "--size", "128x96", "--cs"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProcessResult r = RunProcess(tool, args,
                                       {"VEXILO_DRIVE_C=" + driveC_, "HOME=" + driveC_ + "/home",
                                        "XDG_DATA_HOME=" + driveC_ + "/data"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const BuildFiles terminal = TakeFiles();
    ASSERT_FALSE(window.picture.empty());
    EXPECT_TRUE(window.picture == terminal.picture) << "{new.bmp differs";
    logos.push_back(window.picture);
  }
  EXPECT_NE(logos[0], logos[1]) << "padded and stretched alike";
}

}  // namespace
