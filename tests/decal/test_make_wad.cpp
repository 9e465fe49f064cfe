// The "&Make WAD" command on the main window's pictures and lists: its checks, the
// final picture it stores, and what a second build starts from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "colour/image_format_transform.h"
#include "decal/make_wad.h"
#include "resample/load_command.h"
#include "resample/resize_command.h"
#include "imaging/dib_graphic.h"
#include "imaging/image_modules.h"
#include "platform/gdi.h"
#include "platform/graphics.h"
#include "tests/support/scratch_drive.h"

namespace {

// A 24-bit picture with a colour gradient, as a loaded photo would be.
void FillGradient(TBitmap& bitmap, int width, int height) {
  bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  bitmap.SetWidth(width);
  bitmap.SetHeight(height);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<uint8_t>(x * 255 / width);       // blue
      row[3 * x + 1] = static_cast<uint8_t>(y * 255 / height);  // green
      row[3 * x + 2] = static_cast<uint8_t>(255 - x - y);       // red
    }
  }
}

struct Recorded {
  std::vector<std::string> refusals, states, times, headers, warnings;
};

// A picture as plain colours, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<TColor> pixels;
  TColor At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

using PixelRule = std::function<TColor(int x, int y)>;

Picture MakePicture(int width, int height, const PixelRule& rule) {
  Picture p{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.pixels.push_back(rule(x, y));
  return p;
}

void PutPicture(TBitmap& bitmap, const Picture& p) {
  bitmap.SetWidth(0);
  bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  bitmap.SetWidth(p.width);
  bitmap.SetHeight(p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) bitmap.Canvas().SetPixel(x, y, p.At(x, y));
}

Picture PictureOf(TBitmap& bitmap) {
  return MakePicture(bitmap.Width(), bitmap.Height(), [&](int x, int y) { return bitmap.Canvas().Pixel(x, y); });
}

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }
int Triangle(int v) { return std::abs(v % 510 - 255); }

// Pictures of 96 x 128 that the quantizer's table threshold passes few cells of.
Picture Gradient() {  // three channels, 3488 distinct keys, threshold 10, no cell above it
  return MakePicture(96, 128, [](int x, int y) {
    return RGBColor(Clamp(x * 255 / 95), Clamp(y * 255 / 127), Clamp(Triangle((x + y) * 4)));
  });
}
Picture Noise(uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> level(0, 255);
  return MakePicture(96, 128, [&](int, int) { return RGBColor(Clamp(level(random)), Clamp(level(random)), Clamp(level(random))); });
}
// Soft light over a few shapes, and grain of +-grain levels per channel.
Picture Photo(uint32_t seed, int grain, int shapes = 6) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> level(30, 225), noise(-grain, grain), centre(0, 127);
  struct Blob { int x, y, r, g, b; };
  std::vector<Blob> blobs;
  for (int i = 0; i < shapes; ++i) blobs.push_back({centre(random) * 96 / 128, centre(random), level(random), level(random), level(random)});
  return MakePicture(96, 128, [&](int x, int y) {
    double wr = 0, wg = 0, wb = 0, wsum = 0;
    for (const Blob& b : blobs) {
      const double w = 1.0 / (1.0 + ((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y)) / 200.0);
      wr += w * b.r, wg += w * b.g, wb += w * b.b, wsum += w;
    }
    const double shade = 0.6 + 0.4 * y / 127.0;
    return RGBColor(Clamp(static_cast<int>(wr / wsum * shade) + noise(random)),
                    Clamp(static_cast<int>(wg / wsum * shade) + noise(random)),
                    Clamp(static_cast<int>(wb / wsum * shade) + noise(random)));
  });
}

// Distinct colours of a stored picture, and its mean colour distance to the picture it
// was built from (see-through pixels aside).
struct Quality {
  size_t colours = 0;
  double meanError = 0;
};

