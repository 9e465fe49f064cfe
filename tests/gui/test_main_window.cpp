// The main window: its start, its places, browsing with the preview and "&Load Bitmap".
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/game_locator_window.h"
#include "app/help_window.h"
#include "app/about_window.h"
#include "app/answers_window.h"
#include "app/ingame_look_window.h"
#include "platform/system.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/filectrls.h"
#include "platform/ui/image.h"
#include "tests/gui/gui_support.h"
#include "resample/load_command.h"

namespace {

using MainWindow = ProgramWindows;

// The bands follow y alone, not the height of the picture. Only the 300-row picture shows all
// three colours, while shorter ones such as 96 x 64 or 32 x 16 come out solid red, so tests with
// those sizes can tell nothing from the colours.
Rgb Thirds(int, int y) {
  // Top third red, middle third green, bottom third blue of a 300-row picture.
  if (y < 100) return {255, 0, 0};
  if (y < 200) return {0, 255, 0};
  return {0, 0, 255};
}

TEST_F(MainWindow, StartsWithEveryWindowCreatedHiddenAndTheMainOneFirst) {
  ASSERT_NE(Mainform, nullptr);
  EXPECT_EQ(app_->MainForm(), Mainform);
  // The null check is an ASSERT because the next line dereferences the pointer; a window that was
  // not created then ends the test instead of crashing it.
  const TForm* const others[] = {Locateform, Form2, helpform, fagform, aboutform, Lookform};
  for (const TForm* form : others) {
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->Visible());
  }
  EXPECT_FALSE(Mainform->Visible());
  EXPECT_EQ(app_->Title(), "Vexilo");
  // rfind with position 0 can match only at the start, so this is a prefix test and leaves
  // whatever follows "By " open.
  EXPECT_EQ(Mainform->Caption().rfind("Vexilo - Beta 2.3 - By ", 0), 0u) << Mainform->Caption();
}

