// Pictures of every kind in the window: opened by dropping a file or through the file
// dialog, the folder remembered for the next run, the best size, the fits and a
// transparent colour.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <tuple>

#include "app/main_window.h"
#include "app/game_locator_window.h"
#include "platform/dospath.h"
#include "platform/ui/filectrls.h"
#include "platform/ui/image.h"
#include "tests/gui/gui_support.h"
#include "tests/support/bitmap_helpers.h"
#include "tests/support/png_writer.h"
#include "picture_formats/picture_files.h"

namespace fs = std::filesystem;

namespace {

class WindowPictures : public ProgramWindows {
 protected:
  // The main window holds the picture file as read whole, and says nothing.
  void ExpectLoaded(const std::string& hostPath) {
    ASSERT_TRUE(dialogs_.boxes.empty()) << dialogs_.boxes[0].text;
    TBitmap whole;
    LoadPictureFile(hostPath, whole);
    EXPECT_EQ(Mainform->width->text().toInt(), whole.Width());
    EXPECT_EQ(Mainform->height->text().toInt(), whole.Height());
    EXPECT_EQ(StoredRows(Mainform->fullimage->Picture().Bitmap()), StoredRows(whole));
  }

  // A copy of a test picture on drive c:, in folder "pictures".
  std::string CopyPicture(const std::string& testPicture, const std::string& name) {
    MakeFolder("pictures");
    const std::string host = HostC("pictures\\" + name);
    fs::copy_file(TestData("pictures/" + testPicture), host, fs::copy_options::overwrite_existing);
    return host;
  }

  static void Drop(const std::string& hostPath) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(hostPath))});
    // As the desktop delivers a drop: the drag enters the window, then is let go.
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Mainform->Window(), &enter);
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Mainform->Window(), &drop);
  }
};

TEST_F(WindowPictures, ADroppedPictureIsLoadedWithItsTransparency) {
  ShowMainWindow();  // a window takes drops once the splash has gone
  TMainform& m = *Mainform;
  // A phone's photo and a vector logo (drawn at its natural size) as well.
  for (const auto& [file, name, height] : {std::tuple{"heic/alpha.heic", "Photo.HEIC", 16},
                                           std::tuple{"svg/logo.svg", "logo.svg", 32}}) {
    SCOPED_TRACE(file);
    Drop(CopyPicture(file, name));
    ASSERT_TRUE(dialogs_.boxes.empty()) << dialogs_.boxes[0].text;
    EXPECT_EQ(m.fullimage->Picture().Bitmap().Height(), height);
    EXPECT_EQ(m.fullimage->Picture().Bitmap().AlphaFormat(), TAlphaFormat::afDefined);
  }
  const std::string png = CopyPicture("png/rgba.png", "Logo.PNG");
  Drop(png);
  ASSERT_TRUE(dialogs_.boxes.empty()) << dialogs_.boxes[0].text;
  EXPECT_EQ(m.GetBitmapFileName(), HostToDosPath(png));
  const TBitmap& full = m.fullimage->Picture().Bitmap();
  EXPECT_EQ(full.Width(), 24);
  EXPECT_EQ(full.Height(), 16);
  EXPECT_EQ(full.AlphaFormat(), TAlphaFormat::afDefined);
  EXPECT_EQ(m.width->text(), "24");
  EXPECT_EQ(m.imagesize->text(), "Size: 24 x 16");

  // A file Vexilo does not read is refused in one box, and nothing changes: not the
  // picture, not the folder the lists show (here another one than the dropped file's).
  MakeFolder("elsewhere");
  WriteFileBytes(HostC("elsewhere\\notes.txt"), {'h', 'i'});
  WriteFileBytes(HostC("elsewhere\\text.png"), {'h', 'i'});
  const struct {
    const char* name;
    RecordedBox::Kind kind;
    const char* says;
  } refused[] = {
      {"notes.txt", RecordedBox::Kind::Warning, "reads BMP, PNG, JPEG, GIF, WebP, HEIC, AVIF and SVG"},
      {"text.png", RecordedBox::Kind::Error, "PNG image is not valid"},
  };
  for (const auto& file : refused) {
    SCOPED_TRACE(file.name);
    dialogs_.boxes.clear();
    Drop(HostC(std::string("elsewhere\\") + file.name));
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].kind, file.kind);
    EXPECT_NE(dialogs_.boxes[0].text.find(file.says), std::string::npos) << dialogs_.boxes[0].text;
    EXPECT_EQ(m.GetBitmapFileName(), HostToDosPath(png));
    EXPECT_EQ(m.DirectoryListBox->Directory(), "c:\\pictures");
    EXPECT_EQ(m.FileListBox->Item(m.FileListBox->ItemIndex()), "Logo.PNG");
    EXPECT_EQ(m.fullimage->Picture().Bitmap().Width(), 24);
  }
}

