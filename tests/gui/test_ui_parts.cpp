// The parts of the Qt platform side on their own: file masks, the error display's text,
// the guard and the picture box.
#include <QImage>

#include "platform/sysutils.h"
#include "platform/ui/application.h"
#include "platform/ui/filemask.h"
#include "platform/ui/image.h"
#include "platform/ui/mnemonics.h"
#include "tests/gui/gui_support.h"

namespace {

// One row of the table: a file name, a mask that may hold several patterns parted by ";", and
// whether they match.
struct MaskCase {
  const char* name;
  const char* mask;
  bool matches;
};

class FileMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FileMask, MatchesWithoutRegardToCase) {
  EXPECT_EQ(MatchesMask(GetParam().name, GetParam().mask), GetParam().matches)
      << GetParam().name << " against " << GetParam().mask;
}

// A pattern must cover the whole name, so *.bmp refuses logo.bmp.txt and hl.exe refuses xhl.exe. A
// star may stand for nothing, as in .bmp, while ? takes exactly one character. One matching
// pattern of a list is enough, and a list of empty patterns matches nothing. *a*a*a* needs three
// letters a, which "aa" does not have.
INSTANTIATE_TEST_SUITE_P(
    Masks, FileMask,
    ::testing::Values(MaskCase{"logo.bmp", "*.bmp", true}, MaskCase{"LOGO.BMP", "*.bmp", true},
                      MaskCase{"logo.bmp.txt", "*.bmp", false},
                      MaskCase{"logobmp", "*.bmp", false}, MaskCase{".bmp", "*.bmp", true},
                      MaskCase{"HL.EXE", "hl.exe;hl_linux", true},
                      MaskCase{"hl_linux", "hl.exe;hl_linux", true},
                      MaskCase{"Hl_Linux", "hl.exe;hl_linux", true},
                      MaskCase{"hl.exe.bak", "hl.exe;hl_linux", false},
                      MaskCase{"xhl.exe", "hl.exe;hl_linux", false},
                      MaskCase{"a.b", "?.?", true}, MaskCase{"ab.b", "?.?", false},
                      MaskCase{"anything", "*.*;*", true}, MaskCase{"x", ";", false},
                      MaskCase{"aaa", "*a*a*a*", true}, MaskCase{"aa", "*a*a*a*", false}));

struct DisplayCase {
  const char* message;
  const char* shown;
};

class ErrorDisplay : public ::testing::TestWithParam<DisplayCase> {};

// The last character decides. Space, ")", "," and "-" sort before the full stop and get none, nor
// does the full stop itself; "/" is the very next character and gets one, like digits and letters.
// An empty message stays empty.
TEST_P(ErrorDisplay, AddsAFullStopAfterCharactersThatSortAfterIt) {
  EXPECT_EQ(ErrorDisplayText(GetParam().message), GetParam().shown);
}

// The last row ends in the byte A9, which must count as above the full stop; taken as a signed
// char it would be negative and sort before it.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorDisplay,
    ::testing::Values(DisplayCase{"", ""}, DisplayCase{"Done.", "Done."},
                      DisplayCase{"'a' is not a valid integer value",
                                  "'a' is not a valid integer value."},
                      DisplayCase{"ends in a space ", "ends in a space "},
                      DisplayCase{"ends in a comma,", "ends in a comma,"},
                      DisplayCase{"ends in a hyphen-", "ends in a hyphen-"},
                      DisplayCase{"ends in a slash/", "ends in a slash/."},
                      DisplayCase{"ends in a digit 7", "ends in a digit 7."},
                      DisplayCase{"Cannot create file c:\\x)", "Cannot create file c:\\x)"},
                      DisplayCase{"ends in \xC3\xA9", "ends in \xC3\xA9."}));