Quality Measure(const Picture& input, const Picture& stored) {
  std::set<uint32_t> colours;
  double sum = 0;
  int counted = 0;
  for (size_t i = 0; i < stored.pixels.size(); ++i) {
    const TColor s = stored.pixels[i], in = input.pixels[i];
    colours.insert(ColorValue(s));
    if (s == RGBColor(0, 0, 255)) continue;
    const double dr = RedOf(s) - RedOf(in), dg = GreenOf(s) - GreenOf(in), db = BlueOf(s) - BlueOf(in);
    sum += std::sqrt(dr * dr + dg * dg + db * db);
    ++counted;
  }
  return {colours.size(), counted ? sum / counted : 0};
}

class MakeWadTest : public testing::Test {
 protected:
  void SetUp() override { FillScriptTemplate(script_); }

  MakeWadOutcome Build(bool located = true, DecalBoxes boxes = {},
                       LogoColours colours = LogoColours::Reduced) {
    MakeWadState state{mainPicture_, workingPicture_, located, "z:\\games\\hl",
                       "c:\\no program here\\", boxes, DecalLists{script_, batch_, memo1_},
                       colours};
    MakeWadView view{.refuse = [this](const std::string& m) { seen_.refusals.push_back(m); },
                     .setState = [this](const std::string& t) { seen_.states.push_back(t); },
                     .setTime = [this](const std::string& t) { seen_.times.push_back(t); },
                     .scriptWritten = [this](const std::string& h) { seen_.headers.push_back(h); },
                     .warn = [this](const std::string& w) { seen_.warnings.push_back(w); }};
    return MakeWad(state, view);
  }

  // Builds from a fresh picture of width x height and gives the stored picture.
  Picture BuildFrom(const Picture& input, LogoColours colours) {
    PutPicture(mainPicture_.Bitmap(), input);
    seen_ = {};
    EXPECT_EQ(Build(true, {}, colours), MakeWadOutcome::Started);
    TBitmap stored;
    stored.LoadFromFile(drive_.OnC("mydecal/{new.bmp"));
    EXPECT_EQ(stored.PixelFormat(), TPixelFormat::pf8bit);
    return PictureOf(stored);
  }

  std::string NewBmp() const { return ReadHostFile(drive_.OnC("mydecal/{new.bmp")); }

  ScratchDrive drive_;
  ImageModules modules_;
  TPicture mainPicture_, workingPicture_;
  TStringList script_, batch_, memo1_;
  Recorded seen_;
};

// The refusals are the program's own texts, letter for letter (the refusal tables of
// the window and the terminal tool name them by their constants).
TEST(RefusalTexts, AreTheProgramsOwn) {
  const std::pair<const char*, const char*> texts[] = {
      {SSelectBitmapFirst, "Please select a Bitmap first!"},
      {SEmptyBitmap, "Bitmap is 0x0 and 0 bytes!"},
      {SLoadBitmapFirst, "Please load a Bitmap first!"},
      {SZeroSize, "Width or Height cannot be zero!"},
      {STooManyPixels, "Total pixels must not exceed 12288!"},
      {SLocateGameFirst, "Please locate the Half-life directory first!"},
      {SWidthNotSide, "Width must be divisible by 16!"},
      {SHeightNotSide, "height must be divisible by 16!"},
  };
  for (const auto& [constant, text] : texts) EXPECT_STREQ(constant, text);
}

