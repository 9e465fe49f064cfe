// The activity log and the ways to leave the main window. The log file lands in the
// program's folder (the folder of this test program), so every case runs inside one
// test: the cases never race for the same file.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "app/activity_log.h"
#include "app/main_window.h"
#include "platform/dospath.h"
#include "platform/system.h"
#include "tests/gui/gui_support.h"

namespace {

using ActivityLog = ProgramWindows;

std::string StartupLines() {
  return "--== Automatically generated log file  ==--\r\n"
         "--== If the program is not functioning ==--\r\n"
         "--== correctly, please include this    ==--\r\n"
         "--== log file in your error report!    ==--\r\n"
         "\r\n"
         "[QZD Program Information]\r\n"
         "QZD Directory: " + ProgramDir() + "\r\n"
         "QZD Version  : QZD Beta Release 2.3\r\n"
         "\r\n";
}

// The values are the ones the program reports after loading, so the caller gives the expected
// logged depth, which need not be the depth stored in the file.
std::string LoadedLines(const std::string& path, int bits, int width, int height) {
  return "[Loaded BMP Information]\r\n"
         "Loaded BMP Loacation: " + path + "\r\n"
         "Bitmap Pixelformat  : " + std::to_string(bits) + "\r\n"
         "Loaded BMP Width    : " + std::to_string(width) + "\r\n"
         "Loaded BMP Height   : " + std::to_string(height) + "\r\n"
         "\r\n";
}

// The blocks depend on their order: each one starts with the log file, or the lack of it, that the
// block before has left.
TEST_F(ActivityLog, FileHoldsTheSectionsOfTheRunOnlyWhenLeftByTheExitButton) {
  const std::string logFile = DosToHostPath(ProgramDir() + "log.txt");
  std::filesystem::remove(logFile);

  {
    SCOPED_TRACE("start and leave by the button: exactly the nine start-up lines");
    // The old log is longer than the nine lines, so the exact comparison fails if the program
    // overwrites it without cutting off the rest.
    WriteFileBytes(logFile, std::vector<uint8_t>(5000, 'x'));  // an older, longer log
    ShowMainWindow();
    Mainform->exitbutton->click();
    EXPECT_FALSE(Mainform->Visible());
    EXPECT_EQ(ReadFileBytes(logFile), StartupLines());
  }
  {
    SCOPED_TRACE("two loads and a resize, in the order of the events");
    // A new start gives a new log, so the start-up lines are expected once, ahead of this run's
    // events. The main window is not shown here, so no splash disables its buttons.
    Restart();
    WriteBmp("first.bmp", Bmp24(40, 30, [](int, int) { return Rgb{1, 2, 3}; }));
    MakeFolder("more");
    WriteBmp("more\\second.bmp", Bmp1(20, 10));
    LoadFile("c:\\", "first.bmp");
    LoadFile("c:\\more", "second.bmp");
    Mainform->r7->click();
    Mainform->widthcombo->setCurrentIndex(1);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test sends it
    // itself.
    emit Mainform->widthcombo->activated(1);  // 32
    Mainform->resizebutton->click();
    Mainform->exitbutton->click();
    EXPECT_TRUE(dialogs_.boxes.empty());
    // Only the width was chosen, so the new size is 32 by 10: the height is still that of the 20
    // by 10 second picture.
    EXPECT_EQ(ReadFileBytes(logFile),
              StartupLines() + LoadedLines("c:\\first.bmp", 24, 40, 30) +
                  LoadedLines("c:\\more\\second.bmp", 8, 20, 10) +
                  "[LOGO Information]\r\n"
                  "Selected filter: Mitchell\r\n"
                  "New width      : 32\r\n"
                  "New height     : 10\r\n"
                  "\r\n");
  }
  {
    SCOPED_TRACE("the menu's Exit and the close box leave no file");
    // The block before wrote this file; left in place, it would fail the check at the end, which
    // covers both ways of leaving.
    std::filesystem::remove(logFile);
    Restart();
    ShowMainWindow();
    Mainform->Exit1->trigger();
    EXPECT_FALSE(Mainform->Visible());
    Restart();
    ShowMainWindow();
    Mainform->Window()->close();
    EXPECT_FALSE(std::filesystem::exists(logFile));
  }
  {
    // As in an installed copy, whose folder an ordinary user cannot write (a folder in
    // the file's place stands in for that here: the tests may run as root).
    SCOPED_TRACE("the program's folder cannot take the log: it goes to the state folder");
    // The name is free, because the block before ended with no file there.
    std::filesystem::create_directory(logFile);
    Restart();
    ShowMainWindow();
    dialogs_.boxes.clear();
    Mainform->exitbutton->click();
    EXPECT_TRUE(dialogs_.boxes.empty());
    EXPECT_FALSE(Mainform->Visible()) << "Exit always leaves";
    EXPECT_EQ(ActivityLogStateFolder(), driveC_ + "/state/vexilo");
    EXPECT_EQ(ReadFileBytes(driveC_ + "/state/vexilo/log.txt"), StartupLines());
  }
  {
    SCOPED_TRACE("no place takes the log: the error shows, and the window closes all the same");
    std::filesystem::remove_all(driveC_ + "/state");
    // The folder at log.txt still stands from the block before, and no folder can be made below a
    // plain file, so both places refuse the log.
    WriteFileBytes(driveC_ + "/state", {1});  // a file where the state folder belongs
    Restart();
    ShowMainWindow();
    dialogs_.boxes.clear();
    Mainform->exitbutton->click();
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].kind, RecordedBox::Kind::Error);
    // The message names the file in the program's folder, the first choice, not the one in the
    // state folder.
    EXPECT_EQ(dialogs_.boxes[0].text, "Cannot create file " + ProgramDir() + "log.txt.");
    EXPECT_FALSE(Mainform->Visible());
  }
  std::filesystem::remove_all(logFile);
}

// Sections are appended in call order to one list. An empty header still gets its line, with the
// blank after the colon, and the second header's doubled backslash comes out unchanged.
TEST(ActivityLogSections, BuildSectionNamesTheScriptHeaderAndTheGameFolder) {
  TStringList log;
  AppendBuildSection(log, "", "c:\\games\\half-life");
  AppendBuildSection(log, "$DEST \"d:\\\\tfc\\pldecal.wad\"", "d:\\");
  EXPECT_EQ(log.Text(),
            "[Script information]\r\n"
            "Script Header: \r\n"
            "HL Directory : c:\\games\\half-life\r\n"
            "\r\n"
            "[Script information]\r\n"
            "Script Header: $DEST \"d:\\\\tfc\\pldecal.wad\"\r\n"
            "HL Directory : d:\\\r\n"
            "\r\n");
}

}  // namespace
