// The main window: its start, its places, browsing with the preview and "&Load Bitmap".
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "app/unit1_mainform.h"
#include "app/unit2_splash.h"
#include "app/unit4_locateform.h"
#include "app/unit6_helpform.h"
#include "app/unit7_aboutform.h"
#include "app/unit8_fagform.h"
#include "platform/system.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/filectrls.h"
#include "platform/ui/image.h"
#include "tests/gui/gui_support.h"

namespace {

using MainWindow = ProgramWindows;

Rgb Thirds(int, int y) {
  // Top third red, middle third green, bottom third blue of a 300-row picture.
  if (y < 100) return {255, 0, 0};
  if (y < 200) return {0, 255, 0};
  return {0, 0, 255};
}

TEST_F(MainWindow, StartsWithEveryWindowCreatedHiddenAndTheMainOneFirst) {
  ASSERT_NE(Mainform, nullptr);
  EXPECT_EQ(app_->MainForm(), Mainform);
  const TForm* const others[] = {Locateform, Form2, helpform, fagform, aboutform};
  for (const TForm* form : others) {
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->Visible());
  }
  EXPECT_FALSE(Mainform->Visible());
  EXPECT_EQ(app_->Title(), "Vexilo");
  EXPECT_EQ(Mainform->Caption().rfind("Vexilo - Beta 2.3 - By ", 0), 0u) << Mainform->Caption();
}

TEST_F(MainWindow, StartState) {
  TMainform& m = *Mainform;
  EXPECT_EQ(m.StatusBar->PanelText(spImageSize), "Image size:");
  EXPECT_EQ(m.StatusBar->PanelText(spFilter), "Filter: Bell");
  EXPECT_EQ(m.StatusBar->PanelText(spTime), "Time:");
  EXPECT_EQ(m.StatusBar->PanelText(spState), "Idle");
  for (QWidget* w : std::initializer_list<QWidget*>{m.width, m.height, m.widthcombo,
                                                    m.heightcombo, m.resizebutton}) {
    EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
  }
  EXPECT_TRUE(m.r4->isChecked());
  EXPECT_EQ(m.SelectedFilterIndex(), 3);
  EXPECT_FALSE(m.cs->isChecked());
  EXPECT_FALSE(m.tfc->isChecked());
  EXPECT_FALSE(m.save->isChecked());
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
  EXPECT_EQ(m.heightcombo->itemText(15), "256");
  EXPECT_EQ(m.width->maxLength(), 5);
  // The folder list shows "c:\" and made it current before the locator was created.
  EXPECT_EQ(m.DirectoryListBox->Directory(), "c:\\");
  EXPECT_EQ(GetCurrentDir(), "c:\\");
  EXPECT_EQ(Locateform->DirectoryListBox1->Directory(), "c:\\");
  EXPECT_EQ(m.FileListBox->Mask(), "*.bmp");
  EXPECT_EQ(m.log.Count(), 9);
  EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(MainWindow, MenuHoldsItsItemsInOrder) {
  TMainform& m = *Mainform;
  EXPECT_EQ(m.File1->title(), "&File");
  EXPECT_EQ(m.Info1->title(), "&Info");
  ASSERT_EQ(m.File1->actions().size(), 1);
  EXPECT_EQ(m.File1->actions()[0]->text(), "E&xit");
  ASSERT_EQ(m.Info1->actions().size(), 3);
  EXPECT_EQ(m.Info1->actions()[0]->text(), "&Help");
  EXPECT_EQ(m.Info1->actions()[1]->text(), "&F.A.G");
  EXPECT_EQ(m.Info1->actions()[2]->text(), "&About");
}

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
      {"fullviewpanel", m.fullviewpanel, {261, 211, 308, 262}},
      {"Panel4", m.Panel4, {0, 259, 257, 214}},
      {"infopanel", m.infopanel, {261, 144, 308, 64}},
  };
  for (const Place& p : places) EXPECT_EQ(p.control->geometry(), p.rect) << p.name;
  EXPECT_EQ(m.previewpanel->size(), QSize(132, 100));
  EXPECT_EQ(m.previewimage->size(), QSize(127, 98));
  EXPECT_EQ(m.fullimage->size(), QSize(300, 257)) << "room for the tallest logo, 256";
  EXPECT_EQ(m.StatusBar->geometry().bottom(), m.ClientHeight() - 1);
  EXPECT_EQ(m.StatusBar->width(), m.ClientWidth());
  // Outer 578 x 540: a 4-pixel frame, a caption bar and a menu bar of 19 pixels each.
  EXPECT_EQ(m.ClientWidth(), 570);
  EXPECT_EQ(m.ClientHeight(), 540 - 8 - 19 - 19);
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

