// The logo cache window: opened from the File menu on the located game's caches, it shows
// every logo as the game draws it, removes one only after the question is answered yes
// (with a backup first), exports and copies MD5s, shows a broken entry as broken, refuses
// a hostile cache with its rule, and draws only the thumbnails in view.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include <filesystem>
#include <set>

#include "app/logo_cache_form.h"
#include "app/logo_cache_model.h"
#include "app/main_window.h"
#include "app/game_locator_window.h"
#include "hpk/logo_cache.h"
#include "ingame/ingame_look.h"
#include "ingame/logo_file.h"
#include "platform/ui/filectrls.h"
#include "tests/gui/gui_support.h"
#include "tests/support/logo_cache_builder.h"
#include "tests/support/scratch_drive.h"

namespace fs = std::filesystem;

namespace {

// Opens the logo cache window on caches built in the test and compares what it shows, exports and
// removes with the bytes they were built from. The fixture writes two caches into a game folder,
// and most tests then locate that game and trigger the File menu action. Cells, looks and counters
// are read from the model, while buttons, labels and recorded dialogs stand for the user's side. A
// test that needs another cache overwrites the file before opening the window. Thumbnails are
// drawn on painting, so Paint comes before any check of their count.
QImage AsRgb(const LookPicture& look) {
  // Rows are packed at width * 3 bytes and QImage would otherwise assume rows aligned to four
  // bytes: 50 pixels take 150 bytes, not 152. The constructor only wraps the buffer, so copy() is
  // needed for the image to outlive the look.
  return QImage(look.rgb.data(), look.width, look.height, look.width * 3, QImage::Format_RGB888)
      .copy();
}

// The look of a logo WAD at the defaults, read as the in-game look reads WAD files.
QImage LookOfWad(const std::string& wad) {
  return AsRgb(DrawInGameLook(LogoOfWad(wad, "logo"), LookSettings{}));
}

class LogoCacheWindow : public ProgramWindows {
 protected:
  void SetUp() override {
    ProgramWindows::SetUp();
    MakeFolder("Half Life\\cstrike");
    MakeFolder("Half Life\\valve");
    WriteFileBytes(HostC("Half Life\\hl.exe"), {'M', 'Z'});
    // Three logos of different sizes, so that a mixed-up row shows. The second is built with
    // false, and the window is expected to call it "one-colour".
    built_ = BuildLogoCache({SeededLogoWad(32, 32, 1), SeededLogoWad(64, 48, 2, false),
                             SeededLogoWad(96, 128, 3)});
    cstrike_ = HostC("Half Life\\cstrike\\custom.hpk");
    WriteHostFile(cstrike_, built_.bytes);
    // A second cache with a single logo, so that switching caches changes the row count from 3 to
    // 1.
    WriteHostFile(HostC("Half Life\\valve\\custom.hpk"),
                  BuildLogoCache({SeededLogoWad(16, 16, 9)}).bytes);
    ShowMainWindow();
  }
  void LocateAndOpen() {
    Mainform->locatebutton->click();
    ASSERT_TRUE(Locateform->DirectoryListBox1->SetDirectory("c:\\Half Life"));
    Locateform->Button1->click();
    ASSERT_TRUE(Mainform->GetGameDirLocated());
    Mainform->LogoCache1->trigger();
    ASSERT_TRUE(LogoCacheform->Visible());
  }
  // Lays the window out and paints it, as it is when it first appears on screen.
  static void Paint() { LogoCacheform->Window()->grab(); }
  // Reads the text from the model and not from the screen, so it works for rows that are scrolled
  // out of view.
  static std::string Cell(int row, int column) {
    LogoCacheModel& model = LogoCacheform->Model();
    return model.data(model.index(row, column), Qt::DisplayRole).toString().toStdString();
  }
  // The old selection is cleared first, so exactly the given rows end up selected; the Rows flag
  // widens the index in column 0 to the whole row.
  void Select(std::initializer_list<int> rows) {
    QTreeView* list = LogoCacheform->entrylist;
    list->clearSelection();
    for (int row : rows)
      list->selectionModel()->select(LogoCacheform->Model().index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // The member hides the free function of the same name, hence the leading "::". It takes the MD5
  // of the lump as built, so a row number must follow the order of building.
  std::string Md5Of(size_t row) const { return Md5Hex(::Md5Of(built_.lumps[row])); }

  BuiltCache built_;
  std::string cstrike_;
};

TEST_F(LogoCacheWindow, OpensTheGamesCacheAndShowsEachLogoAsTheGameDrawsIt) {
  LocateAndOpen();
  TLogoCacheform& form = *LogoCacheform;
  EXPECT_EQ(form.CachePath(), cstrike_);
  ASSERT_EQ(form.cachecombo->count(), 2);
  EXPECT_EQ(form.cachecombo->itemText(0).toStdString(), "cstrike/custom.hpk");
  EXPECT_EQ(form.cachecombo->itemText(1).toStdString(), "valve/custom.hpk");
  EXPECT_EQ(form.cachecombo->currentIndex(), 0);

  Paint();
  LogoCacheModel& model = form.Model();
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.ThumbnailsDrawn(), 3);
  for (int row = 0; row < 3; ++row) {
    const std::string& wad = built_.lumps[static_cast<size_t>(row)];
    EXPECT_EQ(Cell(row, LogoCacheModel::Md5Column), Md5Of(static_cast<size_t>(row)));
    EXPECT_EQ(Cell(row, LogoCacheModel::BytesColumn), std::to_string(wad.size()));
    EXPECT_EQ(Cell(row, LogoCacheModel::CheckColumn), "ok");
    EXPECT_EQ(model.Look(row), LookOfWad(wad)) << "row " << row;
    // The small logo is recognised by its byte count and not by its row number.
    if (wad.size() == SeededLogoWad(32, 32, 1).size()) {
      // A 32 x 32 logo fits its thumbnail at one pixel a pixel, and the big view 8 times.
      EXPECT_EQ(Cell(row, LogoCacheModel::SidesColumn), "32 x 32");
      EXPECT_EQ(Cell(row, LogoCacheModel::KindColumn), "colour");
      // QImage's equality also compares the pixel format, so the pixmap is converted to the format
      // of the expected look first.
      EXPECT_EQ(model.Thumbnail(row).toImage().convertToFormat(QImage::Format_RGB888), LookOfWad(wad));
      Select({row});
      // 32 x 8 = 256. QImage::scaled does not smooth by default, so each pixel must appear as a
      // plain 8 x 8 block.
      EXPECT_EQ(form.bigimage->pixmap().toImage().convertToFormat(QImage::Format_RGB888),
                LookOfWad(wad).scaled(256, 256));
      EXPECT_NE(form.detailslabel->text().toStdString().find("MD5 " + Md5Of(static_cast<size_t>(row))),
                std::string::npos);
    }
    if (Cell(row, LogoCacheModel::SidesColumn) == "64 x 48") {
      EXPECT_EQ(Cell(row, LogoCacheModel::KindColumn), "one-colour");
    }
  }

  // The other cache, from the list of the game's caches.
  form.cachecombo->setCurrentIndex(1);
  // Qt emits activated when the user picks an item and not on setCurrentIndex, so the test has to
  // send it itself.
  emit form.cachecombo->activated(1);
  EXPECT_EQ(form.CachePath(), HostC("Half Life\\valve\\custom.hpk"));
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(LogoCacheWindow, RemovesALogoOnlyAfterTheQuestionIsAnsweredYes) {
  LocateAndOpen();
  TLogoCacheform& form = *LogoCacheform;
  // Rows count from 0 and the messages from 1, so row 1 is "entry 2" in the question and in the
  // status line.
  Select({1});
  form.removebutton->click();
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].kind, RecordedBox::Kind::Question);
  EXPECT_EQ(dialogs_.boxes[0].text, "Remove entry 2 (" + Md5Of(1) + ") from " + cstrike_ +
                                        "?\n\nA copy of the cache is kept in " + driveC_ +
                                        "/data/vexilo/backups first.");
  // The first answer is no, and the file must still equal the built cache byte for byte.
  EXPECT_EQ(ReadHostFile(cstrike_), built_.bytes) << "answered no";

