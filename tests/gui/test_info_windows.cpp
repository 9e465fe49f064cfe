// The splash and the three information windows: places, texts, the splash's ticks
// with the main window disabled meanwhile, and showing from the buttons and the menu.
#include <QApplication>
#include <QWindow>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTimer>
#include <QtTest/QTest>

#include "app/resources/jpeg_picture.h"
#include "app/guide_window.h"
#include "app/main_window.h"
#include "app/game_locator_window.h"
#include "app/splash_window.h"
#include "app/help_window.h"
#include "app/about_window.h"
#include "app/answers_window.h"
#include "platform/sysutils.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "tests/gui/gui_support.h"

namespace {

using Splash = ProgramWindows;

// The places overlap by one row: the picture covers rows 0 to 288 and the bar rows 288 to 303,
// which gives the client height of 304. The picture is also one column narrower than the window.
TEST_F(Splash, HasNoFrameStaysOnTopAndHoldsThePictureAndTheBar) {
  TForm2& s = *Form2;
  EXPECT_EQ(s.Caption(), "Splash");
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(s.Window()->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_FALSE(s.HasCloseBox());
  EXPECT_TRUE(s.StaysOnTop());
  EXPECT_EQ(s.ClientWidth(), 513);
  EXPECT_EQ(s.ClientHeight(), 304);
  EXPECT_EQ(s.splashimage->geometry(), QRect(0, 0, 512, 289));
  EXPECT_EQ(s.ProgressBar1->geometry(), QRect(0, 288, 513, 16));
  EXPECT_EQ(s.ProgressBar1->minimum(), 0);
  EXPECT_EQ(s.ProgressBar1->maximum(), 100);
  EXPECT_EQ(s.ProgressBar1->value(), 0);
  EXPECT_EQ(s.Timer1->interval(), 125);
  EXPECT_TRUE(s.Timer1->isActive()) << "the timer runs from the window's creation";

  // The box shows the built-in JPEG picture as the decoder gives it.
  const std::vector<uint8_t>& jpeg = SplashJpegBytes();
  // The expected pixels come from the program's own decoder, so this checks how the picture is
  // shown, not how it is decoded.
  const RgbPicture decoded = DecodeJpeg(jpeg.data(), jpeg.size());
  // The offsets below rely on this size; with a smaller picture they would read past the end of
  // the data, so the test stops here.
  ASSERT_EQ(decoded.width, 512);
  ASSERT_EQ(decoded.height, 289);
  const QImage shown = s.splashimage->Rendered();
  for (const QPoint p : {QPoint(0, 0), QPoint(100, 80), QPoint(300, 120), QPoint(511, 288)}) {
    // Rows follow each other without padding, three bytes a pixel: the point (100, 80) starts at
    // byte (80 * 512 + 100) * 3 = 123180.
    const uint8_t* rgb = decoded.rgb.data() + (static_cast<size_t>(p.y()) * 512 + p.x()) * 3;
    EXPECT_EQ(shown.pixel(p), qRgb(rgb[0], rgb[1], rgb[2])) << p.x() << ", " << p.y();
  }
}

// The ticks are called directly and no event loop runs in this test, so Timer1 adds none of its
// own and the counts are exact.
TEST_F(Splash, KeepsTheMainWindowDisabledForTwentyTicks) {
  TMainform& m = *Mainform;
  TForm2& s = *Form2;
  s.Timer1Timer();  // a tick before the show does not count: FormShow starts from 0
  m.Show();
  EXPECT_TRUE(s.Visible()) << "the main window's FormShow shows the splash";
  EXPECT_FALSE(m.Enabled());
  EXPECT_EQ(s.GetTicks(), 0);
  EXPECT_EQ(s.GetProgress(), 0);

  // A click on the main window does nothing while the splash shows.
  m.Helpbutton->click();
  EXPECT_FALSE(helpform->Visible());

  // Each tick adds 5 to the bar, so it stands at 95 after the nineteenth, with the main window
  // still disabled.
  for (int tick = 1; tick <= 19; ++tick) {
    s.Timer1Timer();
    ASSERT_EQ(s.ProgressBar1->value(), 5 * tick) << "tick " << tick;
    ASSERT_FALSE(m.Enabled()) << "tick " << tick;
    ASSERT_TRUE(s.Visible()) << "tick " << tick;
  }
  // The twentieth tick does three things in one call: it fills the bar, enables the main window
  // and hides the splash.
  s.Timer1Timer();
  EXPECT_EQ(s.ProgressBar1->value(), 100);
  EXPECT_EQ(s.GetTicks(), 20);
  EXPECT_TRUE(m.Enabled());
  EXPECT_FALSE(s.Visible());

  // Later ticks change nothing the user sees.
  s.Timer1Timer();
  EXPECT_TRUE(m.Enabled());
  EXPECT_FALSE(s.Visible());
  EXPECT_EQ(s.ProgressBar1->value(), 100);
  // The same click that did nothing during the splash now opens the help window.
  m.Helpbutton->click();
  EXPECT_TRUE(helpform->Visible());
}

TEST_F(Splash, ItsTimerEnablesTheMainWindowAfterAboutTwoAndAHalfSeconds) {
  Mainform->Show();
  // If the window were enabled already, the wait below would succeed at once and prove nothing.
  ASSERT_FALSE(Mainform->Enabled());
  // qWaitFor runs the event loop, which lets Timer1 fire by itself. Twenty ticks of 125 ms take
  // 2.5 seconds; the limit of 10 leaves room for a slow machine.
  EXPECT_TRUE(QTest::qWaitFor([] { return Mainform->Enabled(); }, 10000));
  EXPECT_FALSE(Form2->Visible());
  EXPECT_EQ(Form2->GetTicks(), 20);
}

TEST(SplashPicture, DataThatIsNotAJpegIsAClearError) {
  const uint8_t junk[] = {0xFF, 0xD8, 0x00, 0x01, 0x02, 0x03};
  try {
    DecodeJpeg(junk, sizeof junk);
    // FAIL records the failure and returns, so the catch below does not take it for the expected
    // exception.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // Only the prefix is fixed; the rest of the message may vary with the reason.
    EXPECT_TRUE(e.Message().starts_with("JPEG picture: ")) << e.Message();
  }
}

// ---- The information windows ---------------------------------------------------------------

struct InfoWindowCase {
  const char* name;
  // These are functions, not pointers, because the table is built before any window exists and
  // every test creates new ones. Each test asks for the current window when it runs.
  TForm* (*form)();
  TMemo* (*memo)();
  QPushButton* (*button)();
  const char* caption;
  QSize client;  // outer size less a 4-pixel frame and a 19-pixel caption bar
  QRect memoPlace;
  bool wordWrap;
  int lines;
  const char* buttonCaption;
  QRect buttonPlace;
};

// The form lambdas name TForm* as their return type, because a lambda returning the derived form's
// pointer would not convert to the field's function type. The client sizes take off 8 for two side
// frames and 27 for two frames and the caption: help's 474 by 244 leaves 466 by 217.
const InfoWindowCase kInfoWindows[] = {
    {"help", []() -> TForm* { return helpform; }, [] { return helpform->Memo1; },
     [] { return helpform->Button1; }, "Help me, I am a DUMMY!", {474 - 8, 244 - 27},
     {0, 0, 465, 177}, true, 12, "Ok, now I got it...", {170, 184, 126, 25}},
    {"answers", []() -> TForm* { return fagform; }, [] { return fagform->Memo1; },
     [] { return fagform->Button1; }, "Frequently Given Answers", {424 - 8, 330 - 27},
     {8, 32, 401, 233}, false, 17, "&OK", {170, 276, 75, 25}},
    {"credits", []() -> TForm* { return aboutform; }, [] { return aboutform->Memo1; },
     [] { return aboutform->Button1; }, "Credits", {345 - 8, 184 - 27}, {8, 34, 321, 89},
     false, 7, "&OK", {131, 128, 75, 25}},
};

class InfoWindow : public ProgramWindows, public ::testing::WithParamInterface<InfoWindowCase> {};

TEST_P(InfoWindow, HasItsPlacesAndTextsAndNoCloseBox) {
  const InfoWindowCase& c = GetParam();
  TForm& form = *c.form();
  EXPECT_EQ(form.Caption(), c.caption);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(form.HasCloseBox());
  EXPECT_EQ(QSize(form.ClientWidth(), form.ClientHeight()), c.client);
  TMemo& memo = *c.memo();
  EXPECT_EQ(memo.geometry(), c.memoPlace);
  EXPECT_TRUE(memo.isReadOnly());
  // Both sides are truth values, so a window listed without word wrap passes with any mode other
  // than wrapping at the widget's width.
  EXPECT_EQ(memo.lineWrapMode() == QTextEdit::WidgetWidth, c.wordWrap);
  EXPECT_EQ(memo.Lines().size(), static_cast<size_t>(c.lines));
  EXPECT_EQ(c.button()->text(), c.buttonCaption);
  EXPECT_EQ(c.button()->geometry(), c.buttonPlace);
}

TEST_P(InfoWindow, ItsButtonHidesItAndShowingAgainShowsTheSameWindow) {
  const InfoWindowCase& c = GetParam();
  TForm& form = *c.form();
  form.Show();
  EXPECT_TRUE(form.Visible());
  c.button()->click();
  EXPECT_FALSE(form.Visible());
  form.Show();
  EXPECT_TRUE(form.Visible());
  // The pointer is fetched again to show that the button only hid the window and that no new one
  // took its place.
  EXPECT_EQ(c.form(), &form);
}

// The row's name ends the test's name, as in "Windows/InfoWindow.<test>/help", so it must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, InfoWindow, ::testing::ValuesIn(kInfoWindows),
                         [](const auto& row) { return std::string(row.param.name); });

using InfoWindows = ProgramWindows;

// The visible top-level windows with this title.
int ShownWindowsTitled(const char* title) {
  // Hidden forms are top-level widgets too, so only the visible ones count.
  int count = 0;
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowTitle() == QString::fromUtf8(title)) ++count;
  }
  return count;
}