TEST_F(MainWindow, StartState) {
  TMainform& m = *Mainform;
  EXPECT_EQ(m.StatusBar->PanelText(spImageSize), "Image size:");
  EXPECT_EQ(m.StatusBar->PanelText(spFilter), "Filter: Bell");
  EXPECT_EQ(m.StatusBar->PanelText(spTime), "Time:");
  EXPECT_EQ(m.StatusBar->PanelText(spState), "Idle");
  // The list type is spelled out because the controls are of different classes, and a bare braced
  // list of mixed pointers has no common type to deduce.
  for (QWidget* w : std::initializer_list<QWidget*>{m.width, m.height, m.widthcombo,
                                                    m.heightcombo, m.resizebutton}) {
    EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
  }
  EXPECT_TRUE(m.r4->isChecked());
  // The index counts from 0 and so is one less than the digit in the button's name: r4 is index 3,
  // the filter the status bar calls Bell.
  EXPECT_EQ(m.SelectedFilterIndex(), 3);
  EXPECT_TRUE(m.cs->isChecked()) << "a first run ticks Counter-Strike";
  EXPECT_FALSE(m.tfc->isChecked());
  EXPECT_FALSE(m.hl->isChecked());
  EXPECT_FALSE(m.save->isChecked());
  EXPECT_EQ(m.othergames->count(), 0) << "no game folder is located";
  EXPECT_FALSE(m.GetGameDirLocated());
  EXPECT_EQ(m.GetGameDir(), "");
  EXPECT_EQ(m.GetBitmapFileName(), "");
  EXPECT_EQ(m.GetProgramDir(), ProgramDir());
  EXPECT_EQ(m.previewpanel->Caption(), "Preview");
  EXPECT_EQ(m.imagesize->text(), "");
  EXPECT_EQ(m.Label7->Caption(), "");
  EXPECT_EQ(m.Label9->text(), "");
  EXPECT_EQ(m.Label10->text(), "");
  EXPECT_TRUE(m.fullimage->Picture().Bitmap().Empty());
  EXPECT_TRUE(m.tempimage->isHidden());
  EXPECT_EQ(m.widthcombo->count(), 16);
  // Index 15 is the last of the sixteen entries checked above.
  EXPECT_EQ(m.heightcombo->itemText(15), "256");
  // Five digits allow 99999 at most. Two such entries multiply to 9999800001, which no longer fits
  // in 32 bits, and the pixel total is tested with that product further down.
  EXPECT_EQ(m.width->maxLength(), 5);
  // The folder list made "c:\" current before the locator was created; with no home
  // folder and no picture folder from an earlier run, it stays there.
  EXPECT_EQ(m.DirectoryListBox->Directory(), "c:\\");
  EXPECT_EQ(GetCurrentDir(), "c:\\");
  EXPECT_EQ(Locateform->DirectoryListBox1->Directory(), "c:\\");
  EXPECT_EQ(m.FileListBox->Mask(), "*.bmp;*.png;*.jpg;*.jpeg;*.jpe;*.gif;*.webp;*.heic;*.heif;*.avif;*.svg");
  // These nine lines are the baseline for the load tests: a refused or failed load must leave the
  // count at 9, while a successful one brings it to 15.
  EXPECT_EQ(m.log.Count(), 9);
  EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(MainWindow, MenuHoldsItsItemsInOrder) {
  TMainform& m = *Mainform;
  EXPECT_EQ(m.File1->title(), "&File");
  EXPECT_EQ(m.Info1->title(), "&Info");
  // Each size check before indexing is an ASSERT, since a shorter menu would make the indexes
  // below run past its end.
  ASSERT_EQ(m.File1->actions().size(), 5);
  EXPECT_EQ(m.File1->actions()[0]->text(), "&Open picture...");
  EXPECT_EQ(m.File1->actions()[1]->text(), "&In-game look...");
  EXPECT_EQ(m.File1->actions()[2]->text(), "Open &logo cache...");
  EXPECT_TRUE(m.File1->actions()[3]->isSeparator());
  EXPECT_EQ(m.File1->actions()[4]->text(), "E&xit");
  QStringList picture;
  // A separator has an empty text, so it appears as "" in the list and its position is checked
  // along with the items.
  for (const QAction* item : m.Picture1->actions()) picture << item->text();
  EXPECT_EQ(picture, (QStringList{"Best si&ze", "", "&Stretch to the size",
                                  "&Crop to the size's shape", "&Pad with see-through bands", "",
                                  "&Transparent colour...", "&No transparent colour",
                                  "Transparency t&hreshold..."}));
  EXPECT_TRUE(m.FitStretch1->isChecked());
  EXPECT_FALSE(m.NoKeyColour1->isEnabled());
  ASSERT_EQ(m.Info1->actions().size(), 3);
  EXPECT_EQ(m.Info1->actions()[0]->text(), "&Help");
  EXPECT_EQ(m.Info1->actions()[1]->text(), "&F.A.G");
  EXPECT_EQ(m.Info1->actions()[2]->text(), "&About");
  QStringList game;
  for (const QAction* item : m.Game1->actions()) game << item->text();
  EXPECT_EQ(game.size(), 5);
  EXPECT_EQ(game.back(), "&Check my logo setup...");
  EXPECT_EQ(m.MenuBar()->actions().back()->menu(), m.Help2) << "the last menu";
  EXPECT_EQ(m.Help2->title(), "H&elp");
  ASSERT_EQ(m.Help2->actions().size(), 1);
  EXPECT_EQ(m.Help2->actions()[0]->text(), "&Player's guide");
  EXPECT_EQ(m.Guide1->shortcut(), QKeySequence(Qt::Key_F1));
}

// The rectangles are x, y, width and height, and they interlock. The right column starts at 261, 4
// pixels past the 257-wide left one, and ends at 261 + 308 = 569, level with the top panel. Both
// columns end at the same height: 259 + 314 and 211 + 362 are both 573. Changing one rectangle
// usually means changing its neighbours too.
TEST_F(MainWindow, ControlsSitAtTheirPlaces) {
  TMainform& m = *Mainform;
  struct Place {
    const char* name;
    QWidget* control;
    QRect rect;
  };
  const Place places[] = {
      {"loadfilepanel", m.loadfilepanel, {0, 0, 569, 141}},
      {"Panel1", m.Panel1, {0, 144, 257, 111}},
      {"fullviewpanel", m.fullviewpanel, {261, 211, 308, 362}},
      {"Panel4", m.Panel4, {0, 259, 257, 314}},
      {"infopanel", m.infopanel, {261, 144, 308, 64}},
  };
  for (const Place& p : places) EXPECT_EQ(p.control->geometry(), p.rect) << p.name;
  // From here only sizes are compared, so these controls may move within their panels without
  // failing the test.
  EXPECT_EQ(m.previewpanel->size(), QSize(132, 100));
  EXPECT_EQ(m.previewimage->size(), QSize(127, 98));
  EXPECT_EQ(m.fullimage->size(), QSize(300, 357)) << "room for the tallest logo, 256";
  // QRect::bottom() is top + height - 1, the last row inside the rectangle, so a bar flush with
  // the client area ends at ClientHeight() - 1.
  EXPECT_EQ(m.StatusBar->geometry().bottom(), m.ClientHeight() - 1);
  EXPECT_EQ(m.StatusBar->width(), m.ClientWidth());
  // Outer 578 x 640 (540 and the other games below the boxes): a 4-pixel frame, a
  // caption bar and a menu bar of 19 pixels each.
  EXPECT_EQ(m.ClientWidth(), 570);
  // The 8 is the 4-pixel frame taken twice, at top and bottom, which leaves 594. The width loses
  // the same 8: 578 - 8 = 570.
  EXPECT_EQ(m.ClientHeight(), 640 - 8 - 19 - 19);
  const struct {
    QAbstractButton* button;
    const char* caption;
  } captions[] = {{m.loadbitmapbutton, "&Load Bitmap"}, {m.resizebutton, "&Resize"},
                  {m.locatebutton, "&Locate Halflife"}, {m.makewadbutton, "&Make WAD"},
                  {m.Helpbutton, "&Help"},           {m.fgabutton, "&FGA"},
                  {m.exitbutton, "E&xit"},           {m.r5, "Spline filter"},
                  {m.cs, "CounterStrike"},           {m.tfc, "Team Fortress"},
                  {m.save, "Save it to C:\\"}};
  for (const auto& c : captions) EXPECT_EQ(c.button->text(), c.caption);
}

// At 200 pixels the picture is wider than the 127-pixel box, so it is stretched over the whole 127
// x 98 without keeping its 4:1 shape. The two corner pixels prove it: the first is from the red
// left half, the last from the blue right half.
TEST_F(MainWindow, WidePictureIsPreviewedStretched) {
  WriteBmp("wide.bmp", Bmp24(200, 50, [](int x, int) {
             return x < 100 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
           }));
  SelectFile("c:\\", "wide.bmp");
  TMainform& m = *Mainform;
  EXPECT_EQ(m.previewpanel->Caption(), "");
  EXPECT_EQ(m.imagesize->text(), "Size: 200 x 50");
  EXPECT_TRUE(m.previewimage->Stretch());
  EXPECT_EQ(m.previewimage->PictureRect(), QRect(0, 0, 127, 98));
  const QImage shown = m.previewimage->Rendered();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(126, 97), qRgb(0, 0, 255));
  EXPECT_TRUE(dialogs_.boxes.empty());
}

