// Pictures with alpha through the resize: the alpha-weighted resampler, the crop and pad
// fits, a key colour made see-through.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "resample/alpha_resample.h"
#include "resample/filters.h"
#include "resample/picture_fit.h"
#include "resample/resize_command.h"
#include "resample/transparency.h"
#include "tests/support/bitmap_helpers.h"

namespace {

struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// A 32-bit picture with alpha from rgba(x, y).
std::unique_ptr<TBitmap> AlphaPicture(int width, int height, auto rgba) {
  auto bitmap = MakeBitmap(width, height, TPixelFormat::pf32bit);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgba c = rgba(x, y);
      uint8_t* p = bitmap->ScanLine(y) + 4 * x;
      p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = c.a;
    }
  bitmap->SetAlphaFormat(TAlphaFormat::afDefined);
  return bitmap;
}

Rgba At(const TBitmap& bitmap, int x, int y) {
  const uint8_t* p = bitmap.ScanLine(y) + 4 * x;
  return {p[2], p[1], p[0], p[3]};
}

}  // namespace

// Red on a see-through background of another colour: every filter, shrinking and
// enlarging, keeps each pixel that shows anything exactly red, and what was fully
// opaque or fully see-through stays so.
TEST(AlphaResample, NoBackgroundColourBleedsIntoTheEdgesAndFlatAreasStayFlat) {
  const Rgba backgrounds[] = {{0, 0, 255, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}};
  const std::pair<int, int> sizes[] = {{9, 7}, {96, 128}, {31, 17}};
  for (const Rgba background : backgrounds) {
    const auto source = AlphaPicture(60, 40, [&](int x, int) {
      return x < 30 ? Rgba{255, 0, 0, 255} : background;
    });
    for (const FilterEntry& filter : FilterTable) {
      for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(testing::Message() << filter.Name << " " << w << "x" << h << " background "
                                        << int(background.r) << "," << int(background.b));
        auto out = MakeBitmap(w, h, TPixelFormat::pf32bit);
        ResampleWithAlpha(*source, *out, filter.Kernel, filter.Support);
        EXPECT_EQ(out->AlphaFormat(), TAlphaFormat::afDefined);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            const Rgba c = At(*out, x, y);
            if (c.a > 0) {
              ASSERT_EQ((Rgba{c.r, c.g, c.b, 0}), (Rgba{255, 0, 0, 0})) << x << "," << y;
            }
          }
          // The first column lies deep in the red half, the last deep in the background.
          ASSERT_EQ(At(*out, 0, y).a, 255);
          ASSERT_EQ(At(*out, w - 1, y).a, 0);
        }
      }
    }
  }
}

// Shrinking with the box filter, a list's weights can sum to 1.2 or 0.8: an opaque
// picture must still come out fully opaque.
TEST(AlphaResample, AnOpaquePictureStaysFullyOpaqueWhateverTheWeightsSum) {
  const auto source = AlphaPicture(21, 21, [](int x, int y) {
    return Rgba{static_cast<uint8_t>(x * 12), static_cast<uint8_t>(y * 12), 90, 255};
  });
  for (const FilterEntry& filter : FilterTable) {
    auto out = MakeBitmap(9, 9, TPixelFormat::pf32bit);
    ResampleWithAlpha(*source, *out, filter.Kernel, filter.Support);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) ASSERT_EQ(At(*out, x, y).a, 255) << filter.Name;
  }
}

TEST(PictureFit, CropAndPadRectanglesKeepTheShapeAndTheCentre) {
  const struct {
    int sw, sh, dw, dh;
    TRect crop, pad;
  } rows[] = {
      {300, 100, 32, 32, {100, 0, 200, 100}, {0, 10, 32, 21}},      // wide into square
      {100, 300, 32, 32, {0, 100, 100, 200}, {10, 0, 21, 32}},      // tall into square
      {200, 100, 64, 32, {0, 0, 200, 100}, {0, 0, 64, 32}},         // same shape
      {1000, 10, 16, 16, {495, 0, 505, 10}, {0, 7, 16, 8}},        // a line keeps a row
      {101, 100, 256, 16, {0, 47, 101, 53}, {120, 0, 136, 16}},     // odd leftovers
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.sw << "x" << row.sh << " -> " << row.dw << "x" << row.dh);
    const TRect crop = CropRect(row.sw, row.sh, row.dw, row.dh);
    const TRect pad = PadRect(row.sw, row.sh, row.dw, row.dh);
    EXPECT_EQ((std::array{crop.Left, crop.Top, crop.Right, crop.Bottom}),
              (std::array{row.crop.Left, row.crop.Top, row.crop.Right, row.crop.Bottom}));
    EXPECT_EQ((std::array{pad.Left, pad.Top, pad.Right, pad.Bottom}),
              (std::array{row.pad.Left, row.pad.Top, row.pad.Right, row.pad.Bottom}));
  }
}

