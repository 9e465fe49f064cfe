// The window and vexilo-make run one and the same code: the same picture, size, filter,
// boxes and game folder give the same "{new.bmp", lump script and batch file, byte for
// byte, whichever of the two made them.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "app/unit1_mainform.h"
#include "app/unit4_locateform.h"
#include "platform/system.h"
#include "platform/ui/filectrls.h"
#include "tests/gui/gui_support.h"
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
};

class OneCode : public ProgramWindows {
 protected:
  BuildFiles TakeFiles() {
    BuildFiles files{ReadFileBytes(HostC("mydecal\\{new.bmp")),
                     ReadFileBytes(HostC("mydecal\\pldecal.ls")), ReadFileBytes(HostC("lumpy.bat"))};
    fs::remove_all(HostC("mydecal"));
    fs::remove(HostC("lumpy.bat"));
    return files;
  }
};

TEST_F(OneCode, WindowAndTerminalWriteTheSameFiles) {
  MakeFolder("Half Life\\cstrike");
  WriteFileBytes(HostC("Half Life\\hl.exe"), {1});
  MakeFolder("pics");
  WriteBmp("pics\\scene.bmp", Bmp24(200, 150, Scene));

  // The window: load, resize to 96 x 128 with Mitchell, locate, tick two boxes, build.
  // This program's folder holds no batch interpreter, so the files stay for the check.
  ShowMainWindow();
  TMainform& m = *Mainform;
  LoadFile("c:\\pics", "scene.bmp");
  m.width->setText("96");
  m.height->setText("128");
  m.r7->click();
  m.resizebutton->click();
  m.locatebutton->click();
  ASSERT_TRUE(Locateform->DirectoryListBox1->SetDirectory("c:\\Half Life"));
  Locateform->Button1->click();
  m.cs->setChecked(true);
  m.save->click();
  m.makewadbutton->click();
  ASSERT_TRUE(dialogs_.boxes.empty()) << dialogs_.boxes[0].text;
  const BuildFiles window = TakeFiles();
  ASSERT_FALSE(window.picture.empty());

  // The terminal tool, copied beside this test so that its program folder (named in the
  // batch file) is the window's, where no interpreter starts the batch file.
  const std::string tool = fs::path(ProgramFileHostPath()).parent_path() / "vexilo-make";
  fs::copy_file(std::string(VEXILO_BIN_DIR) + "/vexilo-make", tool,
                fs::copy_options::overwrite_existing);
  const ProcessResult r = RunProcess(
      tool,
      {"build", HostC("pics\\scene.bmp"), "--game", HostC("Half Life"), "--size", "96x128",
       "--filter", "mitchell", "--cs", "--save"},
      {"VEXILO_DRIVE_C=" + driveC_, "HOME=" + driveC_ + "/home",
       "XDG_DATA_HOME=" + driveC_ + "/data"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const BuildFiles terminal = TakeFiles();

  EXPECT_TRUE(window.picture == terminal.picture) << "{new.bmp differs";
  EXPECT_EQ(window.script, terminal.script);
  EXPECT_EQ(window.batch, terminal.batch);
}

}  // namespace
