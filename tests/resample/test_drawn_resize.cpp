// DrawPictureAtSize: an SVG drawn straight at the size with each fit, exactly where the
// fit puts it (pixel-square drawings leave no room for doubt), sharper than the same
// drawing rasterised large and resampled, and refusals that change nothing.
#include "resample/drawn_resize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "picture_formats/picture_files.h"
#include "platform/sysutils.h"
#include "resample/resize_command.h"
#include "tests/picture_formats/test_patterns.h"
#include "tests/support/bitmap_helpers.h"

using namespace test_patterns;

namespace {

const std::string kSquares = TestData("pictures/svg/rgb.svg");  // the 24 x 16 pattern
const std::string kLogo = TestData("pictures/svg/logo.svg");    // viewBox 30 x 40

Bgra PixelAt(TBitmap& bitmap, int x, int y) {
  const uint8_t* p = bitmap.ScanLine(y) + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

// Each fit of the 24 x 16 squares: what pixel (x, y) of the result must be.
TEST(DrawnResize, EachFitPlacesTheDrawingWhereItSays) {
  const struct {
    PictureFit fit;
    const char *width, *height;
    Bgra (*expected)(int x, int y);
    TAlphaFormat alpha;
  } cases[] = {
      {PictureFit::Stretch, "48", "32", [](int x, int y) { return Colour(x / 2, y / 2); },
       TAlphaFormat::afIgnored},
      {PictureFit::Stretch, "24", "32", [](int x, int y) { return Colour(x, y / 2); },
       TAlphaFormat::afIgnored},
      // Scaled to cover 16 x 16 (by 1), the middle 16 columns kept.
      {PictureFit::Crop, "16", "16", [](int x, int y) { return Colour(x + 4, y); },
       TAlphaFormat::afIgnored},
      // Scaled to fit 48 x 48 (by 2), centred, bands of 8 rows above and below.
      {PictureFit::Pad, "48", "48",
       [](int x, int y) { return y < 8 || y >= 40 ? Bgra{0, 0, 0, 0} : Colour(x / 2, (y - 8) / 2); },
       TAlphaFormat::afDefined},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(PictureFitName(c.fit)) + " " + c.width + "x" + c.height);
    TBitmap main;
    DrawPictureAtSize(kSquares, main, c.width, c.height, c.fit, std::nullopt);
    ASSERT_EQ(main.Width(), StrToInt(c.width));
    ASSERT_EQ(main.Height(), StrToInt(c.height));
    EXPECT_EQ(main.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(main.AlphaFormat(), c.alpha);
    int wrong = 0;
    for (int y = 0; y < main.Height(); ++y)
      for (int x = 0; x < main.Width(); ++x) {
        const Bgra want = c.expected(x, y), got = PixelAt(main, x, y);
        wrong += want.a == 0 ? got.a != 0 : !(got == want);
      }
    EXPECT_EQ(wrong, 0);
  }
}

// The pixels of an edge: neither see-through nor one of the logo's two colours fully
// opaque, but a blend of them. An edge drawn at the size blends across one pixel at
// most; a resampled one across several.
int BlendedPixels(TBitmap& picture) {
  const Bgra blue{0xe6, 0x78, 0x14, 255}, white{255, 255, 255, 255};
  int blended = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const Bgra p = PixelAt(picture, x, y);
      blended += p.a != 0 && !(p == blue) && !(p == white);
    }
  return blended;
}

TEST(DrawnResize, DrawnAtTheSizeItsEdgesAreSharperThanResampledFromALargeRaster) {
  TBitmap drawn;
  DrawPictureAtSize(kLogo, drawn, "96", "128", PictureFit::Stretch, std::nullopt);
  const int direct = BlendedPixels(drawn);
  TBitmap large;
  ReadSvgFile(kLogo)->DrawStretched(large, 960, 1280);
  for (const FilterEntry& filter : FilterTable) {
    SCOPED_TRACE(filter.Name);
    TBitmap resampled;
    ResizePicture(large, resampled, "96", "128", filter);
    const int fromRaster = BlendedPixels(resampled);
    // 212 blended pixels drawn; 556 (Box) to 1702 (Lanczos3) resampled.
    EXPECT_GT(fromRaster, direct * 2) << direct << " drawn, " << fromRaster << " resampled";
  }
}

TEST(DrawnResize, RefusalsLeaveTheMainPictureAsItWas) {
  TBitmap main;
  DrawPictureAtSize(kSquares, main, "8", "8", PictureFit::Stretch, std::nullopt);
  const HBITMAP before = main.Handle();
  EXPECT_THROW(DrawPictureAtSize(kSquares, main, "70000", "8", PictureFit::Pad, std::nullopt),
               Exception);
  EXPECT_THROW(DrawPictureAtSize(kSquares, main, "8", "x", PictureFit::Pad, std::nullopt),
               EConvertError);
  EXPECT_THROW(DrawPictureAtSize(TestData("pictures/svg/truncated.svg"), main, "8", "8",
                                 PictureFit::Pad, std::nullopt),
               EInvalidGraphic);
  EXPECT_EQ(main.Handle(), before);
}

// The key colour turns the drawing's pixels of exactly that colour see-through, as a
// load does.
TEST(DrawnResize, TheKeyColourIsSeeThroughInTheDrawing) {
  const Bgra key = Colour(5, 3);
  TBitmap main;
  DrawPictureAtSize(kSquares, main, "24", "16", PictureFit::Stretch, KeyColour{key.r, key.g, key.b});
  EXPECT_EQ(main.AlphaFormat(), TAlphaFormat::afDefined);
  EXPECT_EQ(PixelAt(main, 5, 3).a, 0);
  EXPECT_EQ(PixelAt(main, 6, 3), Colour(6, 3));
}

}  // namespace
