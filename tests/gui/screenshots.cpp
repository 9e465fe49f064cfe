// vexilo-screenshots OUTDIR: starts the windows on a scratch drive c:, with a scratch
// home folder whose Steam folders hold the game (taken at start), saves the splash
// half way (OUTDIR/splash.png), lets it finish, previews and loads a sample picture,
// resizes it, opens the locator on a game folder, and saves what the main window and
// the locator show as OUTDIR/mainform.png and OUTDIR/locateform.png (and
// locateform-unsafe.png, the locator on a folder whose name holds a double quote), then
// the in-game look (lookform.png), the setup check (setupform.png), the player's guide
// (guideform.png), the help, answers and credits windows (helpform.png, fagform.png,
// aboutform.png), the logo cache window on a cache of the game folder, one entry broken
// (logocacheform.png), a one-colour logo's look (mainform-onecolour.png), and a build for
// Counter-Strike: its result box (resultbox.png; the first build's is
// resultbox-othergame.png) and the window after it
// (mainform-built.png). A tool for looking at the layout, not a test.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QComboBox>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/guide_window.h"
#include "app/logo_cache_form.h"
#include "app/logo_cache_model.h"
#include "app/program_windows.h"
#include "app/setup_window.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/game_locator_window.h"
#include "app/help_window.h"
#include "app/about_window.h"
#include "app/answers_window.h"
#include "app/ingame_look_window.h"
#include "imaging/image_modules.h"
#include "platform/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/filectrls.h"
#include "tests/support/logo_cache_builder.h"

namespace fs = std::filesystem;

namespace {

void WriteSamplePicture(const std::string& dosPath) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  bitmap.SetWidth(240);
  bitmap.SetHeight(180);
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 240; ++x) {
      const bool ring = ((x - 120) * (x - 120) + (y - 90) * (y - 90)) / 900 % 2 == 0;
      bitmap.Canvas().SetPixel(x, y, ring ? RGBColor(static_cast<uint8_t>(x), 60, static_cast<uint8_t>(255 - y))
                                          : RGBColor(250, 210, 40));
    }
  }
  bitmap.SaveToFile(dosPath);
}