// Three bands, blue | green | red, of a 300 x 100 picture: a crop to a square keeps the
// green band alone; a pad keeps all three between see-through bands.
TEST(PictureFit, TheResizeCropsAndPadsAsTheRectanglesSay) {
  auto source = MakeBitmap(300, 100);
  Fill(*source, [](int x, int) {
    return x < 100 ? RGBColor(0, 0, 255) : x < 200 ? RGBColor(0, 255, 0) : RGBColor(255, 0, 0);
  });
  const FilterEntry& box = FilterTable[0];

  TBitmap cropped;
  cropped.SetPixelFormat(TPixelFormat::pf24bit);
  ResizePicture(*source, cropped, "32", "32", box, PictureFit::Crop);
  EXPECT_EQ(cropped.AlphaFormat(), TAlphaFormat::afIgnored);
  // (The opaque resampler's box weights need not sum to 1, so the level may drop.)
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const TColor c = cropped.Canvas().Pixel(x, y);
      ASSERT_TRUE(RedOf(c) == 0 && BlueOf(c) == 0 && GreenOf(c) > 200) << x << "," << y;
    }

  TBitmap padded;
  ResizePicture(*source, padded, "32", "32", box, PictureFit::Pad);
  ASSERT_EQ(padded.AlphaFormat(), TAlphaFormat::afDefined);
  const TRect area = PadRect(300, 100, 32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool inside = y >= area.Top && y < area.Bottom;
      ASSERT_EQ(At(padded, x, y).a, inside ? 255 : 0) << x << "," << y;
    }
  EXPECT_EQ(At(padded, 0, 16), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(At(padded, 31, 16), (Rgba{255, 0, 0, 255}));

  // A later stretch from an opaque picture leaves no alpha behind.
  ResizePicture(*source, padded, "32", "32", box, PictureFit::Stretch);
  EXPECT_EQ(padded.AlphaFormat(), TAlphaFormat::afIgnored);
}

TEST(PictureFit, NamesInAnyCase) {
  EXPECT_EQ(PictureFitNamed("CROP"), PictureFit::Crop);
  EXPECT_EQ(PictureFitNamed("pad"), PictureFit::Pad);
  EXPECT_EQ(PictureFitNamed("Stretch"), PictureFit::Stretch);
  EXPECT_FALSE(PictureFitNamed("fill").has_value());
}

TEST(Transparency, AKeyColourBecomesSeeThroughAndAnAlphaThatSaysNothingIsDropped) {
  auto picture = MakeBitmap(5, 4);
  Fill(*picture, [](int x, int y) { return (x + y) % 3 == 0 ? RGBColor(0, 255, 0) : RGBColor(9, 8, 7); });
  EXPECT_EQ(MakeKeyColourSeeThrough(*picture, 0, 255, 0), 7);
  ASSERT_EQ(picture->AlphaFormat(), TAlphaFormat::afDefined);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(*picture, x, y).a, (x + y) % 3 == 0 ? 0 : 255);

  auto opaque = AlphaPicture(3, 3, [](int, int) { return Rgba{1, 2, 3, 255}; });
  DropOpaqueAlpha(*opaque);
  EXPECT_EQ(opaque->AlphaFormat(), TAlphaFormat::afIgnored);
  auto seeThrough = AlphaPicture(3, 3, [](int x, int) { return Rgba{1, 2, 3, static_cast<uint8_t>(x == 1 ? 254 : 255)}; });
  DropOpaqueAlpha(*seeThrough);
  EXPECT_EQ(seeThrough->AlphaFormat(), TAlphaFormat::afDefined);
}