TEST_F(InfoWindows, ButtonsAndMenuItemsShowThemWithoutBlockingTheMainWindow) {
  ShowMainWindow();
  TMainform& m = *Mainform;
  m.Helpbutton->click();
  m.Helpbutton->click();
  EXPECT_TRUE(helpform->Visible());
  EXPECT_EQ(ShownWindowsTitled("Help me, I am a DUMMY!"), 1) << "the same window again";
  // The window is hidden first, so that the next check proves the menu item's work and not that of
  // the earlier clicks.
  helpform->Button1->click();
  m.Help1->trigger();
  EXPECT_TRUE(helpform->Visible());

  m.fgabutton->click();
  EXPECT_TRUE(fagform->Visible());
  fagform->Button1->click();
  m.FAG1->trigger();
  EXPECT_TRUE(fagform->Visible());
  m.About1->trigger();
  m.About1->trigger();
  EXPECT_TRUE(aboutform->Visible());
  EXPECT_EQ(ShownWindowsTitled("Credits"), 1);

  // All three at once, and the main window still takes input.
  EXPECT_TRUE(helpform->Visible() && fagform->Visible() && aboutform->Visible());
  EXPECT_TRUE(m.Enabled());
  // The status text shows that the click was really handled while the three windows are open.
  m.r1->click();
  EXPECT_EQ(m.StatusBar->PanelText(spFilter), "Filter: Box");
}