// A caption's mnemonic letter and its text as drawn: "&&" is a plain ampersand.
TEST(Captions, MnemonicAndShownText) {
  // The mnemonic is given in lower case, so "&Load Bitmap" yields l. A caption without one yields
  // a null QChar, also when a lone ampersand ends it; that ampersand is not drawn.
  const struct {
    const char* caption;
    QChar mnemonic;
    const char* shown;
  } cases[] = {{"&Load Bitmap", QChar('l'), "Load Bitmap"},
               {"E&xit", QChar('x'), "Exit"},
               {"Fish && &Chips", QChar('c'), "Fish & Chips"},
               {"No mnemonic", QChar(), "No mnemonic"},
               {"Trailing &", QChar(), "Trailing &"}};
  for (const auto& c : cases) {
    EXPECT_EQ(MnemonicOf(QString::fromUtf8(c.caption)), c.mnemonic) << c.caption;
    EXPECT_EQ(CaptionAsShown(QString::fromUtf8(c.caption)).toStdString(), c.shown) << c.caption;
  }
}

// Three calls give two boxes: one for each exception and none for the call that throws nothing.
// Neither exception may leave Guard, or the test would end there.
TEST(GuardTest, HandsAnEscapingExceptionToTheErrorDisplayWithTheTitle) {
  DialogRecorder recorder;
  SetDialogService(&recorder);
  TApplication application;
  application.SetTitle("Vexilo");
  Guard([] { throw EConvertError("'x' is not a valid integer value"); });
  Guard([] { throw std::bad_alloc(); });
  Guard([] {});
  // The service points at a local object, so it is taken back before the recorder goes. It stands
  // ahead of the ASSERT because a failure there returns at once.
  SetDialogService(nullptr);
  ASSERT_EQ(recorder.boxes.size(), 2u);
  EXPECT_EQ(recorder.boxes[0].kind, RecordedBox::Kind::Error);
  EXPECT_EQ(recorder.boxes[0].title, "Vexilo");
  EXPECT_EQ(recorder.boxes[0].text, "'x' is not a valid integer value.");
  // A failed allocation is shown in words of its own, not with the text of what().
  EXPECT_EQ(recorder.boxes[1].text, "Out of memory.");
}

// The picture box: a 4 x 2 picture, left half red, right half blue, in a 10 x 6 box.
class PictureBox : public ::testing::Test {
 protected:
  void SetUp() override {
    box_.resize(10, 6);
    TBitmap& bitmap = box_.Picture().Bitmap();
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetWidth(4);
    bitmap.SetHeight(2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) {
        bitmap.Canvas().SetPixel(x, y, x < 2 ? RGBColor(255, 0, 0) : RGBColor(0, 0, 255));
      }
    }
    box_.Repaint();
  }
  // The coordinates are those of the box, not of the picture, so the empty margin can be read as
  // well.
  QRgb At(int x, int y) { return box_.Rendered().pixel(x, y); }
  TImage box_{nullptr};
};

// The margins are (10 - 4) / 2 = 3 and (6 - 2) / 2 = 2. Box pixel 6, 3 is thus the picture's last
// pixel 3, 1, and 2, 2 lies just left of the picture.
TEST_F(PictureBox, CentredAtItsOwnSize) {
  box_.SetCenter(true);
  EXPECT_EQ(box_.PictureRect(), QRect(3, 2, 4, 2));
  EXPECT_EQ(At(3, 2), qRgb(255, 0, 0));
  EXPECT_EQ(At(6, 3), qRgb(0, 0, 255));
  EXPECT_EQ(qAlpha(At(2, 2)), 0) << "outside the picture the box is transparent";
}