void Choose(QComboBox* list, const char* item) {
  const int index = list->findText(QString::fromUtf8(item));
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// The boxes as the program shows them, saved as pictures instead of waiting for OK.
class SavedBoxes final : public DialogService {
 public:
  explicit SavedBoxes(fs::path folder) : folder_(std::move(folder)) {}
  void Warning(const std::string& message) override { Show(QMessageBox::Warning, "Warning", message); }
  void Error(const std::string& title, const std::string& text) override {
    Show(QMessageBox::Critical, title, text);
  }
  void Information(const std::string& title, const std::string& text) override {
    Show(QMessageBox::Information, title, text);
  }
  std::string OpenFile(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  std::optional<ChosenColour> ChooseColour(const std::string&, ChosenColour) override {
    return std::nullopt;
  }
  std::optional<int> AskNumber(const std::string&, const std::string&, int, int, int) override {
    return std::nullopt;
  }
  bool Confirm(const std::string&, const std::string&) override { return false; }
  std::string ChooseFolder(const std::string&, const std::string&) override { return {}; }
  std::string nextName = "box";

 private:
  void Show(QMessageBox::Icon icon, const std::string& title, const std::string& text) {
    QMessageBox box(icon, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.show();
    QApplication::processEvents();
    const fs::path file = folder_ / (nextName + ".png");
    const bool ok = box.grab().save(QString::fromStdString(file.string()));
    std::fprintf(stderr, "%s %s: %s\n", ok ? "wrote" : "could not write", file.string().c_str(),
                 text.c_str());
  }
  fs::path folder_;
};

bool Save(TForm* form, const fs::path& file) {
  QApplication::processEvents();
  const bool ok = form->Window()->grab().save(QString::fromStdString(file.string()));
  std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", file.string().c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  const fs::path out = fs::absolute(argv[1]);
  fs::create_directories(out);
  std::string scratch = (fs::temp_directory_path() / "vexilo-shots-XXXXXX").string();
  if (!mkdtemp(scratch.data())) return 1;
  setenv("VEXILO_DRIVE_C", scratch.c_str(), 1);
  fs::create_directories(scratch + "/Half-Life");
  std::ofstream(scratch + "/Half-Life/hl_linux") << "game";
  {
    std::vector<std::string> logos;
    for (int i = 0; i < 40; ++i)
      logos.push_back(SeededLogoWad(16 + 16 * (i % 6), 16 + 16 * (i % 8), static_cast<uint8_t>(i),
                                    i % 5 != 1));
    BuiltCache cache = BuildLogoCache(logos);
    cache.bytes[cache.lumpOffsets[2] + 100] ^= 1;
    fs::create_directories(scratch + "/Half-Life/cstrike");
    std::ofstream(scratch + "/Half-Life/cstrike/custom.hpk", std::ios::binary) << cache.bytes;
  }
  // Games of the install, for the main window's other games and the setup check.
  const std::pair<const char*, const char*> games[] = {
      {"cstrike", "Counter-Strike"}, {"dod", "Day of Defeat"}, {"dmc", "Deathmatch Classic"},
      {"czero", "Condition Zero"},   {"ricochet", "Ricochet"},  {"gearbox", "Opposing Force"},
      {"valve", "Half-Life"}};
  for (const auto& [folder, title] : games) {
    fs::create_directories(scratch + "/Half-Life/" + folder);
    std::ofstream(scratch + "/Half-Life/" + folder + "/liblist.gam") << "game \"" << title << "\"\n";
  }
  std::ofstream(scratch + "/Half-Life/cstrike/config.cfg") << "cl_allowupload \"0\"\n";
  fs::create_directories(scratch + "/Half\"Life");
  std::ofstream(scratch + "/Half\"Life/hl.exe") << "game";
  // The game in the Steam folders of a scratch home folder.
  const std::string steamGame = scratch + "/home/.local/share/Steam/steamapps/common/Half-Life";
  fs::create_directories(steamGame + "/cstrike");
  std::ofstream(steamGame + "/hl_linux") << "game";
  setenv("HOME", (scratch + "/home").c_str(), 1);
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) unsetenv(name);

  int status = 0;
  {
    QApplication qt(argc, argv);
    const ImageModules imageModules;
    TApplication application;
    application.Initialize();
    application.SetTitle("Vexilo");
    WriteSamplePicture("c:\\sample.bmp");
    CreateProgramWindows(application);

    TMainform& m = *Mainform;
    // The splash over the disabled main window, half way through its ticks.
    Form2->Timer1->stop();
    m.Show();
    for (int tick = 0; tick < 10; ++tick) Form2->Timer1Timer();
    if (!Save(Form2, out / "splash.png")) status = 1;
    for (int tick = 10; tick < 20; ++tick) Form2->Timer1Timer();

    m.DirectoryListBox->SetDirectory("c:\\");
    m.FileListBox->SetItemIndex(0);
    m.loadbitmapbutton->click();
    Choose(m.widthcombo, "128");
    Choose(m.heightcombo, "96");
    m.resizebutton->click();
    Locateform->DirectoryListBox1->SetDirectory("c:\\Half-Life");
    Locateform->Button1Click();
    m.othergames->item(1)->setCheckState(Qt::Checked);
    // Boxes are saved as pictures, never waited on.
    SavedBoxes boxes(out);
    SetDialogService(&boxes);
    boxes.nextName = "resultbox-othergame";
    m.makewadbutton->click();
    m.Show();
    if (!Save(&m, out / "mainform.png")) status = 1;

    // The setup check of the install, and the guide at one of its findings.
    m.SetupCheck1->trigger();
    if (!Save(Setupform, out / "setupform.png")) status = 1;
    Setupform->Hide();
    Guideform->ShowAt("upload-off");
    if (!Save(Guideform, out / "guideform.png")) status = 1;
    Guideform->Hide();

    Locateform->OfferSteamGames();
    Locateform->DirectoryListBox1->SetDirectory("c:\\Half-Life");
    Locateform->Show();
    if (!Save(Locateform, out / "locateform.png")) status = 1;
    // A game folder whose path the batch file cannot take.
    Locateform->DirectoryListBox1->SetDirectory("c:\\Half\"Life");
    if (!Save(Locateform, out / "locateform-unsafe.png")) status = 1;
    Locateform->Hide();

    // The in-game look of the resized picture, with the player beside it.
    m.lookbutton->click();
    Lookform->playerbox->setChecked(true);
    if (!Save(Lookform, out / "lookform.png")) status = 1;
    // Up close, for Counter-Strike: magnified, texture and light gamma fixed.
    m.cs->setChecked(true);
    Lookform->distanceslider->setValue(2);
    if (!Save(Lookform, out / "lookform-near.png")) status = 1;
    Lookform->distanceslider->setValue(0);
    m.cs->setChecked(false);
    Lookform->Hide();

    // The game's logo cache, its third logo selected.
    LogoCacheform->ShowFor("c:\\Half-Life");
    LogoCacheform->entrylist->setCurrentIndex(LogoCacheform->Model().index(2, 0));
    if (!Save(LogoCacheform, out / "logocacheform.png")) status = 1;
    LogoCacheform->entrylist->setCurrentIndex(LogoCacheform->Model().index(5, 0));
    if (!Save(LogoCacheform, out / "logocacheform-logo.png")) status = 1;
    LogoCacheform->Hide();

    m.Helpbutton->click();
    if (!Save(helpform, out / "helpform.png")) status = 1;
    m.fgabutton->click();
    if (!Save(fagform, out / "fagform.png")) status = 1;
    m.About1->trigger();
    if (!Save(aboutform, out / "aboutform.png")) status = 1;
    helpform->Hide();
    fagform->Hide();
    aboutform->Hide();

    // A one-colour logo's look, then a colour build for Counter-Strike and its result.
    m.TintItems[0]->trigger();
    if (!Save(&m, out / "mainform-onecolour.png")) status = 1;
    m.ReducedColours1->trigger();
    m.cs->setChecked(true);
    boxes.nextName = "resultbox";
    m.makewadbutton->click();
    if (!Save(&m, out / "mainform-built.png")) status = 1;
    SetDialogService(nullptr);
    application.DestroyForms();
  }
  fs::current_path("/");
  fs::remove_all(scratch);
  return status;
}
