// The size entry, the pixel total and "&Resize".
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QImage>
#include <QtTest/QTest>

#include "app/main_window.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "tests/gui/gui_support.h"
#include "resample/resize_command.h"

namespace {

const QColor kRed(255, 0, 0);
// Half-strength green, not Qt::green, which is 0, 255, 0.
const QColor kGreen(0, 128, 0);

// Within the 60 x 50 logo no channel wraps: red reaches 59 * 4 = 236, green 49 * 3 = 147, and blue
// falls no lower than 200 - 59 - 49 = 92.
Rgb Gradient(int x, int y) {
  return {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 3), static_cast<uint8_t>(200 - x - y)};
}

// Each test starts with a 60 x 50 picture loaded, so the entries hold 60 and 50 and the total
// reads 3000. Several expectations below rest on these numbers.
class SizeEntry : public ProgramWindows {
 protected:
  void SetUp() override {
    ProgramWindows::SetUp();
    WriteBmp("logo.bmp", Bmp24(60, 50, Gradient));
    LoadFile("c:\\", "logo.bmp");
    ASSERT_TRUE(dialogs_.boxes.empty());
  }
  // Chooses an item as a user would. Changing the index from code does not make Qt send activated,
  // so it is sent by hand, also when the item was already the current one. findText gives -1 for
  // an item that is not in the list.
  static void Choose(QComboBox* list, const QString& item) {
    const int index = list->findText(item);
    ASSERT_GE(index, 0);
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
  TMainform& m() { return *Mainform; }
};

// One row of the table: the text put in both entries, and the caption and colour the total must
// then have.
struct TotalCase {
  const char* name;
  const char* width;
  const char* height;
  const char* total;
  QColor colour;  // invalid: the button-face colour
};

class PixelTotal : public SizeEntry, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(PixelTotal, ShowsTheProductOnItsColour) {
  const TotalCase& c = GetParam();
  // The total follows each entry as it changes: with 96 set it is briefly 96 * 50, and only the
  // state after both changes is checked.
  m().width->setText(c.width);
  m().height->setText(c.height);
  EXPECT_EQ(m().Label7->Caption(), c.total);
  EXPECT_EQ(m().Label7->Color(), c.colour.isValid() ? c.colour : ButtonFaceColor());
  EXPECT_TRUE(m().resizebutton->isEnabled());
  EXPECT_TRUE(dialogs_.boxes.empty());
}

// The budget is inclusive: 96 * 128 = 12288 is still green, 112 * 112 = 12544 is red. A negative
// product lies below it and is green as well. $10 and 0x10 both mean 16, giving 256. 99999 * 99999
// = 9999800001 does not fit 32 bits, so the product must be taken in a wider type. An empty entry
// gives no total and no error.
INSTANTIATE_TEST_SUITE_P(
    Totals, PixelTotal,
    ::testing::Values(TotalCase{"budget_itself_is_green", "96", "128", "12288", kGreen},
                      TotalCase{"over_budget_is_red", "112", "112", "12544", kRed},
                      TotalCase{"zero_is_green", "0", "128", "0", kGreen},
                      TotalCase{"negative_is_green", "-16", "16", "-256", kGreen},
                      TotalCase{"hexadecimal_entries", "$10", "0x10", "256", kGreen},
                      TotalCase{"leading_spaces", "  16", "16", "256", kGreen},
                      TotalCase{"five_nines_do_not_wrap", "99999", "99999", "9999800001", kRed},
                      TotalCase{"width_empty", "", "16", "", QColor()},
                      TotalCase{"height_empty", "16", "", "", QColor()}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SizeEntry, ListsSetTheEntries) {
  Choose(m().widthcombo, "96");
  Choose(m().heightcombo, "128");
  EXPECT_EQ(m().width->text(), "96");
  EXPECT_EQ(m().height->text(), "128");
  EXPECT_EQ(m().Label7->Caption(), "12288");
  EXPECT_EQ(m().Label7->Color(), kGreen);
  Choose(m().widthcombo, "112");
  Choose(m().heightcombo, "112");
  EXPECT_EQ(m().Label7->Caption(), "12544");
  EXPECT_EQ(m().Label7->Color(), kRed);
}

TEST_F(SizeEntry, ChoosingTheTextAnEntryHoldsIsNoChange) {
  // Loading a picture leaves Resize disabled, which lets the next step show that a change enables
  // it.
  ASSERT_FALSE(m().resizebutton->isEnabled());
  Choose(m().widthcombo, "64");  // a change: Resize enabled
  EXPECT_TRUE(m().resizebutton->isEnabled());
  // Disabled by hand, so that a second choice of 64 would be seen if it counted as a change.
  m().resizebutton->setEnabled(false);
  Choose(m().widthcombo, "64");
  EXPECT_FALSE(m().resizebutton->isEnabled());
}

TEST_F(SizeEntry, EmptyingAnEntryEmptiesTheTotal) {
  Choose(m().widthcombo, "112");
  Choose(m().heightcombo, "112");
  // The total was red at 112 x 112 just before, so the colour check shows that emptying an entry
  // also takes the red away.
  m().height->clear();
  EXPECT_EQ(m().Label7->Caption(), "");
  EXPECT_EQ(m().Label7->Color(), ButtonFaceColor());
}

TEST_F(SizeEntry, TypedLetterShowsTheConversionErrorWithAFullStop) {
  m().width->clear();
  m().width->setFocus();
  // The keys arrive one at a time. "1" converts and gives 1 * 50 = 50; "1a" does not, shows the
  // one box and leaves that 50 standing.
  QTest::keyClicks(m().width, "1a");
  ASSERT_EQ(dialogs_.boxes.size(), 1u) << "'1' alone converts";
  EXPECT_EQ(dialogs_.boxes[0].kind, RecordedBox::Kind::Error);
  EXPECT_EQ(dialogs_.boxes[0].title, "Vexilo");
  EXPECT_EQ(dialogs_.boxes[0].text, "'1a' is not a valid integer value.");
  EXPECT_EQ(m().Label7->Caption(), "50") << "the total keeps its previous caption";
  EXPECT_TRUE(m().resizebutton->isEnabled());
}

// Each of the three changes is converted at once and shows its own box. The second and third
// happen while both entries are bad, and each box names the entry that changed, not a fixed one of
// the two.
TEST_F(SizeEntry, WithBothEntriesBadTheErrorNamesTheOneJustChanged) {
  m().width->setText("w");
  m().height->setText("h");
  m().width->setText("ww");
  ASSERT_EQ(dialogs_.boxes.size(), 3u);
  EXPECT_EQ(dialogs_.boxes[0].text, "'w' is not a valid integer value.");
  EXPECT_EQ(dialogs_.boxes[1].text, "'h' is not a valid integer value.");
  EXPECT_EQ(dialogs_.boxes[2].text, "'ww' is not a valid integer value.");
  EXPECT_EQ(m().Label7->Caption(), "3000") << "the total of the loaded size stays";
}

// Zero is a valid number for the total, so typing it shows no box; the refusal comes from the
// click, and the picture keeps its width of 60.
TEST_F(SizeEntry, ZeroWidthIsRefusedByResize) {
  m().width->setText("0");
  m().resizebutton->click();
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].kind, RecordedBox::Kind::Warning);
  EXPECT_EQ(dialogs_.boxes[0].text, SZeroSize);
  EXPECT_EQ(m().fullimage->Picture().Bitmap().Width(), 60);
  EXPECT_EQ(m().StatusBar->PanelText(spState), "Idle");
}