TEST_F(PictureBox, TopLeftWhenNotCentred) {
  EXPECT_EQ(box_.PictureRect(), QRect(0, 0, 4, 2));
  EXPECT_EQ(At(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(At(5, 5)), 0);
}

// Each picture column covers 10 / 4 = 2.5 box columns, so red must end exactly between box columns
// 4 and 5. Both sides of that edge are read and must be pure colours, without blending.
TEST_F(PictureBox, StretchedFillsTheWholeBox) {
  box_.SetStretch(true);
  EXPECT_EQ(box_.PictureRect(), QRect(0, 0, 10, 6));
  EXPECT_EQ(At(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(At(4, 5), qRgb(255, 0, 0));
  EXPECT_EQ(At(5, 0), qRgb(0, 0, 255));
  EXPECT_EQ(At(9, 5), qRgb(0, 0, 255));
}

// Centring gives (10 - 20) / 2 = -5: the picture starts left of the box and is cut on both sides.
// The height still fits, so row 1 above it stays transparent.
TEST_F(PictureBox, LargerPictureShowsItsMiddlePart) {
  TBitmap& bitmap = box_.Picture().Bitmap();
  bitmap.SetWidth(20);  // new area white; columns 0-1 red, 2-3 blue
  box_.SetCenter(true);
  box_.Repaint();
  EXPECT_EQ(box_.PictureRect(), QRect(-5, 2, 20, 2));
  EXPECT_EQ(At(0, 2), qRgb(255, 255, 255)) << "box column 0 is picture column 5";
  EXPECT_EQ(qAlpha(At(0, 1)), 0);
}

// Without a picture the result is a null image, not a transparent one of the box's size; a caller
// has to allow for that.
TEST_F(PictureBox, EmptyPictureShowsNothing) {
  box_.Picture().SetGraphic(nullptr);
  EXPECT_TRUE(box_.PictureRect().isEmpty());
  EXPECT_TRUE(box_.Rendered().isNull());
}

// A see-through picture shrunk or stretched into the box shows each pixel's colour over
// the checks by that very pixel's opacity: an opaque red square on a see-through black
// ground shows red, the checks, or red over the checks, and never the black under the
// see-through part (a fringe along the square's lower and right edges).
TEST(PictureBoxOverChecks, ShowsNoColourOfTheSeeThroughPart) {
  // Two sizes smaller than the 203 x 151 picture and one larger. None is a whole multiple or
  // fraction of it, so the square's edges fall between box pixels.
  for (const QSize boxSize : {QSize(127, 98), QSize(64, 64), QSize(300, 220)}) {
    SCOPED_TRACE(std::to_string(boxSize.width()) + " x " + std::to_string(boxSize.height()));
    TImage box(nullptr);
    box.resize(boxSize);
    box.SetStretch(true);
    TBitmap& bitmap = box.Picture().Bitmap();
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    bitmap.SetWidth(203);
    bitmap.SetHeight(151);
    for (int y = 0; y < 151; ++y) {
      uint8_t* row = bitmap.ScanLine(y);
      for (int x = 0; x < 203; ++x, row += 4) {
        // The square covers columns 50 to 120 and rows 40 to 96, well away from the picture's
        // border, so all four of its edges are tested.
        const bool inside = x >= 50 && x < 121 && y >= 40 && y < 97;
        // The bytes of a pixel stand in the order blue, green, red, opacity. Outside the square
        // all four are 0: black, and fully see-through.
        row[0] = row[1] = 0;
        row[2] = inside ? 255 : 0;
        row[3] = inside ? 255 : 0;
      }
    }
    bitmap.SetAlphaFormat(TAlphaFormat::afDefined);
    box.Repaint();
    const QImage shown = box.Rendered();
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb p = shown.pixel(x, y);
        // The checks are the greys 255 and 204. Black or a darkened red fits neither these nor
        // pure red and fails the assertion below.
        const bool check = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) &&
                           (qRed(p) == 255 || qRed(p) == 204);
        red += p == qRgb(255, 0, 0);
        ASSERT_TRUE(check || p == qRgb(255, 0, 0)) << x << ", " << y << ": " << std::hex << p;
      }
    // Without this a box showing nothing but checks would pass.
    EXPECT_GT(red, 0);
  }
}

}  // namespace