// Only the width decides about stretching: 100 fits in 127, so the picture keeps its size although
// 300 rows exceed the box's 98. It is centred instead, at (127 - 100) / 2 = 13 and (98 - 300) / 2
// = -101.
TEST_F(MainWindow, TallPictureIsNotStretchedAndShowsItsMiddle) {
  WriteBmp("tall.bmp", Bmp24(100, 300, Thirds));
  SelectFile("c:\\", "tall.bmp");
  TMainform& m = *Mainform;
  EXPECT_EQ(m.imagesize->text(), "Size: 100 x 300");
  EXPECT_FALSE(m.previewimage->Stretch());
  EXPECT_EQ(m.previewimage->PictureRect(), QRect(13, -101, 100, 300));
  const QImage shown = m.previewimage->Rendered();
  // With the picture 101 rows above the box, box row 0 shows picture row 101 and box row 97 shows
  // row 198, both in the green third of 100 to 199.
  EXPECT_EQ(shown.pixel(13, 0), qRgb(0, 255, 0));
  // Column 112 is the picture's last, 13 + 100 - 1; column 12, just left of the picture, must stay
  // fully transparent.
  EXPECT_EQ(shown.pixel(112, 97), qRgb(0, 255, 0));
  EXPECT_EQ(qAlpha(shown.pixel(12, 50)), 0);
}