// The help, the answers, the credits and the player's guide are tool windows of the main
// window: the window system keeps them above it when it is clicked, and lists them with it.
TEST_F(InfoWindows, StayAboveTheMainWindow) {
  ShowMainWindow();
  TMainform& m = *Mainform;
  m.Helpbutton->click();
  m.fgabutton->click();
  m.About1->trigger();
  m.Guide1->trigger();
  // The casts give the list one element type, since the four forms are of different classes.
  for (const TForm* tool : {static_cast<TForm*>(helpform), static_cast<TForm*>(fagform),
                            static_cast<TForm*>(aboutform), static_cast<TForm*>(Guideform)}) {
    SCOPED_TRACE(tool->Caption());
    ASSERT_TRUE(tool->Visible());
    EXPECT_EQ(tool->ToolWindowOwner(), Mainform);
    EXPECT_TRUE(tool->Window()->windowFlags().testFlag(Qt::Tool));
    // The native window exists only once the form has been shown, and the next line would fail on
    // null, so a missing one ends the test.
    ASSERT_NE(tool->Window()->windowHandle(), nullptr);
    // The transient parent is the link through which the window system learns which window the
    // tool belongs to.
    EXPECT_EQ(tool->Window()->windowHandle()->transientParent(), m.Window()->windowHandle());
  }
  EXPECT_EQ(Locateform->ToolWindowOwner(), nullptr) << "the locator is a window of its own";
}

TEST_F(InfoWindows, HelpHoldsTheStepsLineForLine) {
  const std::vector<std::string> expected = {
      "How to created a Pldecal.WAD for dummies:",
      " ",
      "1: First select a bitmap;",
      "2: Press the 'load bitmap' button;",
      "3: Resize the image (if nescessary) to a valid image size;",
      "4: Select a filter;",
      "5: Press the 'resize' button",
      "6: Press the 'Locate Halflife' button;",
      "7: Press the 'make 'WAD' button, the created pldecal.WAD will be saved in",
      "    the MOD dir you selected, if you selected the 'Save it to c:\\' it will be stored",
      "    in c:\\My halflife QZD color logo",
      "For more information, read the F.G.A.",
  };
  // The comparison is exact, spelling and leading blanks included, so a change to the help text
  // must be made here as well.
  EXPECT_EQ(helpform->Memo1->Lines(), expected);
}

