#include "tests/gui/gui_support.h"

#include <QApplication>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/project1.h"
#include "app/unit1_mainform.h"
#include "app/unit2_splash.h"
#include "platform/ui/application.h"
#include "platform/ui/filectrls.h"

namespace fs = std::filesystem;

namespace {

// One QApplication for the whole test program, on the offscreen platform.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    qt_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { qt_.reset(); }

 private:
  std::unique_ptr<QApplication> qt_;
};

[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::vector<uint8_t> BmpHeaders(int width, int height, int bits, int colours, size_t pixelBytes) {
  std::vector<uint8_t> out;
  const uint32_t offset = 14 + 40 + 4 * colours;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + static_cast<uint32_t>(pixelBytes));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bits));
  Put32(out, 0);  // BI_RGB
  Put32(out, static_cast<uint32_t>(pixelBytes));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, static_cast<uint32_t>(colours));
  Put32(out, 0);
  return out;
}

}  // namespace

std::vector<uint8_t> Bmp24(int width, int height, const std::function<Rgb(int, int)>& colour) {
  const size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> out = BmpHeaders(width, height, 24, 0, row * height);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      out.insert(out.end(), {c.b, c.g, c.r});
    }
    out.resize(out.size() + row - static_cast<size_t>(width) * 3, 0);
  }
  return out;
}

std::vector<uint8_t> Bmp1(int width, int height) {
  const size_t row = (static_cast<size_t>(width) + 31) / 32 * 4;
  std::vector<uint8_t> out = BmpHeaders(width, height, 1, 2, row * height);
  out.insert(out.end(), {0, 0, 0, 0, 255, 255, 255, 0});
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> bits(row, 0);
    for (int x = 0; x < width; ++x) {
      if ((x + y) % 2) bits[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), bits.begin(), bits.end());
  }
  return out;
}

void WriteFileBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
  std::ofstream file(hostPath, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(file.good()) << hostPath;
}

std::string ReadFileBytes(const std::string& hostPath) {
  std::ifstream file(hostPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void ProgramWindows::SetUp() {
  startFolder_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "vexilo-gui-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  driveC_ = pattern;
  setenv("VEXILO_DRIVE_C", driveC_.c_str(), 1);
  // The Steam search and the backups look below these: scratch folders too.
  for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
    const char* old = getenv(name);
    savedEnvironment_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  setenv("HOME", (driveC_ + "/home").c_str(), 1);
  setenv("XDG_DATA_HOME", (driveC_ + "/data").c_str(), 1);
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
  Stop();
  imageModules_ = std::make_unique<ImageModules>();
  app_ = std::make_unique<TApplication>();
  app_->SetTitle("Vexilo");
  CreateProgramWindows(*app_);
}

void ProgramWindows::Stop() {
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