// A large picture is previewed from a reduced reading where its format allows (here the
// first pass of an interlaced PNG), with its own size told; Load reads it whole. A
// picture read whole for the preview is loaded from there: the same picture.
TEST_F(WindowPictures, ALargePictureIsPreviewedReducedAndLoadedWhole) {
  MakeFolder("large");
  WriteTestPng(HostC("large\\interlaced.png"), 1030, 800, true);
  WriteTestPng(HostC("large\\plain.png"), 1030, 800, false);
  TMainform& m = *Mainform;
  SelectFile("c:\\large", "interlaced.png");
  EXPECT_EQ(m.imagesize->text(), "Size: 1030 x 800");
  EXPECT_EQ(m.previewimage->Picture().Bitmap().Width(), 129) << "the first pass";
  EXPECT_TRUE(m.previewimage->Stretch());
  m.loadbitmapbutton->click();
  ExpectLoaded(HostC("large/interlaced.png"));
  EXPECT_EQ(m.width->text(), "1030");
  EXPECT_EQ(m.log[m.log.Count() - 3], "Loaded BMP Width    : 1030");

  LoadFile("c:\\large", "plain.png");
  EXPECT_EQ(m.previewimage->Picture().Bitmap().Width(), 1030) << "read whole";
  ExpectLoaded(HostC("large/plain.png"));
  EXPECT_EQ(StoredRows(m.tempimage->Picture().Bitmap()),
            StoredRows(m.fullimage->Picture().Bitmap()));
}

// A large picture that can only be read whole is read for the preview on a thread of
// its own: the window answers meanwhile, shows it once read, drops it when another file
// is chosen first, and Load waits for it rather than reading the file a second time.
TEST_F(WindowPictures, ALargePictureReadWholeIsReadOnAThreadOfItsOwn) {
  MakeFolder("large");
  WriteTestPng(HostC("large\\big.png"), 1500, 800, false);
  WriteBmp("large\\small.bmp", Bmp24(30, 20, [](int, int) { return Rgb{1, 2, 3}; }));
  TMainform& m = *Mainform;
  const auto waitForPreview = [&m] {
    for (int i = 0; i < 500 && m.imagesize->text() == "Size: reading..."; ++i)
      QTest::qWait(10);
  };

  SelectFile("c:\\large", "big.png");
  EXPECT_EQ(m.imagesize->text(), "Size: reading...");
  EXPECT_TRUE(m.previewimage->Picture().Bitmap().Empty());
  waitForPreview();
  EXPECT_EQ(m.imagesize->text(), "Size: 1500 x 800");
  EXPECT_EQ(m.previewimage->Picture().Bitmap().Width(), 1500);

  // Another file chosen before the reading ends: the reading is dropped.
  SelectFile("c:\\large", "small.bmp");
  SelectFile("c:\\large", "big.png");
  SelectFile("c:\\large", "small.bmp");
  QTest::qWait(50);
  EXPECT_EQ(m.imagesize->text(), "Size: 30 x 20");
  EXPECT_EQ(m.previewimage->Picture().Bitmap().Width(), 30);

  // Load while the preview is read: it waits for the reading and takes its picture.
  SelectFile("c:\\large", "big.png");
  m.loadbitmapbutton->click();
  EXPECT_EQ(m.imagesize->text(), "Size: 1500 x 800");
  ExpectLoaded(HostC("large/big.png"));
  QTest::qWait(20);
  EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(WindowPictures, FileOpenStartsInTheShownFolderAndLoadsTheChoice) {
  const std::string jpeg = CopyPicture("jpeg/rgb.jpg", "photo.jpg");
  TMainform& m = *Mainform;
  dialogs_.fileAnswer = jpeg;
  const std::string shown = DosToHostPath(m.DirectoryListBox->Directory());
  m.Open1->trigger();
  EXPECT_EQ(dialogs_.openFileStartFolder, shown);
  EXPECT_EQ(m.GetBitmapFileName(), HostToDosPath(jpeg));
  EXPECT_FALSE(m.fullimage->Picture().Bitmap().Empty());
  // A cancelled dialog changes nothing.
  m.Open1->trigger();
  EXPECT_EQ(m.GetBitmapFileName(), HostToDosPath(jpeg));
  EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(WindowPictures, ThePictureAndGameFoldersAreRememberedForTheNextRun) {
  CopyPicture("gif/opaque.gif", "a.gif");
  MakeFolder("game");
  WriteFileBytes(HostC("game\\hl_linux"), {1});
  LoadFile("c:\\pictures", "a.gif");
  ASSERT_TRUE(Locateform->DirectoryListBox1->SetDirectory("c:\\game"));
  Locateform->Button1->click();
  ASSERT_TRUE(Mainform->GetGameDirLocated());

  Restart();
  EXPECT_EQ(Mainform->DirectoryListBox->Directory(), "c:\\pictures");
  EXPECT_TRUE(Mainform->GetGameDirLocated());
  EXPECT_EQ(Mainform->GetGameDir(), "c:\\game");

  // A game folder that no longer holds the game is not taken again.
  fs::remove(HostC("game\\hl_linux"));
  Restart();
  EXPECT_FALSE(Mainform->GetGameDirLocated());
}

TEST_F(WindowPictures, BestSizeFillsTheEntriesForTheEdition) {
  TMainform& m = *Mainform;
  m.bestsizebutton->click();
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].text, SLoadBitmapFirst);

  WriteBmp("wide.bmp", Bmp24(400, 100, [](int, int) { return Rgb{9, 9, 9}; }));
  LoadFile("c:\\", "wide.bmp");
  m.bestsizebutton->click();
  EXPECT_EQ(m.width->text(), "192");
  EXPECT_EQ(m.height->text(), "48");
  EXPECT_TRUE(m.resizebutton->isEnabled());
  m.EditionSteam1->trigger();
  WriteBmp("square.bmp", Bmp24(50, 50, [](int, int) { return Rgb{9, 9, 9}; }));
  LoadFile("c:\\", "square.bmp");
  m.BestSize1->trigger();
  EXPECT_EQ(m.width->text(), "112");
  EXPECT_EQ(m.height->text(), "112");
}

