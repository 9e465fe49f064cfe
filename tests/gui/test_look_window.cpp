// The in-game look window: opened from the main window, it follows the main picture
// (Load, Resize, Make WAD, the Colours menu), its controls change the picture, and it
// shows the very pixels `vexilo-make preview` writes for the same logo and settings.
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
#include <functional>

#include "app/main_window.h"
#include "app/ingame_look_window.h"
#include "decal/make_wad.h"
#include "ingame/ingame_look.h"
#include "ingame/wad_logo.h"
#include "platform/ui/filectrls.h"
#include "platform/ui/image.h"
#include "tests/gui/gui_support.h"
#include "tests/ingame/ingame_test_support.h"
#include "tests/support/png_reader.h"
#include "tests/support/process.h"

namespace {

// Checks that the look window redraws when its source picture or a setting changes. Scene computes
// a test pixel from its coordinates, so a test can work out the source colour again without
// reading the bitmap. The fixture saves it as two bitmaps and compares the picture held by
// Lookform with the pixmap on its label and with a look drawn afresh from the main picture. Two
// tests go further: one recomputes pixels by formula, the other runs vexilo-make on the logo that
// Make WAD stored.
Rgb Scene(int x, int y) {
  return {static_cast<uint8_t>(x * 2), static_cast<uint8_t>((x * y) % 251),
          static_cast<uint8_t>(y * 2)};
}

class LookWindow : public ProgramWindows {
 protected:
  void SetUp() override {
    ProgramWindows::SetUp();
    MakeFolder("pics");
    WriteBmp("pics\\scene.bmp", Bmp24(120, 90, Scene));
    WriteBmp("pics\\large.bmp", Bmp24(300, 40, Scene));
    ShowMainWindow();
    // A first run ticks Counter-Strike, which fixes the texture and light gammas; these
    // tests start with every gamma free.
    Mainform->cs->setChecked(false);
  }
  void Resize(const char* w, const char* h) {
    Mainform->width->setText(w);
    Mainform->height->setText(h);
    Mainform->resizebutton->click();
  }
  // What the window's label shows, as the picture it was given.
  static LookPicture Displayed() {
    const QImage image = Lookform->lookimage->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
    LookPicture picture{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
      picture.rgb.insert(picture.rgb.end(), image.constScanLine(y),
                         image.constScanLine(y) + image.width() * 3);
    return picture;
  }
  // The look of the main picture reduced as Make WAD would, with the window's settings.
  static LookPicture Expected() {
    const TBitmap& picture = Mainform->fullimage->Picture().Bitmap();
    return DrawInGameLook(WadLogoOf(LogoOfPicture(picture, Mainform->ChosenColours(),
                                                  Mainform->GetAlphaThreshold())),
                          Lookform->Settings());
  }
};

TEST_F(LookWindow, OpensFromTheButtonAndMenuAndFollowsLoadAndResize) {
  TMainform& m = *Mainform;
  m.lookbutton->click();
  ASSERT_TRUE(Lookform->Visible());
  EXPECT_EQ(Lookform->sourcelabel->text().toStdString(), SLookLoadFirst);
  EXPECT_TRUE(Lookform->Shown().rgb.empty());
  // Closed first, so that the menu item has to open the window again by itself.
  Lookform->Close();
  m.Look1->trigger();
  ASSERT_TRUE(Lookform->Visible());

  // The window is already open and is not reopened, so loading has to reach it directly.
  LoadFile("c:\\pics", "scene.bmp");
  EXPECT_EQ(Lookform->sourcelabel->text().toStdString(), SLookPicture);
  EXPECT_EQ(Lookform->kindlabel->text().toStdString(), "colour");
  ASSERT_EQ(Lookform->Shown().width, 120 + 2 * kLookWindowMargin);
  ASSERT_EQ(Lookform->Shown().height, 90 + 2 * kLookWindowMargin);
  EXPECT_EQ(Lookform->Shown().rgb, Expected().rgb);
  EXPECT_EQ(Displayed().rgb, Lookform->Shown().rgb) << "the label shows the drawn pixels";

  Resize("64", "48");
  ASSERT_EQ(Lookform->Shown().width, 64 + 2 * kLookWindowMargin);
  ASSERT_EQ(Lookform->Shown().height, 48 + 2 * kLookWindowMargin);
  EXPECT_EQ(Lookform->Shown().rgb, Expected().rgb);
  EXPECT_EQ(Displayed().rgb, Lookform->Shown().rgb);

  LoadFile("c:\\pics", "large.bmp");
  EXPECT_EQ(Lookform->sourcelabel->text().toStdString(), SLookTooLarge);
  EXPECT_TRUE(Lookform->Shown().rgb.empty());
  // The earlier picture must be cleared from the label as well, or it would pass for the look of
  // the new file. The refusal appears in the window's own text, without a message box.
  EXPECT_TRUE(Lookform->lookimage->pixmap().isNull());
  EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(LookWindow, EveryControlChangesThePicture) {
  LoadFile("c:\\pics", "scene.bmp");
  Resize("96", "48");  // not powers of two, so the rounding shows
  Mainform->lookbutton->click();
  TLookform& look = *Lookform;
  const LookPicture start = look.Shown();
  ASSERT_EQ(start.width, 96 + 2 * kLookWindowMargin);
  const struct {
    const char* name;
    std::function<void()> change;
    std::function<void()> undo;
  } controls[] = {
      {"light", [&] { look.lightslider->setValue(40); }, [&] { look.lightslider->setValue(100); }},
      {"distance", [&] { look.distanceslider->setValue(30); }, [&] { look.distanceslider->setValue(0); }},
      {"magnified", [&] { look.distanceslider->setValue(2); }, [&] { look.distanceslider->setValue(0); }},
      {"gamma", [&] { look.gammaedit->setValue(1.9); }, [&] { look.gammaedit->setValue(2.5); }},
      {"texgamma", [&] { look.texgammaedit->setValue(3.0); }, [&] { look.texgammaedit->setValue(2.0); }},

      {"pot", [&] { look.potbox->click(); }, [&] { look.potbox->click(); }},
      {"wall", [&] { look.wallbox->click(); }, [&] { look.wallbox->click(); }},
      {"player", [&] { look.playerbox->click(); }, [&] { look.playerbox->click(); }},
  };
  for (const auto& control : controls) {
    control.change();
    const LookPicture changed = look.Shown();
    EXPECT_TRUE(changed.width != start.width || changed.rgb != start.rgb) << control.name;
    EXPECT_EQ(changed.rgb, DrawInGameLook(WadLogoOf(LogoOfPicture(
                                              Mainform->fullimage->Picture().Bitmap(),
                                              LogoColours::Reduced)),
                                          look.Settings())
                               .rgb)
        << control.name;
    EXPECT_EQ(Displayed().rgb, changed.rgb) << control.name;
    control.undo();
    EXPECT_EQ(look.Shown().rgb, start.rgb) << control.name << " undone";
  }
  // The light gamma shows where the light is less than full.
  look.lightslider->setValue(50);
  const LookPicture halfLight = look.Shown();
  look.lightgammaedit->setValue(1.8);
  EXPECT_NE(look.Shown().rgb, halfLight.rgb) << "lightgamma";
  EXPECT_EQ(look.Shown().rgb,
            DrawInGameLook(WadLogoOf(LogoOfPicture(Mainform->fullimage->Picture().Bitmap(),
                                                   LogoColours::Reduced)),
                           look.Settings())
                .rgb);
  look.lightgammaedit->setValue(2.5);
  look.lightslider->setValue(100);

  look.distanceslider->setValue(30);
  EXPECT_EQ(look.Settings().distance, 30 * 64);
  EXPECT_EQ(look.distancevalue->text(), "1920");
  EXPECT_EQ(look.Shown().width, (96 + 2 * kLookWindowMargin) / 3)
      << "a third of the size at three times the focal distance";
}

TEST_F(LookWindow, TheOneColourMenuMakesAOneColourLook) {
  TMainform& m = *Mainform;
  LoadFile("c:\\pics", "scene.bmp");
  m.lookbutton->click();
  TLookform& look = *Lookform;
  look.wallbox->click();  // flat mid-grey: every pixel by the formula
  m.TintItems[0]->trigger();
  ASSERT_EQ(m.ChosenKind(), LogoKind::OneColour);
  EXPECT_EQ(look.kindlabel->text().toStdString(), "one colour, 255 120 24");
  const LookPicture& shown = look.Shown();
  ASSERT_EQ(shown.width, 120 + 2 * kLookWindowMargin);
  const int tint[3] = {255, 120, 24};
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) {
      // The weights add up to 1000, so white stays 255. Pixel 10, 10 is 20, 100, 20: 5980 + 58700
      // + 2280 = 66960, which gives 66.96 and a level of 67.
      const Rgb c = Scene(x, y);
      // 0.299 red + 0.587 green + 0.114 blue, halves rounded up.
      const int level = static_cast<int>(std::lround((299 * c.r + 587 * c.g + 114 * c.b) / 1000.0));
      // The logo starts one margin in from the left and top, so its pixel 0, 0 is found at margin,
      // margin.
      const LookRgb p = shown.At(x + kLookWindowMargin, y + kLookWindowMargin);
      const uint8_t got[3] = {p.red, p.green, p.blue};
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(got[k], ReferenceOver(ReferenceGamma(tint[k], 2.5, 2.0), level, 128))
            << x << ", " << y;
    }

  // Another colour through the chooser; cancelling it keeps the colour chosen before.
  dialogs_.colourAnswer = ChosenColour{10, 200, 30};
  m.OtherTint1->trigger();
  // The extra parentheses keep the macro from splitting its argument at the commas inside the
  // braces.
  EXPECT_EQ(m.ChosenTint(), (LogoTint{10, 200, 30}));
  EXPECT_EQ(look.kindlabel->text().toStdString(), "one colour, 10 200 30");
  // Goes back to reduced colours first, so that the cancelled chooser below has something to
  // disturb: the check mark, the kind and the label must all stay as they are here.
  m.ReducedColours1->trigger();
  m.OtherTint1->trigger();
  EXPECT_TRUE(m.ReducedColours1->isChecked());
  EXPECT_EQ(m.ChosenKind(), LogoKind::Colour);
  EXPECT_EQ(look.kindlabel->text().toStdString(), "colour");
}

// After Make WAD the window shows the logo built, and vexilo-make preview of the stored
// "{new.bmp" gives the same pixels for the same settings (this test's folder runs no
// batch file, so the file stays).
TEST_F(LookWindow, AfterMakeWadItShowsTheBuiltLogoAsThePreviewCommandDoes) {
  TMainform& m = *Mainform;
  MakeFolder("Half Life\\cstrike");
  WriteFileBytes(HostC("Half Life\\hl.exe"), {1});
  LoadFile("c:\\pics", "scene.bmp");
  Resize("96", "48");
  LocateGame("c:\\Half Life");
  m.cs->setChecked(true);
  m.lookbutton->click();
  TLookform& look = *Lookform;
  for (const bool oneColour : {false, true}) {
    if (oneColour) {
      m.TintItems[3]->trigger();
      m.MenuLogo1->trigger();
    }
    MakeWad();
    // The game's menu gets the one-colour logo too, when asked.
    EXPECT_EQ(std::filesystem::exists(HostC("Half Life\\cstrike\\logos\\vexilo.bmp")), oneColour);
    EXPECT_EQ(look.sourcelabel->text().toStdString(), SLookBuilt);
    EXPECT_EQ(look.kindlabel->text().toStdString(), oneColour ? "one colour, 0 167 255" : "colour")
        << "the kind of the logo built, from its palette";
    look.lightslider->setValue(70);
    look.distanceslider->setValue(16);
    look.gammaedit->setValue(2.2);
    // The logo is for Counter-Strike, which fixes texture and light gamma.
    EXPECT_FALSE(look.texgammaedit->isEnabled());
    EXPECT_FALSE(look.lightgammaedit->isEnabled());
    EXPECT_EQ(look.texgammaedit->value(), 2.0);
    EXPECT_EQ(look.lightgammaedit->value(), 2.5);
    if (!look.potbox->isChecked()) look.potbox->click();
    if (look.wallbox->isChecked()) look.wallbox->click();

    // vexilo-make preview of the stored picture with the window's settings at a distance.
    const std::string png = HostC("look.png");
    const auto preview = [&](const char* distance) {
      return RunProcess(std::string(VEXILO_BIN_DIR) + "/vexilo-make",
                        {"preview", HostC("mydecal\\{new.bmp"), png, "--light", "0.7",
                         "--distance", distance, "--gamma", "2.2", "--cs", "--pot", "--wall",
                         "808080", "--margin", std::to_string(kLookWindowMargin)});
    };
    const ProcessResult r = preview("1024");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const TestPng written = ReadTestPng(ReadFileBytes(png));
    EXPECT_EQ(written.width, look.Shown().width);
    EXPECT_EQ(written.height, look.Shown().height);
    EXPECT_EQ(written.rgb, look.Shown().rgb) << (oneColour ? "one colour" : "colour");
    EXPECT_EQ(Displayed().rgb, look.Shown().rgb);

    // Up close the PNG is the middle of the screen, the window the middle of that.
    look.distanceslider->setValue(1);  // 64 units: ten screen pixels a logo pixel
    const ProcessResult close = preview("64");
    ASSERT_EQ(close.exitStatus, 0) << close.err;
    const TestPng screen = ReadTestPng(ReadFileBytes(png));
    const LookPicture& shown = look.Shown();
    ASSERT_EQ(screen.width, kScreenWidth);
    ASSERT_EQ(screen.height, kScreenHeight);
    ASSERT_EQ(shown.width, look.lookimage->width());
    ASSERT_EQ(shown.height, look.lookimage->height());
    const int left = (kScreenWidth - shown.width) / 2, top = (kScreenHeight - shown.height) / 2;
    for (int y = 0; y < shown.height; ++y)
      ASSERT_TRUE(std::equal(&shown.rgb[static_cast<size_t>(y) * shown.width * 3],
                             &shown.rgb[static_cast<size_t>(y + 1) * shown.width * 3],
                             &screen.rgb[(static_cast<size_t>(y + top) * kScreenWidth + left) * 3]))
          << "row " << y;
    look.distanceslider->setValue(16);
  }
  Resize("64", "48");
  EXPECT_EQ(look.sourcelabel->text().toStdString(), SLookPicture) << "a resize ends the built logo";
}

// A picture with partial opacity: the threshold chosen in the Picture menu decides which
// pixels the window shows see-through.
TEST_F(LookWindow, FollowsTheTransparencyThreshold) {
  MakeFolder("alpha");
  fs::copy_file(std::string(VEXILO_TESTDATA) + "/pictures/png/rgba.png", HostC("alpha\\rgba.png"));
  LoadFile("c:\\alpha", "rgba.png");
  Mainform->Look1->trigger();
  // Kept as a copy, so that the redraw after the new threshold cannot change the picture it is
  // compared with.
  const LookPicture half = Lookform->Shown();
  ASSERT_FALSE(half.rgb.empty());
  EXPECT_EQ(half.rgb, Expected().rgb);
  // The answer must be in place before the menu item asks for the number.
  dialogs_.numberAnswer = 90;
  Mainform->AlphaThreshold1->trigger();
  // Both checks are needed. Expected() reads the threshold from the main form, so it would also
  // agree if the new number had been ignored; the inequality shows that it took effect.
  EXPECT_NE(Lookform->Shown().rgb, half.rgb);
  EXPECT_EQ(Lookform->Shown().rgb, Expected().rgb);
}

// The gammas keep to the game's range: a value typed outside it is refused with a word
// of why; Counter-Strike's box fixes texture and light gamma, and unticking frees them.
TEST_F(LookWindow, TheGammasKeepToTheGamesRange) {
  LoadFile("c:\\pics", "scene.bmp");
  Mainform->lookbutton->click();
  TLookform& look = *Lookform;
  for (QDoubleSpinBox* edit : {look.gammaedit, look.texgammaedit, look.lightgammaedit}) {
    EXPECT_EQ(edit->minimum(), kMinLookGamma);
    EXPECT_EQ(edit->maximum(), kMaxLookGamma);
    const double before = edit->value();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "5");
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_EQ(edit->value(), before);
    EXPECT_EQ(look.gammanote->text().toStdString(), SLookGammaOutside);
    edit->setValue(2.1);
    EXPECT_TRUE(look.gammanote->text().isEmpty()) << "a good value clears the word";
    edit->selectAll();
    QTest::keyClicks(edit, "1");
    QTest::keyClick(edit, Qt::Key_Enter);  // 1 might have become 1.9; left at 1, it is refused
    EXPECT_EQ(edit->value(), 2.1);
    EXPECT_EQ(look.gammanote->text().toStdString(), SLookGammaOutside);
  }

  look.texgammaedit->setValue(2.6);
  Mainform->cs->click();
  ASSERT_TRUE(Mainform->cs->isChecked());
  EXPECT_EQ(look.texgammaedit->value(), kCounterStrikeTexGamma);
  EXPECT_EQ(look.lightgammaedit->value(), kCounterStrikeLightGamma);
  EXPECT_FALSE(look.texgammaedit->isEnabled());
  EXPECT_EQ(look.Settings().texGamma, kCounterStrikeTexGamma);
  EXPECT_EQ(look.Shown().rgb, Expected().rgb);
  Mainform->cs->click();
  EXPECT_TRUE(look.texgammaedit->isEnabled());
  EXPECT_TRUE(look.lightgammaedit->isEnabled());
}

}  // namespace