// A resize that cannot be done leaves the state panel idle and the picture as it was,
// shown: entries that are not numbers (the height is converted first) are named in the
// error display, and a size no picture can have is refused in the warning box before
// any memory is taken.
TEST_F(SizeEntry, AFailedResizeLeavesTheStatePanelAndThePicture) {
  const struct {
    const char* name;
    const char* width;
    const char* height;
    RecordedBox::Kind kind;
    std::string text;
  } cases[] = {
      {"empty height", "60", "", RecordedBox::Kind::Error, "'' is not a valid integer value."},
      {"bad width", "x", "32", RecordedBox::Kind::Error, "'x' is not a valid integer value."},
      {"both bad", "w", "h", RecordedBox::Kind::Error, "'h' is not a valid integer value."},
      {"five nines", "99999", "99999", RecordedBox::Kind::Warning,
       ResizeSizeRefusal(99999, 99999)},
      {"too wide", "65536", "16", RecordedBox::Kind::Warning, ResizeSizeRefusal(65536, 16)},
      {"negative", "-16", "16", RecordedBox::Kind::Warning, ResizeSizeRefusal(-16, 16)},
  };
  // Taken before the first case, so every later case is compared with the picture as loaded and
  // damage cannot build up unseen.
  const QImage shown = m().fullimage->Rendered();
  ASSERT_FALSE(shown.isNull());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m().width->setText(c.width);
    m().height->setText(c.height);
    // Bad text already shows boxes while it is entered. They are cleared here so that only the box
    // from the click is counted.
    dialogs_.boxes.clear();
    m().resizebutton->click();
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].kind, c.kind);
    EXPECT_EQ(dialogs_.boxes[0].text, c.text);
    EXPECT_EQ(m().StatusBar->PanelText(spState), "Idle");
    EXPECT_EQ(m().fullimage->Picture().Bitmap().Width(), 60);
    EXPECT_EQ(m().fullimage->Picture().Bitmap().Height(), 50);
    EXPECT_EQ(m().fullimage->Rendered(), shown);
    // The count is the one the log had before the first case; it must not grow from case to case.
    EXPECT_EQ(m().log.Count(), 15) << "no resize logged";
  }
}