TEST_F(MainWindow, TallPictureIsNotStretchedAndShowsItsMiddle) {
  WriteBmp("tall.bmp", Bmp24(100, 300, Thirds));
  SelectFile("c:\\", "tall.bmp");
  TMainform& m = *Mainform;
  EXPECT_EQ(m.imagesize->text(), "Size: 100 x 300");
  EXPECT_FALSE(m.previewimage->Stretch());
  EXPECT_EQ(m.previewimage->PictureRect(), QRect(13, -101, 100, 300));
  const QImage shown = m.previewimage->Rendered();
  EXPECT_EQ(shown.pixel(13, 0), qRgb(0, 255, 0));
  EXPECT_EQ(shown.pixel(112, 97), qRgb(0, 255, 0));
  EXPECT_EQ(qAlpha(shown.pixel(12, 50)), 0);
}

TEST_F(MainWindow, PictureOfExactlyTheBoxWidthIsNotStretched) {
  WriteBmp("edge.bmp", Bmp24(127, 10, Thirds));
  SelectFile("c:\\", "edge.bmp");
  EXPECT_FALSE(Mainform->previewimage->Stretch());
}

TEST_F(MainWindow, UnreadableFileShowsTheErrorAndKeepsThePreviewState) {
  WriteBmp("wide.bmp", Bmp24(200, 50, Thirds));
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
  EXPECT_EQ(dialogs_.boxes[0].text, "Please select a Bitmap first!");
  EXPECT_FALSE(Mainform->width->isEnabled());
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
  EXPECT_EQ(m.Label7->Caption(), "6144");
  EXPECT_FALSE(m.resizebutton->isEnabled()) << "Resize stays disabled though the entries changed";
  EXPECT_EQ(m.GetBitmapFileName(), "c:\\logo.bmp");
  EXPECT_EQ(m.fullimage->Picture().Bitmap().Width(), 96);
  EXPECT_EQ(m.tempimage->Picture().Bitmap().Height(), 64);
  EXPECT_EQ(m.StatusBar->PanelText(spImageSize), "Image size: 96 x 64 x 24");
  EXPECT_EQ(m.log.Count(), 15);
}

TEST_F(MainWindow, OneBitPictureLoadsAsEightBits) {
  WriteBmp("mono.bmp", Bmp1(40, 20));
  LoadFile("c:\\", "mono.bmp");
  TMainform& m = *Mainform;
  EXPECT_EQ(m.StatusBar->PanelText(spImageSize), "Image size: 40 x 20 x 8");
  EXPECT_EQ(m.FullImageBitsPerPixel(), 8);
  EXPECT_EQ(m.tempimage->Picture().Bitmap().PixelFormat(), TPixelFormat::pf1bit)
      << "the working picture keeps its format";
  EXPECT_EQ(m.log[11], "Bitmap Pixelformat  : 8");
}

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
  ASSERT_TRUE(m.DirectoryListBox->SetDirectory("C:\\PICTURES"));
  EXPECT_EQ(m.DirectoryListBox->Directory(), "c:\\pictures");
  EXPECT_EQ(GetCurrentDir(), "c:\\pictures");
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
  EXPECT_EQ(m.DirectoryListBox->Directory().rfind("z:\\", 0), 0u);
  m.DriveComboBox->SetDrive('c');
  EXPECT_EQ(m.DirectoryListBox->Directory(), "c:\\pictures");
  EXPECT_EQ(m.DriveComboBox->Drive(), 'c');
}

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