// The boundary case: stretching needs a width above 127, so a picture of exactly 127 stays as it
// is.
TEST_F(MainWindow, PictureOfExactlyTheBoxWidthIsNotStretched) {
  WriteBmp("edge.bmp", Bmp24(127, 10, Thirds));
  SelectFile("c:\\", "edge.bmp");
  EXPECT_FALSE(Mainform->previewimage->Stretch());
}

// The wide picture is selected first so that there is a size text and a stretched state to keep.
// When the second file fails to read, both must still be those of the 200 x 50 picture, not
// cleared or half updated.
TEST_F(MainWindow, UnreadableFileShowsTheErrorAndKeepsThePreviewState) {
  WriteBmp("wide.bmp", Bmp24(200, 50, Thirds));
  // The file has the "BM" signature of a bitmap but stops after five bytes, well short of a
  // complete header.
  WriteFileBytes(HostC("broken.bmp"), {'B', 'M', 1, 2, 3});
  SelectFile("c:\\", "wide.bmp");
  SelectFile("c:\\", "broken.bmp");
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].kind, RecordedBox::Kind::Error);
  EXPECT_EQ(dialogs_.boxes[0].title, "Vexilo");
  EXPECT_EQ(dialogs_.boxes[0].text, "Bitmap image is not valid.");
  EXPECT_EQ(Mainform->imagesize->text(), "Size: 200 x 50");
  EXPECT_TRUE(Mainform->previewimage->Stretch());
}

TEST_F(MainWindow, LoadWithNothingSelectedAsksForABitmap) {
  Mainform->loadbitmapbutton->click();
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].kind, RecordedBox::Kind::Warning);
  EXPECT_EQ(dialogs_.boxes[0].text, SSelectBitmapFirst);
  EXPECT_FALSE(Mainform->width->isEnabled());
  // Still the nine lines from the start: the load is refused before it logs anything.
  EXPECT_EQ(Mainform->log.Count(), 9);
}

TEST_F(MainWindow, LoadFillsTheEntriesAndLeavesResizeDisabled) {
  WriteBmp("logo.bmp", Bmp24(96, 64, Thirds));
  LoadFile("c:\\", "logo.bmp");
  TMainform& m = *Mainform;
  EXPECT_TRUE(dialogs_.boxes.empty());
  EXPECT_TRUE(m.width->isEnabled());
  EXPECT_TRUE(m.heightcombo->isEnabled());
  EXPECT_EQ(m.width->text(), "96");
  EXPECT_EQ(m.height->text(), "64");
  // The pixel total follows the entries: 96 * 64 = 6144.
  EXPECT_EQ(m.Label7->Caption(), "6144");
  EXPECT_FALSE(m.resizebutton->isEnabled()) << "Resize stays disabled though the entries changed";
  EXPECT_EQ(m.GetBitmapFileName(), "c:\\logo.bmp");
  EXPECT_EQ(m.fullimage->Picture().Bitmap().Width(), 96);
  EXPECT_EQ(m.tempimage->Picture().Bitmap().Height(), 64);
  EXPECT_EQ(m.StatusBar->PanelText(spImageSize), "Image size: 96 x 64 x 24");
  // Six lines are added to the nine of the start, so the lines of the first load have indexes 9 to
  // 14.
  EXPECT_EQ(m.log.Count(), 15);
}

// Loading fills two pictures that differ here: the full one is raised to 8 bits, and the status
// bar and log report that depth, while tempimage stays at 1 bit. Code that needs the depth must
// know which of the two it is asking.
TEST_F(MainWindow, OneBitPictureLoadsAsEightBits) {
  WriteBmp("mono.bmp", Bmp1(40, 20));
  LoadFile("c:\\", "mono.bmp");
  TMainform& m = *Mainform;
  EXPECT_EQ(m.StatusBar->PanelText(spImageSize), "Image size: 40 x 20 x 8");
  EXPECT_EQ(m.FullImageBitsPerPixel(), 8);
  EXPECT_EQ(m.tempimage->Picture().Bitmap().PixelFormat(), TPixelFormat::pf1bit)
      << "the working picture keeps its format";
  // Index 11 is the third line written by the load, after the nine from the start. An extra line
  // logged earlier would shift it.
  EXPECT_EQ(m.log[11], "Bitmap Pixelformat  : 8");
}