TEST_F(SizeEntry, ResizeWithSplineNamesItsRow) {
  m().r5->click();
  EXPECT_EQ(m().StatusBar->PanelText(spFilter), "Filter: B-Spline");
  Choose(m().widthcombo, "32");
  Choose(m().heightcombo, "16");
  m().resizebutton->click();
  ASSERT_TRUE(dialogs_.boxes.empty());
  const TBitmap& full = m().fullimage->Picture().Bitmap();
  EXPECT_EQ(full.Width(), 32);
  EXPECT_EQ(full.Height(), 16);
  EXPECT_EQ(m().Label9->text(), "B-Splinefilter");
  const std::string elapsed = m().Label10->text().toStdString();
  // At least one character must stand before " mS". The check also keeps size() - 3 below from
  // wrapping on a shorter text.
  ASSERT_GE(elapsed.size(), 4u);
  EXPECT_EQ(elapsed.substr(elapsed.size() - 3), " mS");
  EXPECT_EQ(m().StatusBar->PanelText(spTime), "Time: " + elapsed);
  EXPECT_EQ(m().StatusBar->PanelText(spState), "Idle");
  EXPECT_EQ(m().StatusBar->PanelText(spImageSize), "Image size: 32 x 16 x 24");
  EXPECT_FALSE(m().tempimage->Picture().Bitmap().Empty());
  // Only the shown picture takes the new size. The working picture stays as loaded, and later
  // resizes start from it.
  EXPECT_EQ(m().tempimage->Picture().Bitmap().Width(), 60) << "the working picture stays";
}

// A pointer to a member names the button without needing a window, so the table can be written
// before one is looked up.
struct FilterCase {
  QRadioButton* TMainform::*button;
  const char* row;
};

TEST_F(SizeEntry, EveryFilterButtonSelectsItsRow) {
  const FilterCase cases[] = {{&TMainform::r1, "Box"},      {&TMainform::r2, "Triangle"},
                              {&TMainform::r3, "Hermite"},  {&TMainform::r4, "Bell"},
                              {&TMainform::r5, "B-Spline"}, {&TMainform::r6, "Lanczos3"},
                              {&TMainform::r7, "Mitchell"}};
  // Rows count from 0 in the order of the buttons: r1 must select 0 and r7 must select 6.
  int expectedRow = 0;
  for (const FilterCase& c : cases) {
    (m().*c.button)->click();
    EXPECT_EQ(m().SelectedFilterIndex(), expectedRow++);
    EXPECT_EQ(m().StatusBar->PanelText(spFilter), std::string("Filter: ") + c.row);
  }
}

// Goes from 60 x 50 to 128 x 128 once by way of 64 x 64 and once directly after loading again.
// Equal bytes mean the second resize did not start from the 64 x 64 result.
TEST_F(SizeEntry, ResizingTwiceStartsFromThePictureAsLoaded) {
  // Reads the shown picture at the moment of the call, row by row, so it must be called after each
  // resize and not kept as a view.
  const auto pixels = [this] {
    const TBitmap& full = m().fullimage->Picture().Bitmap();
    std::string bytes;
    for (int y = 0; y < full.Height(); ++y) {
      const auto* row = reinterpret_cast<const char*>(full.ScanLine(y));
      bytes.append(row, static_cast<size_t>(full.RowSize()));
    }
    return bytes;
  };
  m().r6->click();
  Choose(m().widthcombo, "64");
  Choose(m().heightcombo, "64");
  m().resizebutton->click();
  Choose(m().widthcombo, "128");
  Choose(m().heightcombo, "128");
  m().resizebutton->click();
  const std::string twice = pixels();
  // The filter is not chosen again, so the comparison also counts on loading to leave r6 selected.
  LoadFile("c:\\", "logo.bmp");
  Choose(m().widthcombo, "128");
  Choose(m().heightcombo, "128");
  m().resizebutton->click();
  EXPECT_TRUE(dialogs_.boxes.empty());
  EXPECT_EQ(pixels(), twice);
}

}  // namespace