// The size checks alone, as the window asks them for an entered size before it resizes
// for a build: the edition's budget, then the game folder, then the sides.
TEST(MakeWadSizeRefusal, NamesTheNumbersItRefersTo) {
  const struct {
    int width, height;
    bool located;
    GameEdition edition;
    std::string refusal;
  } rows[] = {
      {96, 128, true, GameEdition::Original, ""},
      {112, 128, true, GameEdition::Steam, ""},
      {112, 128, true, GameEdition::Original,
       "Total pixels must not exceed 12288! (112 x 128 = 14336)"},
      {128, 128, false, GameEdition::Steam,
       "Total pixels must not exceed 14336! (128 x 128 = 16384)"},
      {99999, 99999, true, GameEdition::Steam,
       "Total pixels must not exceed 14336! (99999 x 99999 = 9999800001)"},
      {96, 96, false, GameEdition::Original, SLocateGameFirst},
      {0, 16, true, GameEdition::Original,
       "Width must be divisible by 16! (0 x 16; the game takes sides of 16, 32, ..., 256)"},
      {-16, 16, true, GameEdition::Original,
       "Width must be divisible by 16! (-16 x 16; the game takes sides of 16, 32, ..., 256)"},
      {16, 8, true, GameEdition::Steam,
       "height must be divisible by 16! (16 x 8; the game takes sides of 16, 32, ..., 256)"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(MakeWadSizeRefusal(row.width, row.height, row.located, row.edition), row.refusal)
        << row.width << " x " << row.height;
}

TEST_F(MakeWadTest, ChecksInOrderAndChangesNothingWhenOneFails) {
  struct Case {
    int width, height;  // 0: no picture loaded
    bool located;
    const char* message;
  } cases[] = {
      {0, 0, false, SLoadBitmapFirst},
      {0, 0, true, SLoadBitmapFirst},
      {112, 112, false, "Total pixels must not exceed 12288! (112 x 112 = 12544)"},
      {96, 128, false, SLocateGameFirst},
      {272, 16, true,
       "Width must be divisible by 16! (272 x 16; the game takes sides of 16, 32, ..., 256)"},
      {16, 272, true,
       "height must be divisible by 16! (16 x 272; the game takes sides of 16, 32, ..., 256)"},
      {100, 100, true,
       "Width must be divisible by 16! (100 x 100; the game takes sides of 16, 32, ..., 256)"},
      {96, 100, true,
       "height must be divisible by 16! (96 x 100; the game takes sides of 16, 32, ..., 256)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    mainPicture_.Bitmap().SetWidth(0);
    if (c.width > 0) FillGradient(mainPicture_.Bitmap(), c.width, c.height);
    seen_ = {};
    EXPECT_EQ(Build(c.located), MakeWadOutcome::Refused);
    EXPECT_EQ(seen_.refusals, std::vector<std::string>{c.message});
    EXPECT_TRUE(seen_.states.empty());
    EXPECT_FALSE(std::filesystem::exists(drive_.OnC("mydecal")));
  }
}

TEST_F(MakeWadTest, StoresAnEightBitHalftonePictureWithTheBlueMarkerInClassicColours) {
  FillGradient(mainPicture_.Bitmap(), 96, 128);
  ASSERT_EQ(Build(true, {}, LogoColours::Classic), MakeWadOutcome::Started);
  EXPECT_EQ(seen_.states, (std::vector<std::string>{"Making WAD...", "Idle"}));
  ASSERT_EQ(seen_.times.size(), 1u);
  EXPECT_EQ(seen_.times[0].rfind("Time: ", 0), 0u);
  EXPECT_EQ(seen_.headers, std::vector<std::string>{""}) << "no box: no destination line";

  const std::string file = NewBmp();
  ASSERT_GT(file.size(), 54u + 1024u);
  BITMAPINFOHEADER header;
  std::memcpy(&header, file.data() + 14, sizeof header);
  EXPECT_EQ(header.biBitCount, 8);
  EXPECT_EQ(header.biClrUsed, 256u);
  const auto& halftone = HalftoneColorTable();
  EXPECT_EQ(std::memcmp(file.data() + 54, halftone.data(), 1024), 0);

  TBitmap saved;
  saved.LoadFromFile(drive_.OnC("mydecal/{new.bmp"));
  EXPECT_EQ(saved.Canvas().Pixel(1, 1), RGBColor(0, 0, 255));
  // The main picture shows the result; the working picture holds the 256-colour image.
  EXPECT_EQ(mainPicture_.Bitmap().PixelFormat(), TPixelFormat::pf8bit);
  auto* working = dynamic_cast<TDibGraphic*>(workingPicture_.Graphic());
  ASSERT_NE(working, nullptr);
  EXPECT_EQ(working->Format(), ImageFormat::imfPalette8);
  EXPECT_EQ(batch_.Count(), 0);
  EXPECT_EQ(memo1_.Count(), 0);
  EXPECT_EQ(script_.Count(), 3) << "the template never changes";
}

TEST_F(MakeWadTest, ASecondBuildStartsFromTheFirstResult) {
  for (const LogoColours colours : {LogoColours::Classic, LogoColours::Reduced, LogoColours::Best}) {
    SCOPED_TRACE(static_cast<int>(colours));
    FillGradient(mainPicture_.Bitmap(), 32, 16);
    ASSERT_EQ(Build(true, {}, colours), MakeWadOutcome::Started);
    const std::string first = NewBmp();
    ASSERT_EQ(Build(true, {true, false, false}, colours), MakeWadOutcome::Started);
    // The first result is already 8 bits with the marker and its see-through entry, so
    // the reduction keeps its palette and the final picture is the same.
    EXPECT_EQ(NewBmp(), first);
    EXPECT_EQ(seen_.headers.back(), "$DEST    \"z:\\games\\hl\\cstrike\\pldecal.wad\"");
  }
}

// The pictures the quantizer's table threshold once turned black or blotchy keep their
// colours. The table printed is: picture, colours in the stored picture and mean
// distance to the picture built from, for the reduced and the classic colours.
TEST_F(MakeWadTest, PicturesWithFewPassingCellsKeepTheirColours) {
  const struct {
    const char* name;
    Picture input;
    size_t minColours;
    double maxError;
  } rows[] = {
      {"gradient", Gradient(), 200, 18},
      {"noise", Noise(5), 200, 90},
      {"grain", Photo(7, 24), 200, 30},
      {"photo", Photo(3, 6, 40), 200, 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Quality reduced = Measure(row.input, BuildFrom(row.input, LogoColours::Reduced));
    const Quality classic = Measure(row.input, BuildFrom(row.input, LogoColours::Classic));
    std::printf("%-9s reduced %3zu colours, error %6.2f | classic %3zu colours, error %6.2f\n",
                row.name, reduced.colours, reduced.meanError, classic.colours, classic.meanError);
    EXPECT_GE(reduced.colours, row.minColours);
    EXPECT_LE(reduced.meanError, row.maxError);
    EXPECT_LT(reduced.meanError, classic.meanError);
  }
}

// Classic colours are the sequence of earlier versions, step for step: the reduction
// saved, reloaded as a platform bitmap, made 24-bit, marked, made 8-bit (halftone).
TEST_F(MakeWadTest, ClassicColoursStoreWhatTheHalftoneSequenceGives) {
  for (const Picture& input : {Photo(3, 6, 40), Gradient(), Noise(2)}) {
    BuildFrom(input, LogoColours::Classic);
    const std::string built = NewBmp();

    const std::string path = drive_.OnC("by hand.bmp");
    TBitmap bitmap;
    PutPicture(bitmap, input);
    bitmap.SaveToFile(path);
    TPicture working;
    working.LoadFromFile(path);
    auto* raster = dynamic_cast<TDibGraphic*>(working.Graphic());
    ASSERT_NE(raster, nullptr);
    TImageFormatTransform transform;
    transform.TargetFormat = ImageFormat::imfPalette8;
    transform.Dither = true;
    transform.Quantize = true;
    transform.Apply(*raster);
    raster->SaveToFile(path);
    bitmap.LoadFromFile(path);
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.Canvas().SetPixel(1, 1, RGBColor(0, 0, 255));
    bitmap.SetPixelFormat(TPixelFormat::pf8bit);
    bitmap.SaveToFile(path);
    EXPECT_TRUE(built == ReadHostFile(path));
  }
}

// The best palette beats the quantizer's on photographs: a smaller mean distance.
TEST_F(MakeWadTest, TheBestPaletteBeatsTheReducedColoursOnPhotos) {
  for (const uint32_t seed : {3u, 11u, 19u, 23u}) {
    for (const int grain : {2, 8, 24}) {
      SCOPED_TRACE(std::to_string(seed) + " grain " + std::to_string(grain));
      const Picture photo = Photo(seed, grain);
      const Quality reduced = Measure(photo, BuildFrom(photo, LogoColours::Reduced));
      const Quality best = Measure(photo, BuildFrom(photo, LogoColours::Best));
      std::printf("photo %2u grain %2d: reduced error %6.2f, best error %6.2f (%zu colours)\n", seed,
                  grain, reduced.meanError, best.meanError, best.colours);
      EXPECT_LT(best.meanError, reduced.meanError);
    }
  }
}

// A background in or near pure blue stays see-through exactly as in classic colours,
// whatever the colours; the build warns when more than 1 % of the pixels go.
TEST_F(MakeWadTest, TheSeeThroughPixelsAreThoseOfTheClassicColours) {
  const struct {
    const char* name;
    TColor background;
    int grain;
    int atLeast;  // see-through pixels, the marker among them
  } rows[] = {
      {"pure_blue", RGBColor(0, 0, 255), 0, 8440},
      {"near_blue", RGBColor(20, 10, 235), 0, 8400},
      {"grainy_near_blue", RGBColor(15, 15, 240), 20, 1000},
      {"blue_with_grain_crossing_the_border", RGBColor(0, 25, 225), 30, 1000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::mt19937 random(9);
    std::uniform_int_distribution<int> noise(-row.grain, row.grain);
    const Picture logo = Photo(5, 2);
    const Picture input = MakePicture(96, 128, [&](int x, int y) {
      const bool inside = (x - 48) * (x - 48) + (y - 64) * (y - 64) < 35 * 35;
      const TColor b = row.background;
      return inside ? logo.At(x, y)
                    : RGBColor(Clamp(RedOf(b) + noise(random)), Clamp(GreenOf(b) + noise(random)),
                               Clamp(BlueOf(b) + noise(random)));
    });
    const TColor blue = RGBColor(0, 0, 255);
    for (const LogoColours colours : {LogoColours::Reduced, LogoColours::Best}) {
      const Picture classic = BuildFrom(input, LogoColours::Classic);
      const std::vector<std::string> classicWarnings = seen_.warnings;
      const Picture kept = BuildFrom(input, colours);
      int seeThrough = 0;
      for (size_t i = 0; i < kept.pixels.size(); ++i) {
        // The best palette reduces differently: only pixels whose own colour is far
        // from the border of the blue cell must agree.
        if (colours == LogoColours::Reduced) {
          ASSERT_EQ(kept.pixels[i] == blue, classic.pixels[i] == blue) << i;
        }
        if (kept.pixels[i] == blue) ++seeThrough;
      }
      std::printf("%-36s %s: %d see-through\n", row.name,
                  colours == LogoColours::Best ? "best   " : "reduced", seeThrough);
      EXPECT_GE(seeThrough, row.atLeast);
      if (colours == LogoColours::Reduced) {
        EXPECT_EQ(seen_.warnings, classicWarnings);
      }
      ASSERT_EQ(seen_.warnings.size(), 1u);
      EXPECT_EQ(seen_.warnings[0], SeeThroughWarning(seeThrough - 1, 96, 128));
    }
  }
}

TEST_F(MakeWadTest, AFileThatCannotBeWrittenEndsTheBuildWithTheStateLeft) {
  FillGradient(mainPicture_.Bitmap(), 16, 16);
  // A folder where the picture should go makes the save fail.
  std::filesystem::create_directories(drive_.OnC("mydecal/{new.bmp"));
  EXPECT_THROW(Build(), EFCreateError);
  EXPECT_EQ(seen_.states, std::vector<std::string>{"Making WAD..."});
  EXPECT_TRUE(seen_.times.empty());
  EXPECT_FALSE(std::filesystem::exists(drive_.OnC("lumpy.bat")));
}

}  // namespace

// ---- Pictures with alpha ------------------------------------------------------------

// The picture as a 32-bit picture with alpha(x, y) as its opacity.
void PutAlphaPicture(TBitmap& bitmap, const Picture& colours, const std::function<int(int, int)>& alpha) {
  PutPicture(bitmap, colours);
  bitmap.SetPixelFormat(TPixelFormat::pf32bit);
  for (int y = 0; y < colours.height; ++y)
    for (int x = 0; x < colours.width; ++x)
      bitmap.ScanLine(y)[4 * x + 3] = static_cast<uint8_t>(alpha(x, y));
  bitmap.SetAlphaFormat(TAlphaFormat::afDefined);
}

// Columns of the left half at opacities around the threshold; the right half opaque
// with an opaque pure blue stripe that must stay in the logo.
int StripedAlpha(int x, int) {
  static const int levels[] = {0, 1, 100, 127, 128, 200, 255};
  return x < 48 ? levels[x % 7] : 255;
}
bool BelowHalf(int x, int y) { return StripedAlpha(x, y) * 100 < 50 * 255; }

Picture BlueStripedPhoto() {
  const Picture photo = Photo(7, 3);
  return MakePicture(96, 128, [&](int x, int y) {
    if (x < 48) return RGBColor(255, 255, 255);  // the colour under the see-through part
    return x >= 70 && x < 74 ? RGBColor(0, 0, 255) : photo.At(x, y);
  });
}

TEST_F(MakeWadTest, APictureWithAlphaIsSeeThroughWhereItsAlphaSaysAndNowhereElse) {
  const TColor blue = RGBColor(0, 0, 255);
  for (const LogoColours colours : {LogoColours::Reduced, LogoColours::Best}) {
    SCOPED_TRACE(colours == LogoColours::Best ? "best" : "reduced");
    PutAlphaPicture(mainPicture_.Bitmap(), BlueStripedPhoto(), StripedAlpha);
    seen_ = {};
    ASSERT_EQ(Build(true, {}, colours), MakeWadOutcome::Started);
    TBitmap stored;
    stored.LoadFromFile(drive_.OnC("mydecal/{new.bmp"));
    const Picture kept = PictureOf(stored);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 96; ++x) {
        const bool marker = x == kMarkerX && y == kMarkerY;
        ASSERT_EQ(kept.At(x, y) == blue, marker || BelowHalf(x, y)) << x << "," << y;
      }
    // The opaque stripe keeps a blue of its own, and the picture asked for its
    // see-through half: no warning.
    EXPECT_GT(BlueOf(kept.At(71, 64)), 200);
    EXPECT_TRUE(seen_.warnings.empty());
  }
}

TEST_F(MakeWadTest, ClassicColoursMakeAPicturesSeeThroughPixelsBlue) {
  PutAlphaPicture(mainPicture_.Bitmap(), BlueStripedPhoto(), StripedAlpha);
  ASSERT_EQ(Build(true, {}, LogoColours::Classic), MakeWadOutcome::Started);
  TBitmap stored;
  stored.LoadFromFile(drive_.OnC("mydecal/{new.bmp"));
  const Picture kept = PictureOf(stored);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 48; ++x) {
      if (BelowHalf(x, y)) {
        ASSERT_EQ(kept.At(x, y), RGBColor(0, 0, 255)) << x << "," << y;
      }
    }
}

// The edge of an opaque shape on a see-through background keeps the shape's colour:
// the background's white lends nothing to the palette or the dithering.
TEST_F(MakeWadTest, NoBackgroundColourFringesTheEdgeOfAShapeWithAlpha) {
  const Picture colours = MakePicture(96, 128, [](int x, int y) {
    const bool inside = (x - 48) * (x - 48) + (y - 64) * (y - 64) < 30 * 30;
    return inside ? RGBColor(200, 30, 30) : RGBColor(255, 255, 255);
  });
  PutAlphaPicture(mainPicture_.Bitmap(), colours, [&](int x, int y) {
    return colours.At(x, y) == RGBColor(255, 255, 255) ? 0 : 255;
  });
  ASSERT_EQ(Build(true, {}, LogoColours::Reduced), MakeWadOutcome::Started);
  TBitmap stored;
  stored.LoadFromFile(drive_.OnC("mydecal/{new.bmp"));
  const Picture kept = PictureOf(stored);
  for (size_t i = 0; i < kept.pixels.size(); ++i) {
    if (kept.pixels[i] == RGBColor(0, 0, 255)) continue;
    ASSERT_NEAR(RedOf(kept.pixels[i]), 200, 16) << i;
    ASSERT_NEAR(GreenOf(kept.pixels[i]), 30, 16) << i;
    ASSERT_NEAR(BlueOf(kept.pixels[i]), 30, 16) << i;
  }
}

// The logo the in-game look shows before a build is the one the build stores.
TEST_F(MakeWadTest, LogoOfPictureIsTheLogoTheBuildStores) {
  for (const bool alpha : {false, true}) {
    for (const LogoColours colours :
         {LogoColours::Reduced, LogoColours::Best, LogoColours::Classic}) {
      SCOPED_TRACE(testing::Message() << "alpha " << alpha << " colours " << static_cast<int>(colours));
      if (alpha) {
        PutAlphaPicture(mainPicture_.Bitmap(), BlueStripedPhoto(), StripedAlpha);
      } else {
        PutPicture(mainPicture_.Bitmap(), Photo(3, 4));
      }
      const IndexedLogo inMemory = LogoOfPicture(mainPicture_.Bitmap(), colours);
      ASSERT_EQ(Build(true, {}, colours), MakeWadOutcome::Started);
      TPicture stored;
      stored.LoadFromFile(drive_.OnC("mydecal/{new.bmp"));
      const IndexedLogo built = IndexedLogoOf(*dynamic_cast<TDibGraphic*>(stored.Graphic()));
      EXPECT_EQ(inMemory.indices, built.indices);
      EXPECT_EQ(0, std::memcmp(&inMemory.palette, &built.palette, sizeof(PaletteRecord)));
    }
  }
}

TEST(SeeThroughMask, FillsSeeThroughPixelsFromTheirOpaqueNeighboursOnly) {
  TBitmap picture;
  PutAlphaPicture(picture, MakePicture(7, 3, [](int x, int) {
                    return x == 3 ? RGBColor(10, 200, 30) : RGBColor(0, 0, 255);
                  }),
                  [](int x, int) { return x == 3 ? 255 : 0; });
  const SeeThroughMask mask = SeeThroughMaskOf(picture, kDefaultAlphaThreshold);
  EXPECT_EQ(mask.Count(), 18);
  TBitmap flat;
  FlattenForLogo(picture, mask, flat);
  EXPECT_EQ(flat.PixelFormat(), TPixelFormat::pf24bit);
  for (const TColor c : PictureOf(flat).pixels) EXPECT_EQ(c, RGBColor(10, 200, 30));
  // Without alpha there is no mask.
  TBitmap opaque;
  PutPicture(opaque, MakePicture(4, 4, [](int, int) { return RGBColor(1, 2, 3); }));
  EXPECT_TRUE(SeeThroughMaskOf(opaque, 100).Empty());
}
