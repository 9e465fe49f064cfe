// "&Make WAD" through the main window's button: the checks and their warning boxes, the
// stored 256-colour picture with its blue marker, the status bar, the log and the result
// box, a second build, and "&Resize" after a build. This test program's folder holds no
// batch interpreter, so the batch file is written but nothing runs it: every result box
// here says so, in a warning box.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/main_window.h"
#include "palettes/palette_record.h"
#include "imaging/dib_graphic.h"
#include "platform/gdi.h"
#include "platform/ui/controls.h"
#include "platform/ui/filectrls.h"
#include "platform/ui/image.h"
#include "tests/gui/gui_support.h"
#include "tests/support/little_endian.h"
#include "resample/resize_command.h"
#include "decal/make_wad.h"

namespace {

// A picture with many colours, none of them the marker's blue.
Rgb Colourful(int x, int y) {
  return {static_cast<uint8_t>(x * 2 + 7), static_cast<uint8_t>(y * 2 + 3),
          static_cast<uint8_t>((x * y) % 200)};
}

class MakeWadButton : public ProgramWindows {
 protected:
  void SetUp() override {
    ProgramWindows::SetUp();
    MakeFolder("Half Life");
    WriteFileBytes(HostC("Half Life\\hl.exe"), {1});
  }

  // Loads c:\pics\<name> holding a 24-bit picture of the given size.
  void LoadPicture(int width, int height, const std::function<Rgb(int, int)>& colour = Colourful,
                   const std::string& name = "logo.bmp") {
    MakeFolder("pics");
    WriteBmp("pics\\" + name, Bmp24(width, height, colour));
    LoadFile("c:\\pics", name);
  }

  void Locate() { LocateGame("c:\\Half Life"); }