// The file is good when selected, so the preview raises no box, and is overwritten before the
// click, so the single box comes from the load. It fixes the order of steps: the entries are
// enabled and the file name is stored before the picture is read, whereas the log lines come only
// after a successful read.
TEST_F(MainWindow, LoadOfAFileThatWentBadKeepsTheStepsBeforeTheLoad) {
  WriteBmp("logo.bmp", Bmp24(32, 16, Thirds));
  SelectFile("c:\\", "logo.bmp");
  WriteFileBytes(HostC("logo.bmp"), {'X', 'Y'});
  Mainform->loadbitmapbutton->click();
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].text, "Bitmap image is not valid.");
  EXPECT_TRUE(Mainform->width->isEnabled());
  EXPECT_EQ(Mainform->GetBitmapFileName(), "c:\\logo.bmp");
  EXPECT_EQ(Mainform->log.Count(), 9);
}

TEST_F(MainWindow, BrowsingFollowsFoldersAndDrives) {
  MakeFolder("pictures\\Sub");
  WriteBmp("pictures\\a.BMP", Bmp24(2, 2, Thirds));
  WriteBmp("pictures\\b.txt", Bmp24(2, 2, Thirds));
  TMainform& m = *Mainform;
  // The path is given in capitals on purpose: folders are found regardless of case, and
  // Directory() then gives the name as it is on disk, with a small drive letter.
  ASSERT_TRUE(m.DirectoryListBox->SetDirectory("C:\\PICTURES"));
  EXPECT_EQ(m.DirectoryListBox->Directory(), "c:\\pictures");
  EXPECT_EQ(GetCurrentDir(), "c:\\pictures");
  // The mask ignores case too, so a.BMP passes *.bmp. b.txt is left out although it holds a valid
  // bitmap, since the name decides and not the content. Each name in Text() is followed by a
  // carriage return and line feed, the last one included.
  EXPECT_EQ(m.FileListBox->Text(), "a.BMP\r\n");
  EXPECT_EQ(m.FileListBox->FileName(), "") << "nothing is selected after a new read";
  m.FileListBox->SetItemIndex(0);
  EXPECT_EQ(m.FileListBox->FileName(), "c:\\pictures\\a.BMP");
  // The folder list: the path from the root, then the subfolders.
  ASSERT_EQ(m.DirectoryListBox->count(), 3);
  EXPECT_EQ(m.DirectoryListBox->LinePath(0), "c:\\");
  EXPECT_EQ(m.DirectoryListBox->LinePath(2), "c:\\pictures\\Sub");
  // Another drive, and back to the folder last shown on c:.
  m.DriveComboBox->SetDrive('z');
  EXPECT_EQ(m.DirectoryListBox->Drive(), 'z');
  // Only the start is compared, which leaves open the folder shown on z:.
  EXPECT_EQ(m.DirectoryListBox->Directory().rfind("z:\\", 0), 0u);
  m.DriveComboBox->SetDrive('c');
  EXPECT_EQ(m.DirectoryListBox->Directory(), "c:\\pictures");
  EXPECT_EQ(m.DriveComboBox->Drive(), 'c');
  // Each drive says what it is, and its tip is its host folder.
  const int c = m.DriveComboBox->findData('c'), z = m.DriveComboBox->findData('z');
  EXPECT_EQ(m.DriveComboBox->itemText(c), "c: (Vexilo files)");
  EXPECT_EQ(m.DriveComboBox->itemData(c, Qt::ToolTipRole).toString().toStdString(), driveC_);
  EXPECT_EQ(m.DriveComboBox->itemText(z), "z: (/)");
  EXPECT_TRUE(m.save->toolTip().contains(QString::fromStdString(driveC_)));
}

// The program's argument, as a file manager opens a picture with Vexilo: its folder is
// shown and the file selected, with its preview; anything else changes nothing.
TEST_F(MainWindow, PictureGivenByItsHostPathIsShownSelected) {
  MakeFolder("pictures");
  WriteBmp("pictures\\a.BMP", Bmp24(3, 5, Thirds));
  TMainform& m = *Mainform;
  EXPECT_FALSE(m.ShowPictureFile(HostC("pictures/missing.bmp")));
  EXPECT_FALSE(m.ShowPictureFile(HostC("nowhere/a.BMP")));
  EXPECT_EQ(m.FileListBox->FileName(), "");
  ASSERT_TRUE(m.ShowPictureFile(HostC("pictures/a.BMP")));
  EXPECT_EQ(m.FileListBox->FileName(), "c:\\pictures\\a.BMP");
  EXPECT_EQ(m.imagesize->text(), "Size: 3 x 5");
}