TEST_F(InfoWindows, AnswersHoldTheQuestionsAndTheProjectsContacts) {
  EXPECT_EQ(fagform->Label1->text(), "FREQUENTLY GIVEN ANSWERS:");
  const std::vector<std::string> lines = fagform->Memo1->Lines();
  ASSERT_EQ(lines.size(), 17u);
  const std::pair<int, const char*> fixed[] = {
      {1, "Q: Why should I use this program?"},
      {5, "     convinced?"},
      {6, ""},
      {7, "Q:  Wat is a Pldecal.wad?"},
      {8, "A:  Uninstall this program... NOW!"},
      {9, ""},
      {10, "Q:  I have a new feature that I would like to see in the next version of this "},
      {11, "      program, how do I contact you?"},
      {15, ""},
      {16, "Q:  I Love this program!"},
      {17, "A:  Donations are always welcome, contact me for details. :-)"},
  };
  for (const auto& [line, text] : fixed) EXPECT_EQ(lines[line - 1], text) << "line " << line;
  EXPECT_TRUE(lines[1].starts_with("A: "));
  for (int line = 3; line <= 5; ++line)
    EXPECT_TRUE(lines[line - 1].starts_with("     ")) << "line " << line << " is indented";
  // The lines are joined as they are, indents included, so a phrase broken across two lines would
  // not be found: each must stand whole on one line.
  std::string answer = lines[1] + lines[2] + lines[3];
  EXPECT_NE(answer.find("200 milliseconds"), std::string::npos);
  EXPECT_NE(answer.find("15 minutes"), std::string::npos);
  for (int line = 12; line <= 14; ++line)
    EXPECT_FALSE(lines[line - 1].empty()) << "contact line " << line;
  // The name may stand on any one of the three contact lines.
  EXPECT_NE((lines[11] + lines[12] + lines[13]).find("Vexilo"), std::string::npos);
}

// The credits box was laid out for a font whose lines sit closer: every line shows,
// with no scrolling.
TEST_F(InfoWindows, CreditsShowEveryLineInTheirBox) {
  aboutform->Show();
  QApplication::processEvents();
  TMemo& memo = *aboutform->Memo1;
  // A scroll bar whose maximum is 0 has nothing to scroll to.
  EXPECT_EQ(memo.verticalScrollBar()->maximum(), 0);
  EXPECT_LE(memo.document()->size().height(), memo.viewport()->height());
  const QTextBlock last = memo.document()->lastBlock();
  EXPECT_EQ(last.text().toStdString(), "Issues  : the Vexilo issue tracker");
  // The last line's letters, down to their descent, are inside the box.
  const QTextLine line = last.layout()->lineAt(0);
  // A line's y counts from the top of its block, so the block's own top is added to get its place
  // in the document. The box does not wrap, so the block's first line is its only one.
  const qreal top = memo.document()->documentLayout()->blockBoundingRect(last).top() + line.y();
  EXPECT_LE(top + line.ascent() + line.descent(), memo.viewport()->height());
}

TEST_F(InfoWindows, CreditsUseTheirFontsOrTheDefaultOne) {
  EXPECT_EQ(aboutform->Label1->text(), "CREDITS:");
  EXPECT_EQ(aboutform->Label1->font().pixelSize(), 20);
  const QString family = aboutform->Label1->font().family();
  // The font may be absent from the machine that runs the test, so the application's own family
  // passes too.
  EXPECT_TRUE(family == "Airlock" || family == QApplication::font().family()) << family.toStdString();
  EXPECT_EQ(aboutform->Memo1->font().pixelSize(), 14);
  // QFontInfo tells about the font really in use, which can differ from the one asked for.
  EXPECT_TRUE(QFontInfo(aboutform->Memo1->font()).fixedPitch());
  for (const std::string& line : aboutform->Memo1->Lines()) {
    EXPECT_FALSE(line.empty());
    // With a fixed pitch a line's width follows from its number of characters, so a limit on the
    // length is enough. size() counts bytes, so a character outside ASCII would count more than
    // once.
    EXPECT_LE(line.size(), 36u) << line << ": wider than the text box";
  }
}

}  // namespace