  TDibGraphic* WorkingRaster() const {
    return dynamic_cast<TDibGraphic*>(Mainform->tempimage->Picture().Graphic());
  }
};

// ---- The checks --------------------------------------------------------------------------

struct RefusalCase {
  const char* name;
  int width, height;  // 0 x 0: nothing loaded
  bool located;
  std::string message;
  const char* enteredWidth = nullptr;  // the size entries, when not the picture's size
  const char* enteredHeight = nullptr;
};

class MakeWadRefusal : public MakeWadButton, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(MakeWadRefusal, ShowsItsWarningAndChangesNothing) {
  const RefusalCase& c = GetParam();
  if (c.width > 0) LoadPicture(c.width, c.height);
  if (c.located) Locate();
  if (c.enteredWidth != nullptr) {
    Mainform->width->setText(c.enteredWidth);
    Mainform->height->setText(c.enteredHeight);
  }
  const int logLines = Mainform->log.Count();
  const QImage shown = Mainform->fullimage->Rendered();
  Mainform->makewadbutton->click();

  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].kind, RecordedBox::Kind::Warning);
  EXPECT_EQ(dialogs_.boxes[0].text, c.message);
  EXPECT_EQ(Mainform->StatusBar->PanelText(spState), "Idle");
  EXPECT_EQ(Mainform->StatusBar->PanelText(spTime), "Time:");
  EXPECT_EQ(Mainform->log.Count(), logLines);
  EXPECT_FALSE(std::filesystem::exists(HostC("mydecal"))) << "nothing was written";
  EXPECT_FALSE(std::filesystem::exists(HostC("lumpy.bat")));
  if (c.width > 0) {
    EXPECT_EQ(Mainform->fullimage->Picture().Bitmap().Width(), c.width) << "not resized";
    EXPECT_EQ(Mainform->fullimage->Rendered(), shown);
    EXPECT_NE(dynamic_cast<TBitmap*>(Mainform->tempimage->Picture().Graphic()), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, MakeWadRefusal,
    ::testing::Values(
        RefusalCase{"nothing_loaded", 0, 0, true, SLoadBitmapFirst},
        RefusalCase{"nothing_loaded_nor_located", 0, 0, false, SLoadBitmapFirst},
        RefusalCase{"over_the_pixel_budget", 112, 112, true,
                    "Total pixels must not exceed 12288! (112 x 112 = 12544)"},
        RefusalCase{"budget_before_game_folder", 112, 112, false,
                    "Total pixels must not exceed 12288! (112 x 112 = 12544)"},
        RefusalCase{"game_folder_not_located", 96, 128, false, SLocateGameFirst},
        RefusalCase{"width_above_256", 272, 16, true,
                    "Width must be divisible by 16! (272 x 16; the game takes sides of 16, "
                    "32, ..., 256)"},
        RefusalCase{"height_above_256", 16, 272, true,
                    "height must be divisible by 16! (16 x 272; the game takes sides of 16, "
                    "32, ..., 256)"},
        RefusalCase{"width_checked_before_height", 100, 100, true,
                    "Width must be divisible by 16! (100 x 100; the game takes sides of 16, "
                    "32, ..., 256)"},
        // The entered size is the size built, and is checked before the picture is
        // resized to it.
        RefusalCase{"entered_size_over_the_budget", 200, 150, true,
                    "Total pixels must not exceed 12288! (112 x 112 = 12544)", "112", "112"},
        RefusalCase{"entered_size_not_of_sides", 96, 128, true,
                    "Width must be divisible by 16! (100 x 100; the game takes sides of 16, "
                    "32, ..., 256)",
                    "100", "100"},
        RefusalCase{"entered_huge_size", 96, 128, true,
                    "Total pixels must not exceed 12288! (99999 x 99999 = 9999800001)", "99999",
                    "99999"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- A build -----------------------------------------------------------------------------

TEST_F(MakeWadButton, BuildsTheHalftonePictureWithItsBlueMarker) {
  LoadPicture(96, 128);
  Locate();
  Mainform->cs->setChecked(false);  // a first run ticks Counter-Strike
  Mainform->ClassicColours1->trigger();
  const RecordedBox result = MakeWad();

  // The stored picture: 8 bits, the 256 entries of the halftone palette, pixel (1, 1)
  // the palette's pure blue.
  const std::string bmp = ReadFileBytes(HostC("mydecal\\{new.bmp"));
  ASSERT_GE(bmp.size(), 54u + 1024u + 96u * 128u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(le::Read32(bmp, 18), 96u);
  EXPECT_EQ(le::Read32(bmp, 22), 128u);
  EXPECT_EQ(le::Read32(bmp, 28) & 0xFFFF, 8u) << "bits per pixel";
  EXPECT_EQ(le::Read32(bmp, 46), 256u) << "colours used";
  const auto& halftone = HalftoneColorTable();
  for (int i = 0; i < 256; ++i) {
    const size_t at = 54 + 4 * static_cast<size_t>(i);
    const RGBQUAD& h = halftone[static_cast<size_t>(i)];
    ASSERT_EQ(bmp.substr(at, 3), std::string({static_cast<char>(h.rgbBlue),
                                              static_cast<char>(h.rgbGreen),
                                              static_cast<char>(h.rgbRed)}))
        << "entry " << i;
  }
  const size_t offBits = le::Read32(bmp, 10);
  const uint8_t marker = static_cast<uint8_t>(bmp.at(offBits + (128 - 1 - 1) * 96 + 1));
  const RGBQUAD& blue = halftone[marker];
  EXPECT_EQ((Rgb{blue.rgbRed, blue.rgbGreen, blue.rgbBlue}), (Rgb{0, 0, 255}));

  // The window: the final picture shown, the raster image in the working holder, the
  // status bar, the log's build section (no box checked: no destination line).
  TBitmap& shown = Mainform->fullimage->Picture().Bitmap();
  EXPECT_EQ(shown.PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(shown.Canvas().Pixel(1, 1), static_cast<TColor>(0x00FF0000));
  ASSERT_NE(WorkingRaster(), nullptr);
  EXPECT_EQ(WorkingRaster()->Format(), ImageFormat::imfPalette8);
  EXPECT_EQ(Mainform->StatusBar->PanelText(spState), "Idle");
  const std::string time = Mainform->StatusBar->PanelText(spTime);
  EXPECT_TRUE(time.starts_with("Time: ") && time.ends_with(" mS")) << time;
  // The build section, then what the batch file left: this program's folder holds no
  // interpreter, so the batch file did not run.
  const int n = Mainform->log.Count();
  ASSERT_GE(n, 8);
  EXPECT_EQ(Mainform->log[n - 8], "[Script information]");
  EXPECT_EQ(Mainform->log[n - 7], "Script Header: ");
  EXPECT_EQ(Mainform->log[n - 6], "HL Directory : c:\\Half Life");
  EXPECT_EQ(Mainform->log[n - 5], "");
  EXPECT_EQ(Mainform->log[n - 4], "[Build result]");
  EXPECT_EQ(Mainform->log[n - 3], "No WAD was kept: no destination box is ticked.");
  EXPECT_EQ(Mainform->log[n - 2], "The batch file did not run to its end.");
  EXPECT_EQ(Mainform->log[n - 1], "");
  EXPECT_EQ(Mainform->buildlabel->text(), "nothing kept: no box ticked");
  EXPECT_EQ(Mainform->buildlabel->toolTip(), "No WAD was kept: no destination box is ticked.");
  // Nothing kept: the whole result in a warning box.
  EXPECT_EQ(result.kind, RecordedBox::Kind::Warning);
  EXPECT_EQ(result.text,
            "No WAD was kept: no destination box is ticked.\n"
            "The batch file did not run to its end.");
  // The script and the batch file are written; the lists are ready for the next build.
  EXPECT_TRUE(std::filesystem::exists(HostC("mydecal\\pldecal.ls")));
  EXPECT_TRUE(std::filesystem::exists(HostC("lumpy.bat")));
  EXPECT_EQ(Mainform->script.Count(), 3);
  EXPECT_EQ(Mainform->batch.Count(), 0);
  EXPECT_EQ(Mainform->Memo1.Count(), 0);
  // The sizes shown are the entries', untouched.
  EXPECT_EQ(Mainform->width->text(), "96");
}

TEST_F(MakeWadButton, BuildSectionNamesTheDestinationOfTheCheckedBoxes) {
  LoadPicture(32, 32);
  Locate();
  Mainform->cs->setChecked(false);
  Mainform->tfc->click();
  const RecordedBox result = MakeWad();
  EXPECT_EQ(result.kind, RecordedBox::Kind::Warning);
  EXPECT_TRUE(result.text.starts_with("not made tfc/pldecal.wad: the folder ")) << result.text;
  const int n = Mainform->log.Count();
  EXPECT_EQ(Mainform->log[n - 7], "Script Header: $DEST    \"c:\\Half Life\\tfc\\pldecal.wad\"");
  EXPECT_EQ(Mainform->log[n - 6], "HL Directory : c:\\Half Life");
  EXPECT_EQ(Mainform->buildlabel->text(), "made 0 of 1 logo files");
  EXPECT_TRUE(Mainform->buildlabel->toolTip().startsWith("not made tfc/pldecal.wad: the folder "))
      << Mainform->buildlabel->toolTip().toStdString();
}

// A second build, without a new load, starts from the picture again, not from the first
// build's result: in classic colours the result is already an 8-bit halftone picture,
// which the reduction would leave as it is; from the loaded 24-bit picture it ends with
// a chosen palette, and the same file.
TEST_F(MakeWadButton, ASecondBuildStartsFromThePictureNotFromTheFirstResult) {
  LoadPicture(96, 128);
  Locate();
  Mainform->ClassicColours1->trigger();
  const auto halftoneRaster = [this] {
    const PaletteRecord& palette = WorkingRaster()->Palette();
    const auto& halftone = HalftoneColorTable();
    for (size_t i = 0; i < 256; ++i) {
      const PALETTEENTRY& e = palette.palPalEntry[i];
      if (e.peRed != halftone[i].rgbRed || e.peGreen != halftone[i].rgbGreen ||
          e.peBlue != halftone[i].rgbBlue)
        return false;
    }
    return true;
  };
  MakeWad();
  ASSERT_NE(WorkingRaster(), nullptr);
  EXPECT_FALSE(halftoneRaster()) << "the first build reduces the loaded picture";
  const std::string first = ReadFileBytes(HostC("mydecal\\{new.bmp"));

  MakeWad();
  ASSERT_NE(WorkingRaster(), nullptr);
  EXPECT_FALSE(halftoneRaster()) << "so does the second";
  EXPECT_EQ(ReadFileBytes(HostC("mydecal\\{new.bmp")), first);
}

// After a build the working picture holds the build's raster image; "&Resize" still
// samples the picture as it was loaded, into the picture to build (24 bits, as loaded),
// not into the build's 8-bit result: the enlarged one-colour picture is that colour
// everywhere; the build's result, with its blue marker, would show bluish pixels near
// the top left.
TEST_F(MakeWadButton, ResizeAfterABuildStillWorksFromTheLoadedPicture) {
  const Rgb teal{10, 200, 90};
  LoadPicture(48, 64, [&](int, int) { return teal; });
  Locate();
  Mainform->ClassicColours1->trigger();
  MakeWad();
  ASSERT_NE(WorkingRaster(), nullptr);
  ASSERT_EQ(Mainform->fullimage->Picture().Bitmap().PixelFormat(), TPixelFormat::pf8bit)
      << "the result shows";

  dialogs_.boxes.clear();
  Mainform->widthcombo->setCurrentIndex(5);  // 96
  emit Mainform->widthcombo->activated(5);
  Mainform->heightcombo->setCurrentIndex(7);  // 128
  emit Mainform->heightcombo->activated(7);
  Mainform->resizebutton->click();
  ASSERT_TRUE(dialogs_.boxes.empty()) << dialogs_.boxes[0].text;
  TBitmap& shown = Mainform->fullimage->Picture().Bitmap();
  EXPECT_EQ(shown.Width(), 96);
  EXPECT_EQ(shown.Height(), 128);
  EXPECT_EQ(shown.PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_FALSE(Mainform->ShowsBuiltLogo());
  const TColor expected = RGBColor(teal.r, teal.g, teal.b);
  for (int xy = 0; xy < 6; ++xy) EXPECT_EQ(shown.Canvas().Pixel(xy, xy), expected) << xy;
  EXPECT_EQ(shown.Canvas().Pixel(48, 64), expected);

  // And a new build from the resized picture goes through.
  MakeWad();
  EXPECT_EQ(Mainform->fullimage->Picture().Bitmap().Width(), 96);
}

TEST_F(MakeWadButton, ANewLoadAfterABuildIsWhatResizeUses) {
  LoadPicture(48, 64, [](int, int) { return Rgb{10, 200, 90}; });
  Locate();
  MakeWad();
  dialogs_.boxes.clear();
  LoadPicture(32, 32, [](int, int) { return Rgb{200, 30, 60}; }, "second.bmp");
  Mainform->widthcombo->setCurrentIndex(3);  // 64
  emit Mainform->widthcombo->activated(3);
  Mainform->resizebutton->click();
  ASSERT_TRUE(dialogs_.boxes.empty());
  TBitmap& shown = Mainform->fullimage->Picture().Bitmap();
  EXPECT_EQ(shown.Width(), 64);
  EXPECT_EQ(shown.Canvas().Pixel(20, 20), RGBColor(200, 30, 60)) << "loaded as 24 bits";
}

// A player's first build: a large picture loaded, the best size entered, Make WAD
// without Resize: the build resizes to the entered size with the chosen filter and fit
// (logged and shown as a resize), and builds that.
TEST_F(MakeWadButton, AnEnteredSizeIsResizedToBeforeTheBuild) {
  LoadPicture(200, 150);
  Locate();
  Mainform->r6->click();
  Mainform->bestsizebutton->click();
  ASSERT_EQ(Mainform->width->text(), "128");
  ASSERT_EQ(Mainform->height->text(), "96");
  EXPECT_EQ(Mainform->Label7->Color(), QColor(0, 128, 0));
  MakeWad();
  const std::string bmp = ReadFileBytes(HostC("mydecal\\{new.bmp"));
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(le::Read32(bmp, 18), 128u);
  EXPECT_EQ(le::Read32(bmp, 22), 96u);
  EXPECT_EQ(Mainform->Label9->text(), "Lanczos3filter");
  EXPECT_EQ(Mainform->PictureToBuild().Width(), 128);
  const std::vector<std::string> lines = Mainform->log.Lines();
  const auto resized = std::find(lines.begin(), lines.end(), "[LOGO Information]");
  ASSERT_NE(resized, lines.end());
  EXPECT_EQ(*(resized + 1), "Selected filter: Lanczos3");
  EXPECT_EQ(*(resized + 2), "New width      : 128");
  EXPECT_LT(resized - lines.begin(),
            std::find(lines.begin(), lines.end(), "[Script information]") - lines.begin())
      << "the resize comes before the build";
}

// ---- The colours ---------------------------------------------------------------------------

// The "Colours" menu: three exclusive items, the reduced colours at start. A build in
// them stores the reduction's colours with pure blue at entry 255 for the marker, and
// the window shows that very picture.
TEST_F(MakeWadButton, KeepsTheReducedColoursByDefaultAndShowsWhatGoesIntoTheWad) {
  EXPECT_TRUE(Mainform->ReducedColours1->isChecked());
  EXPECT_EQ(Mainform->ChosenColours(), LogoColours::Reduced);
  Mainform->BestPalette1->trigger();
  EXPECT_EQ(Mainform->ChosenColours(), LogoColours::Best);
  EXPECT_FALSE(Mainform->ReducedColours1->isChecked());
  Mainform->ClassicColours1->trigger();
  EXPECT_EQ(Mainform->ChosenColours(), LogoColours::Classic);
  EXPECT_FALSE(Mainform->BestPalette1->isChecked());

  for (QAction* choice : {Mainform->ReducedColours1, Mainform->BestPalette1}) {
    SCOPED_TRACE(choice->text().toStdString());
    choice->trigger();
    LoadPicture(96, 128);
    Locate();
    MakeWad();

    const std::string bmp = ReadFileBytes(HostC("mydecal\\{new.bmp"));
    ASSERT_GE(bmp.size(), 54u + 1024u + 96u * 128u);
    EXPECT_EQ(le::Read32(bmp, 28) & 0xFFFF, 8u) << "bits per pixel";
    auto entry = [&](size_t i) {
      const size_t at = 54 + 4 * i;
      return Rgb{static_cast<uint8_t>(bmp.at(at + 2)), static_cast<uint8_t>(bmp.at(at + 1)),
                 static_cast<uint8_t>(bmp.at(at))};
    };
    EXPECT_EQ(entry(255), (Rgb{0, 0, 255}));
    const size_t offBits = le::Read32(bmp, 10);
    TBitmap& shown = Mainform->fullimage->Picture().Bitmap();
    std::set<uint8_t> used;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 96; ++x) {
        const uint8_t index = static_cast<uint8_t>(bmp.at(offBits + (127 - y) * 96 + x));
        used.insert(index);
        const Rgb c = entry(index);
        ASSERT_EQ(shown.Canvas().Pixel(x, y), RGBColor(c.r, c.g, c.b)) << x << "," << y;
      }
    EXPECT_EQ(static_cast<uint8_t>(bmp.at(offBits + 126 * 96 + 1)), 255) << "the marker";
    EXPECT_GT(used.size(), 200u) << "the reduction's colours stay";
  }
}

// A one-colour logo shows as it will look as soon as it is chosen: the full view holds
// the tint with the picture's levels as opacity, before and after the build, while the
// build is made from the picture; colours again show the picture.
TEST_F(MakeWadButton, AOneColourChoiceShowsTheLogosLookInTheFullView) {
  LoadPicture(32, 48);
  Locate();
  const auto expectLook = [this](LogoTint tint) {
    const TBitmap& shown = Mainform->fullimage->Picture().Bitmap();
    ASSERT_EQ(shown.PixelFormat(), TPixelFormat::pf32bit);
    ASSERT_EQ(shown.AlphaFormat(), TAlphaFormat::afDefined);
    ASSERT_EQ(shown.Width(), 32);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 32; ++x) {
        const uint8_t* p = shown.ScanLine(y) + 4 * x;
        const Rgb c = Colourful(x, y);
        ASSERT_EQ((Rgb{p[2], p[1], p[0]}), (Rgb{tint.red, tint.green, tint.blue})) << x << "," << y;
        ASSERT_EQ(p[3], BrightnessLevel(c.r, c.g, c.b)) << x << "," << y;
      }
  };
  Mainform->TintItems[2]->trigger();  // blue
  expectLook(kMenuTints[2].tint);
  EXPECT_EQ(Mainform->PictureToBuild().PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(Mainform->PictureToBuild().Canvas().Pixel(5, 7),
            RGBColor(Colourful(5, 7).r, Colourful(5, 7).g, Colourful(5, 7).b));

  MakeWad();
  EXPECT_TRUE(Mainform->ShowsBuiltLogo());
  expectLook(kMenuTints[2].tint);
  const PALETTEENTRY tint = Mainform->BuiltLogo().palette.palPalEntry[255];
  EXPECT_EQ((Rgb{tint.peRed, tint.peGreen, tint.peBlue}), (Rgb{0, 60, 255}));

  Mainform->ReducedColours1->trigger();
  EXPECT_FALSE(Mainform->ShowsBuiltLogo());
  TBitmap& shown = Mainform->fullimage->Picture().Bitmap();
  EXPECT_EQ(shown.PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(shown.Canvas().Pixel(5, 7),
            RGBColor(Colourful(5, 7).r, Colourful(5, 7).g, Colourful(5, 7).b));
}

// A picture painted mostly in pure blue would vanish in the game: a warning box and the
// log say so, and the build goes on.
TEST_F(MakeWadButton, ManySeeThroughPixelsAreWarnedOf) {
  LoadPicture(32, 32, [](int x, int y) {
    return x >= 8 && x < 24 && y >= 8 && y < 24 ? Rgb{240, 200, 20} : Rgb{0, 0, 255};
  });
  Locate();
  const RecordedBox result = MakeWad();
  const std::string warning =
      "767 of 1023 pixels (75.0 %) are at or near pure blue and will be see-through in the game.";
  EXPECT_EQ(result.kind, RecordedBox::Kind::Warning);
  EXPECT_TRUE(result.text.starts_with(warning + "\n")) << result.text;
  EXPECT_EQ(Mainform->StatusBar->PanelText(spState), "Idle");
  const std::vector<std::string> lines = Mainform->log.Lines();
  const auto at = std::find(lines.begin(), lines.end(), "[Warning]");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*(at + 1), warning);
  EXPECT_EQ(*(at + 2), "");
}

// A failure in a step is shown by the error display; the state panel is idle again,
// the picture to build shows again, and the lists are clean for the next build.
TEST_F(MakeWadButton, AFailedStepLeavesTheStatePanelAndThePictureAsTheyWere) {
  LoadPicture(16, 16);
  Locate();
  const QImage shown = Mainform->fullimage->Rendered();
  WriteFileBytes(HostC("mydecal"), {1});  // a file where the working folder belongs
  Mainform->makewadbutton->click();
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].kind, RecordedBox::Kind::Error);
  EXPECT_EQ(dialogs_.boxes[0].title, "Vexilo");
  EXPECT_TRUE(dialogs_.boxes[0].text.starts_with("Cannot create file")) << dialogs_.boxes[0].text;
  EXPECT_EQ(Mainform->StatusBar->PanelText(spState), "Idle");
  EXPECT_EQ(Mainform->StatusBar->PanelText(spTime), "Time:");
  EXPECT_EQ(Mainform->script.Count(), 3);
  EXPECT_FALSE(Mainform->ShowsBuiltLogo());
  EXPECT_EQ(Mainform->fullimage->Picture().Bitmap().PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(Mainform->fullimage->Rendered(), shown);

  // Once the folder can be made, the next build goes through from the same picture.
  std::filesystem::remove(HostC("mydecal"));
  MakeWad();
  EXPECT_TRUE(Mainform->ShowsBuiltLogo());
}

// The edition: found from the located folder or chosen in the Game menu; it names the
// file, sets the budget of the pixel total and of the build's check.
TEST_F(MakeWadButton, TheEditionDecidesTheBudgetAndTheFile) {
  TMainform& m = *Mainform;
  EXPECT_EQ(m.editionlabel->text(), "original: pldecal.wad") << "no game located yet";
  LoadPicture(112, 128);
  EXPECT_EQ(m.Label7->Caption(), "14336");
  EXPECT_EQ(m.Label7->Color(), QColor(255, 0, 0));
  Locate();
  m.makewadbutton->click();
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].text, "Total pixels must not exceed 12288! (112 x 128 = 14336)");
  dialogs_.boxes.clear();

  // The native program makes the folder the Steam edition.
  WriteFileBytes(HostC("Half Life\\hl_linux"), {1});
  Locate();
  EXPECT_EQ(m.editionlabel->text(), "Steam: tempdecal.wad");
  EXPECT_EQ(m.Label7->Color(), QColor(0, 128, 0));
  m.cs->setChecked(true);
  m.hl->click();
  MakeFolder("Half Life\\cstrike");
  MakeWad();
  EXPECT_TRUE(ReadFileBytes(HostC("mydecal\\pldecal.ls")).starts_with(
      "$DEST    \"c:\\Half Life\\cstrike\\tempdecal.wad\"\r\n"));
  EXPECT_NE(ReadFileBytes(HostC("lumpy.bat"))
                .find("copy \"c:\\Half Life\\cstrike\\tempdecal.wad\" "
                      "\"c:\\Half Life\\valve\\tempdecal.wad\""),
            std::string::npos);

  // The menu overrides what the folder says.
  m.EditionOriginal1->trigger();
  EXPECT_EQ(m.editionlabel->text(), "original: pldecal.wad");
  EXPECT_EQ(m.Label7->Color(), QColor(255, 0, 0));
  m.EditionAuto1->trigger();
  EXPECT_EQ(m.editionlabel->text(), "Steam: tempdecal.wad");
}

TEST_F(MakeWadButton, AFileThatHidesTheLogoIsNamedInAWarning) {
  TMainform& m = *Mainform;
  WriteFileBytes(HostC("Half Life\\hl_linux"), {1});
  MakeFolder("Half Life\\cstrike");
  MakeFolder("Half Life\\cstrike_german");
  WriteFileBytes(HostC("Half Life\\cstrike_german\\tempdecal.wad"), {1});
  LoadPicture(64, 64);
  Locate();
  m.cs->setChecked(true);
  const RecordedBox result = MakeWad();
  EXPECT_EQ(result.kind, RecordedBox::Kind::Warning);
  EXPECT_NE(result.text.find("cstrike_german/tempdecal.wad"), std::string::npos) << result.text;
}

}  // namespace