// Each window is already visible when click() or trigger() returns, so showing it does not hold up
// the caller as a modal dialog would.
TEST_F(MainWindow, OtherWindowsAreShownByTheirButtonsAndMenuItems) {
  TMainform& m = *Mainform;
  m.locatebutton->click();
  EXPECT_TRUE(Locateform->Visible());
  m.Helpbutton->click();
  EXPECT_TRUE(helpform->Visible());
  m.fgabutton->click();
  EXPECT_TRUE(fagform->Visible());
  m.About1->trigger();
  EXPECT_TRUE(aboutform->Visible());
}

}  // namespace

// ---- Faults seen under a display --------------------------------------------------------

namespace {

// The viewport's paints, with the row that was current at the last one.
class PaintWatch : public QObject {
 public:
  // A list widget is a scroll area that draws in its viewport, so the filter has to sit on the
  // viewport; on the list itself it would miss the painting of the entries.
  explicit PaintWatch(QListWidget* list) : list_(list) { list->viewport()->installEventFilter(this); }
  // The filter runs before the viewport handles the event, so the row noted is the one current as
  // that paint begins. Returning false passes the event on; true would swallow it and the list
  // would never be drawn.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      paintedRow = list_->currentRow();
    }
    return false;
  }
  int paints = 0;
  // currentRow() gives -1 when there is no current row, so -2 can only mean that no paint has been
  // seen.
  int paintedRow = -2;

 private:
  // Not owned: the list must outlive the watch's use, and the watch's own end removes it as a
  // filter.
  QListWidget* list_;
};

// visualItemRect() is in viewport coordinates, which is why the click goes to the viewport. The
// row must exist and be scrolled into view, or the click lands on no entry.
void ClickLine(QListWidget* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

}  // namespace

// The clicked row is already the current one, so no change of row is signalled; the click itself
// has to cause the new read. The load afterwards must also take the 20 x 30 now on disk and not
// the size first previewed.
TEST_F(MainWindow, ClickingTheSelectedFileAgainReadsTheFileAnew) {
  ShowMainWindow();
  WriteBmp("logo.bmp", Bmp24(10, 10, Thirds));
  SelectFile("c:\\", "logo.bmp");
  ASSERT_EQ(Mainform->imagesize->text(), "Size: 10 x 10");
  WriteBmp("logo.bmp", Bmp24(20, 30, Thirds));  // changed on disk, still selected
  ClickLine(Mainform->FileListBox, 0);
  EXPECT_EQ(Mainform->imagesize->text(), "Size: 20 x 30");
  Mainform->loadbitmapbutton->click();
  EXPECT_EQ(Mainform->width->text(), "20");
  EXPECT_EQ(Mainform->height->text(), "30");
  // A click on the empty space below the entries is no click on a file.
  WriteBmp("logo.bmp", Bmp24(40, 40, Thirds));
  // The point is 3 pixels above the bottom of the viewport, which is below the entries only while
  // the list is short. The file is 40 x 40 by now, so the unchanged size text shows that nothing
  // was read.
  QTest::mouseClick(Mainform->FileListBox->viewport(), Qt::LeftButton, {},
                    QPoint(5, Mainform->FileListBox->viewport()->height() - 3));
  EXPECT_EQ(Mainform->imagesize->text(), "Size: 20 x 30");
}

TEST_F(MainWindow, ErrorBoxOfABadFileComesAfterTheListShowsItsSelection) {
  ShowMainWindow();
  WriteBmp("a.bmp", Bmp24(2, 2, Thirds));
  WriteFileBytes(HostC("b.bmp"), {'B', 'M', 1, 2, 3});
  // A window that is not yet exposed gets no paint events, so without this wait the count below
  // could stay 0 for the wrong reason.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Mainform->Window()));
  SelectFile("c:\\", "a.bmp");
  // Paints still pending from selecting a.bmp are carried out before the watch exists, so that it
  // counts only those caused by the click.
  QApplication::processEvents();
  PaintWatch watch(Mainform->FileListBox);
  int paintsAtBox = -1, rowAtBox = -1;
  // The values are taken at the moment the box comes up, as later paints would hide a wrong order.
  // Were the box to come first, they would be 0 paints and row -2.
  dialogs_.onBox = [&] {
    paintsAtBox = watch.paints;
    rowAtBox = watch.paintedRow;
  };
  ClickLine(Mainform->FileListBox, 1);
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].text, "Bitmap image is not valid.");
  EXPECT_GE(paintsAtBox, 1) << "the list was not painted before the box";
  EXPECT_EQ(rowAtBox, 1) << "the list was painted with the old selection";
}