  dialogs_.confirmAnswer = true;
  form.removebutton->click();
  ASSERT_EQ(dialogs_.boxes.size(), 2u);
  EXPECT_EQ(form.Model().rowCount(), 2);
  // The others are kept byte for byte and the new cache is sound.
  const std::string after = ReadHostFile(cstrike_);
  const CacheMemoryBytes memory(after);
  // The file is read again with the cache reader, so the result does not rest on what the window
  // says about it.
  const LogoCache cache = ReadLogoCache(memory);
  ASSERT_EQ(cache.entries.size(), 2u);
  EXPECT_EQ(ReadCacheLump(memory, cache.entries[0]), built_.lumps[0]);
  // The third logo has moved up into the place of the removed one.
  EXPECT_EQ(ReadCacheLump(memory, cache.entries[1]), built_.lumps[2]);
  for (const CacheEntry& entry : cache.entries) EXPECT_TRUE(InspectCacheEntry(memory, entry).Ok());
  std::vector<fs::path> backups;
  for (const auto& e : fs::directory_iterator(driveC_ + "/data/vexilo/backups")) backups.push_back(e.path());
  // One backup after two questions: answering no made none. Its bytes are those of the cache
  // before the removal.
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(ReadHostFile(backups[0].string()), built_.bytes);
  EXPECT_EQ(form.statuslabel->text().toStdString(),
            "Removed entry 2 (" + Md5Of(1) + "); a copy of the old cache is in " +
                backups[0].string() + ".");