// Pad from the Picture menu: the resized picture keeps its shape between see-through
// bands; a transparent colour chosen in the dialog makes that colour see-through.
TEST_F(WindowPictures, TheFitAndTheTransparentColourReachThePicture) {
  TMainform& m = *Mainform;
  WriteBmp("wide.bmp", Bmp24(200, 100, [](int x, int) {
             return x < 100 ? Rgb{0, 255, 0} : Rgb{200, 0, 0};
           }));
  LoadFile("c:\\", "wide.bmp");
  m.FitPad1->trigger();
  EXPECT_EQ(m.GetFit(), PictureFit::Pad);
  m.width->setText("32");
  m.height->setText("32");
  m.resizebutton->click();
  const TBitmap& full = m.fullimage->Picture().Bitmap();
  ASSERT_EQ(full.AlphaFormat(), TAlphaFormat::afDefined);
  EXPECT_EQ(full.ScanLine(0)[3], 0);    // the band above
  EXPECT_EQ(full.ScanLine(16)[3], 255);  // the picture

  dialogs_.colourAnswer = ChosenColour{0, 255, 0};
  m.KeyColour1->trigger();
  EXPECT_TRUE(m.NoKeyColour1->isEnabled());
  const TBitmap& keyed = m.fullimage->Picture().Bitmap();
  ASSERT_EQ(keyed.AlphaFormat(), TAlphaFormat::afDefined);
  EXPECT_EQ(keyed.Width(), 200);  // loaded again, whole
  EXPECT_EQ(keyed.ScanLine(50)[4 * 10 + 3], 0);
  EXPECT_EQ(keyed.ScanLine(50)[4 * 150 + 3], 255);
  // The see-through part shows over light and dark squares, not as its own colour.
  const QImage shown = m.fullimage->Rendered();
  EXPECT_NE(shown.pixelColor(m.fullimage->width() / 2 - 60, m.fullimage->height() / 2),
            QColor(0, 255, 0));

  m.NoKeyColour1->trigger();
  EXPECT_EQ(m.fullimage->Picture().Bitmap().AlphaFormat(), TAlphaFormat::afIgnored);

  dialogs_.numberAnswer = 80;
  m.AlphaThreshold1->trigger();
  EXPECT_EQ(m.GetAlphaThreshold(), 80);
}

}  // namespace
