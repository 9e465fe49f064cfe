/*
 * Runs the program's real windows for each window test, on a drive c: that is a fresh temporary
 * folder. One QApplication is built before the first test and outlives the fixtures; SetUp then
 * redirects the environment, installs the dialog recorder and calls Restart, and TearDown takes
 * these back, windows first. The helpers press the buttons of the global forms, so they need a
 * Restart with no Stop since. A fatal assertion in a helper leaves that helper only, and the
 * calling test goes on.
 */
#include "tests/gui/gui_support.h"

#include <QApplication>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/program_windows.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/game_locator_window.h"
#include "platform/ui/application.h"
#include "platform/ui/filectrls.h"

namespace fs = std::filesystem;

namespace {

// One QApplication for the whole test program, on the offscreen platform.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The 0 keeps a platform the caller has already set. QApplication reads the variable as it is
    // built, so this must come first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps references to argc and argv, so they are static to outlive it.
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    qt_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { qt_.reset(); }

 private:
  std::unique_ptr<QApplication> qt_;
};

// The variable exists so that the registration runs before main; googletest owns and deletes the
// environment.
[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

void WriteFileBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
  std::ofstream file(hostPath, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(file.good()) << hostPath;
}

std::string ReadFileBytes(const std::string& hostPath) {
  std::ifstream file(hostPath, std::ios::binary);
  // A file that cannot be opened reads as an empty string, just like an empty file.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void ProgramWindows::SetUp() {
  startFolder_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "vexilo-gui-XXXXXX").string();
  // mkdtemp writes the real name over the six X's in place, so pattern holds the folder's path
  // afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  driveC_ = pattern;
  setenv("VEXILO_DRIVE_C", driveC_.c_str(), 1);
  // The Steam search and the backups look below these: scratch folders too.
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
    const char* old = getenv(name);
    // The value is copied before setenv can invalidate the pointer. An unset variable is kept
    // apart from an empty one, so that TearDown can unset it again.
    savedEnvironment_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  setenv("HOME", (driveC_ + "/home").c_str(), 1);
  setenv("XDG_DATA_HOME", (driveC_ + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (driveC_ + "/config").c_str(), 1);
  setenv("XDG_STATE_HOME", (driveC_ + "/state").c_str(), 1);
  SetDialogService(&dialogs_);
  Restart();
}

void ProgramWindows::TearDown() {
  Stop();
  SetDialogService(nullptr);
  fs::current_path(startFolder_);
  for (const auto& [name, value] : savedEnvironment_) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  savedEnvironment_.clear();
  std::error_code ec;
  fs::remove_all(driveC_, ec);
}

void ProgramWindows::Restart() {
  // Without this, the assignments below would build the new objects while the old ones still live.
  // On the first call both pointers are null and nothing happens.
  Stop();
  imageModules_ = std::make_unique<ImageModules>();
  app_ = std::make_unique<TApplication>();
  app_->SetTitle("Vexilo");
  CreateProgramWindows(*app_);
}

void ProgramWindows::Stop() {
  // The windows go before the image modules, the reverse of their creation.
  app_.reset();
  imageModules_.reset();
}

void ProgramWindows::ShowMainWindow() {
  Mainform->Show();
  for (int tick = 0; tick < 20; ++tick) Form2->Timer1Timer();
  ASSERT_TRUE(Mainform->Enabled());
}

std::string ProgramWindows::HostC(const std::string& relative) const {
  std::string path = relative;
  // "more\second.bmp" becomes driveC_ + "/more/second.bmp". The argument carries no "c:", which
  // would be kept as part of the name.
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return driveC_ + "/" + path;
}

void ProgramWindows::WriteBmp(const std::string& relative, const std::vector<uint8_t>& bytes) const {
  WriteFileBytes(HostC(relative), bytes);
}

void ProgramWindows::MakeFolder(const std::string& relative) const {
  fs::create_directories(HostC(relative));
}

void ProgramWindows::SelectFile(const std::string& dosFolder, const std::string& name) {
  ASSERT_TRUE(Mainform->DirectoryListBox->SetDirectory(dosFolder)) << dosFolder;
  TFileListBox* files = Mainform->FileListBox;
  for (int i = 0; i < files->Count(); ++i) {
    if (files->Item(i) == name) {
      files->SetItemIndex(i);
      return;
    }
  }
  FAIL() << name << " is not listed in " << dosFolder;
}

void ProgramWindows::LoadFile(const std::string& dosFolder, const std::string& name) {
  SelectFile(dosFolder, name);
  Mainform->loadbitmapbutton->click();
}

void ProgramWindows::LocateGame(const std::string& dosFolder) {
  Mainform->locatebutton->click();
  ASSERT_TRUE(Locateform->DirectoryListBox1->SetDirectory(dosFolder)) << dosFolder;
  Locateform->Button1->click();
  ASSERT_TRUE(Mainform->GetGameDirLocated());
}

RecordedBox ProgramWindows::MakeWad() {
  dialogs_.boxes.clear();
  Mainform->makewadbutton->click();
  EXPECT_EQ(dialogs_.boxes.size(), 1u) << "the result box, alone";
  if (dialogs_.boxes.empty()) return {RecordedBox::Kind::Error, "", "no box"};
  const RecordedBox result = dialogs_.boxes.back();
  EXPECT_NE(result.kind, RecordedBox::Kind::Error) << result.text;
  if (result.kind == RecordedBox::Kind::Information) {
    EXPECT_EQ(result.title, "Make WAD");
  }
  return result;
}