  // The last logos: the cache goes.
  Select({0, 1});
  dialogs_.confirmAnswer = true;
  form.removebutton->click();
  // With no entry left the file itself is deleted; no empty cache stays behind.
  EXPECT_FALSE(fs::exists(cstrike_));
  EXPECT_EQ(form.Model().rowCount(), 0);
  EXPECT_EQ(form.summarylabel->text().toStdString(), "No logo cache is open.");
  EXPECT_FALSE(form.removebutton->isEnabled());
}

TEST_F(LogoCacheWindow, ExportsTheSelectedLogosAndCopiesTheirMd5s) {
  LocateAndOpen();
  TLogoCacheform& form = *LogoCacheform;
  // Row 1 is left out, so the exact set of names below also proves that an unselected logo is not
  // exported.
  Select({0, 2});
  const std::string folder = driveC_ + "/exported";
  fs::create_directories(folder);
  dialogs_.folderAnswer = folder;
  form.exportbutton->click();
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  // Two files for each logo, named by its MD5. A set is used because directory_iterator gives no
  // fixed order.
  EXPECT_EQ(names, (std::set<std::string>{Md5Of(0) + ".wad", Md5Of(0) + ".png", Md5Of(2) + ".wad",
                                          Md5Of(2) + ".png"}));
  EXPECT_EQ(ReadHostFile(folder + "/" + Md5Of(2) + ".wad"), built_.lumps[2]);

  form.copybutton->click();
  // The MD5s are joined by a line feed, with none after the last.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Md5Of(0) + "\n" + Md5Of(2));
  EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(LogoCacheWindow, ShowsABrokenEntryAsBrokenAndRefusesAHostileCache) {
  std::string spoilt = built_.bytes;
  // Flips one bit inside the second lump and leaves the directory alone, so the cache still opens
  // and just this entry fails its MD5 check.
  spoilt[built_.lumpOffsets[1] + 200] ^= 1;
  WriteHostFile(cstrike_, spoilt);
  LocateAndOpen();
  TLogoCacheform& form = *LogoCacheform;
  Paint();
  LogoCacheModel& model = form.Model();
  // Only the start is compared, because the MD5 of the spoilt bytes follows it.
  EXPECT_TRUE(Cell(1, LogoCacheModel::CheckColumn).starts_with("broken: the lump's MD5 is "));
  EXPECT_EQ(Cell(1, LogoCacheModel::SidesColumn), "");
  EXPECT_TRUE(model.Look(1).isNull());
  Select({1});
  EXPECT_EQ(form.bigimage->text().toStdString(), "broken");
  // The idle checks reach every entry and the summary counts the broken one.
  while (model.InspectedCount() < 3) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(form.summarylabel->text().toStdString(),
            cstrike_ + ": 3 logos, " + std::to_string(spoilt.size()) + " bytes, 1 broken");

  dialogs_.folderAnswer = driveC_;
  form.exportbutton->click();
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_TRUE(dialogs_.boxes[0].text.starts_with(
      "These entries are broken and were not exported:\nentry 2: the lump's MD5 is "));

  // A cache whose directory lies: refused with its rule, nothing shown.
  std::string lying = built_.bytes;
  // Raises the entry count at the head of the directory to 32768 while the file holds 3. The other
  // 32765 entries of 144 bytes each would run 4718160 bytes past the end, the number the message
  // must give.
  le::Put32(lying, built_.directory, 32768);
  WriteHostFile(driveC_ + "/lying.hpk", lying);
  dialogs_.fileAnswer = driveC_ + "/lying.hpk";
  form.openbutton->click();
  ASSERT_EQ(dialogs_.boxes.size(), 2u);
  EXPECT_EQ(dialogs_.boxes[1].text,
            driveC_ + "/lying.hpk is not a logo cache the game reads: the directory's 32768 "
                      "entries run " + std::to_string(32765 * 144) + " bytes past the end of the file");
  // A refused file also clears the cache that was open before, so no rows of the old one remain.
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(form.summarylabel->text().toStdString(), "No logo cache is open.");
}

TEST_F(LogoCacheWindow, DrawsOnlyTheThumbnailsInViewOfALargeCache) {
  std::vector<std::string> logos;
  for (int i = 0; i < 2000; ++i) {
    std::string logo = SeededLogoWad(16, 16, 0);
    // The logos share one seed, so their bytes would be equal. Writing the loop number over four
    // bytes at offset 52 gives each its own content and with it its own MD5.
    le::Put32(logo, 12 + 40, static_cast<uint32_t>(i));  // the first pixels: each logo its own
    logos.push_back(logo);
  }
  WriteHostFile(cstrike_, BuildLogoCache(logos).bytes);
  LocateAndOpen();
  Paint();
  LogoCacheModel& model = LogoCacheform->Model();
  ASSERT_EQ(model.rowCount(), 2000);
  EXPECT_GT(model.ThumbnailsDrawn(), 0);
  // Bounds are used because the exact number depends on how many rows fit the window; 40 of 2000
  // leaves room for that and still catches drawing them all.
  EXPECT_LT(model.ThumbnailsDrawn(), 40);
  EXPECT_LT(model.InspectedCount(), 100);
  // InspectSome returns true once nothing is left to check, so this loop finishes the checks
  // without waiting for idle time.
  while (!model.InspectSome(500)) {}
  EXPECT_EQ(model.InspectedCount(), 2000);
  EXPECT_EQ(model.BrokenCount(), 0);
}

TEST_F(LogoCacheWindow, WithoutALocatedGameItAsksForAFile) {
  // No file answer is set yet, which acts as a cancelled dialog, so the window must stay hidden.
  Mainform->LogoCache1->trigger();
  EXPECT_EQ(dialogs_.openFileStartFolder, driveC_ + "/home");
  EXPECT_FALSE(LogoCacheform->Visible()) << "cancelled: nothing to show";

  dialogs_.fileAnswer = cstrike_;
  Mainform->LogoCache1->trigger();
  EXPECT_TRUE(LogoCacheform->Visible());
  // Three rows show that the chosen file was opened, without any game having been located.
  EXPECT_EQ(LogoCacheform->Model().rowCount(), 3);
}

}  // namespace