// Enter presses a focused button, as Space does (the keypad's too), and loads the
// picture selected in the file list, as a double click does.
TEST_F(MainWindow, EnterPressesTheFocusedButtonAndLoadsTheSelectedFile) {
  ShowMainWindow();
  TMainform& m = *Mainform;
  for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
    // Closed in each round, so that its being visible afterwards is due to this key and not to the
    // one before.
    helpform->Close();
    m.Helpbutton->setFocus();
    // Key_Enter is the key on the keypad and arrives with the keypad modifier; Key_Return is the
    // main one and has none.
    QTest::keyClick(m.Helpbutton, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_TRUE(helpform->Visible()) << key;
  }
  m.resizebutton->setFocus();
  QTest::keyClick(m.resizebutton, Qt::Key_Return);  // disabled: nothing
  EXPECT_TRUE(dialogs_.boxes.empty());

  WriteBmp("logo.bmp", Bmp24(40, 30, Thirds));
  SelectFile("c:\\", "logo.bmp");
  // Selecting only previews: the full picture is still empty here, so the width of 40 below can
  // only come from the Return key.
  ASSERT_TRUE(m.fullimage->Picture().Bitmap().Empty());
  QTest::keyClick(m.FileListBox, Qt::Key_Return);
  EXPECT_EQ(m.fullimage->Picture().Bitmap().Width(), 40);
  EXPECT_EQ(m.GetBitmapFileName(), "c:\\logo.bmp");
  EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(MainWindow, TypingInTheFolderListSelectsTheFolderOfThatName) {
  ShowMainWindow();
  for (const char* folder : {"apple", "Banana", "berry", "cherry"}) MakeFolder(folder);
  TDirectoryListBox* list = Mainform->DirectoryListBox;
  ASSERT_TRUE(list->SetDirectory("c:\\"));
  list->setFocus();
  // This reads the highlighted line, which typing moves; Directory() is the folder opened, which
  // the test checks only after Return.
  const auto selected = [&] { return list->LinePath(list->currentRow()); };
  QTest::keyClick(list, Qt::Key_B);
  EXPECT_EQ(selected(), "c:\\Banana");
  QTest::keyClick(list, Qt::Key_B);  // the same letter again: the next name with it
  EXPECT_EQ(selected(), "c:\\berry");
  // Letters typed within the input interval are joined into one search text. The wait outlasts the
  // interval, so "ch" starts afresh instead of being added to the two b's.
  QTest::qWait(QApplication::keyboardInputInterval() + 100);
  QTest::keyClicks(list, "ch");  // letters typed together make one name
  EXPECT_EQ(selected(), "c:\\cherry");
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(list->Directory(), "c:\\cherry");
}

TEST_F(MainWindow, WindowIsItsDesignedSizeUnderItsMenuBar) {
  ShowMainWindow();
  EXPECT_EQ(Mainform->MenuBar()->height(), 19);
  // The window's height includes the menu bar: 594 + 19 = 613. ClientHeight() leaves the bar out,
  // giving the same 594 as the sum in ControlsSitAtTheirPlaces.
  EXPECT_EQ(Mainform->Window()->size(), QSize(570, 613));
  EXPECT_EQ(Mainform->ClientHeight(), 613 - 19);
}

TEST_F(MainWindow, StatusBarAndPixelTotalShowTheirWholeTexts) {
  ShowMainWindow();
  TMainform& m = *Mainform;
  const std::string size = "Image size: 4000 x 3000 x 24";
  m.StatusBar->SetPanelText(spImageSize, size);
  // The text has 140 - 2 - 2 - 3 = 133 pixels. It is measured in the panel's own font, which may
  // differ from the bar's when a text is long; the filter panel beside it must keep the bar's
  // font.
  EXPECT_LE(QFontMetrics(m.StatusBar->PanelFont(spImageSize)).horizontalAdvance(QString::fromStdString(size)),
            140 - 2 - 2 - 3);
  EXPECT_EQ(m.StatusBar->PanelFont(spFilter), m.StatusBar->font()) << "a short text keeps the font";
  m.width->setText("99999");
  m.height->setText("99999");
  // Ten digits, the longest total the entries allow, and beyond 32 bits: a product computed in a
  // 32-bit integer would show another number here.
  ASSERT_EQ(m.Label7->text(), "9999800001");
  EXPECT_LE(QFontMetrics(m.Label7->font()).horizontalAdvance(m.Label7->text()),
            m.Label7->contentsRect().width());
  // 96 * 128 = 12288 is short enough for the normal font, so the fitting must start from the
  // window's font each time and not from the one last reduced.
  m.width->setText("96");
  m.height->setText("128");
  EXPECT_EQ(m.Label7->font(), m.Label7->parentWidget()->font()) << "back to the window's font";
}

// A nullptr does not mean the same in each field. For menu it demands that none of the menus
// looked at is open, for shownWindow that the help window stays hidden, but for focused it only
// skips the check.
struct MnemonicCase {
  const char* name;
  std::vector<Qt::Key> presses;  // each with Alt
  const char* menu;              // the menu open afterwards, or nullptr
  const char* focused;           // the focused button's caption, or nullptr
  const char* shownWindow;       // a window a press showed, or nullptr
};

class Mnemonic : public ProgramWindows, public ::testing::WithParamInterface<MnemonicCase> {};

TEST_P(Mnemonic, MenuComesFirstAndSharedLettersCycle) {
  const MnemonicCase& c = GetParam();
  ShowMainWindow();
  TMainform& m = *Mainform;
  // Qt reports a focus widget only for the active window, so without this focusWidget() could be
  // null and the key presses would have no target.
  QApplication::setActiveWindow(m.Window());
  // A known starting point, which shares none of the tested letters; the order in which a shared
  // letter cycles is counted from here.
  m.exitbutton->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), m.exitbutton);
  // The focus widget is asked for anew at each press, because the press before may have moved the
  // focus.
  for (Qt::Key key : c.presses) QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
  QMenu* open = nullptr;
  // Only these four menus are looked at, so a case that expects another one needs it added here.
  for (QMenu* menu : {m.File1, m.Info1, m.Game1, m.Colours1})
    if (menu->isVisible()) open = menu;
  EXPECT_EQ(open ? open->title().toStdString() : "", c.menu ? c.menu : "");
  if (open) open->hide();
  // The cast gives null if the focus is on something other than a push button, and the comparison
  // then fails with an empty caption instead of crashing.
  const auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
  if (c.focused) {
    EXPECT_EQ(focused ? focused->text().toStdString() : "", c.focused);
  }
  // "help" is the only name understood; any other text in shownWindow would count as the help
  // window staying hidden.
  EXPECT_EQ(helpform->Visible(), c.shownWindow && std::string(c.shownWindow) == "help");
  // The buttons sharing L would leave these traces if pressed: Locate shows its window, and Load
  // with no file selected brings up a warning box.
  EXPECT_FALSE(Locateform->Visible()) << "a shared letter presses no button";
  EXPECT_TRUE(dialogs_.boxes.empty()) << "a shared letter presses no button";
}

// The three L cases trace the cycle: one press reaches Load, two reach Locate and three are back
// at Load, so exactly two buttons take turns. H belongs to the Help button alone, as the Help menu
// uses e, and so it presses at once.
const MnemonicCase kMnemonics[] = {
    {"file_menu_before_fga_button", {Qt::Key_F}, "&File", nullptr, nullptr},
    {"info_menu", {Qt::Key_I}, "&Info", nullptr, nullptr},
    {"shared_letter_focuses_the_first", {Qt::Key_L}, nullptr, "&Load Bitmap", nullptr},
    {"shared_letter_again_the_next", {Qt::Key_L, Qt::Key_L}, nullptr, "&Locate Halflife", nullptr},
    {"shared_letter_goes_round", {Qt::Key_L, Qt::Key_L, Qt::Key_L}, nullptr, "&Load Bitmap", nullptr},
    {"own_letter_presses_the_button", {Qt::Key_H}, nullptr, "&Help", "help"},
};

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Keys, Mnemonic, ::testing::ValuesIn(kMnemonics),
                         [](const auto& row) { return std::string(row.param.name); });
