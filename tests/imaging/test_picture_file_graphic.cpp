// The picture container reads PNG, JPEG, GIF, WebP, HEIC, AVIF and SVG files through the image modules'
// classes: the colours of the decoded picture, as 24 bits, opacity dropped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "imaging/image_modules.h"
#include "imaging/picture_file_graphic.h"
#include "platform/sysutils.h"
#include "tests/picture_formats/test_patterns.h"
#include "tests/support/bitmap_helpers.h"

namespace {

using namespace test_patterns;

// Loads picture files through TPicture and checks which graphic class it chose and what the pixels
// became. Successful loads are compared with the shared test pattern pixel by pixel; damaged files
// must throw and leave the loaded graphic in place. Each test holds an ImageModules object for as
// long as it uses pictures.
TEST(PictureFileGraphic, ThePictureContainerReadsEveryFormatAs24Bits) {
  ImageModules modules;
  const struct {
    const char* file;
    TGraphicClass graphicClass;
    int tolerance;  // per channel: the lossy formats
  } cases[] = {
      {"png/rgba.png", &TPngGraphic::StaticClass(), 0},
      {"jpeg/rgb.jpg", &TJpegGraphic::StaticClass(), 8},
      {"gif/opaque.gif", &TGifGraphic::StaticClass(), 0},
      {"webp/alpha-lossless.webp", &TWebpGraphic::StaticClass(), 0},
      {"heic/rgb.heic", &THeicGraphic::StaticClass(), 0},
      {"avif/rotated.avif", &TAvifGraphic::StaticClass(), 0},
      {"svg/rgb.svg", &TSvgGraphic::StaticClass(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // A new container for each file, so a graphic left from the previous case cannot satisfy the
    // checks.
    TPicture picture;
    picture.LoadFromFile(TestData(std::string("pictures/") + c.file));
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Graphic()->ClassType(), c.graphicClass);
    auto* image = dynamic_cast<TDibGraphic*>(picture.Graphic());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Format(), ImageFormat::imfRgb24);
    // Fatal, because the loops below read pixels up to kWidth and kHeight.
    ASSERT_EQ(image->Width(), kWidth);
    ASSERT_EQ(image->Height(), kHeight);
    // The GIF is compared with the pattern's palette colours, the other formats with its direct
    // colours.
    const bool indexed = c.graphicClass == &TGifGraphic::StaticClass();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Bgra want = indexed ? PaletteColour(Index(x, y)) : Colour(x, y);
        const ColorWord got = image->GetPixel(x, y);
        // With opacity dropped, the colour under a fully see-through WebP pixel is not compared.
        if (c.graphicClass == &TWebpGraphic::StaticClass() && Opacity(x, y) == 0) continue;
        EXPECT_LE(std::abs(RedOf(got) - want.r), c.tolerance) << x << ", " << y;
        EXPECT_LE(std::abs(GreenOf(got) - want.g), c.tolerance) << x << ", " << y;
        EXPECT_LE(std::abs(BlueOf(got) - want.b), c.tolerance) << x << ", " << y;
      }
  }
}

TEST(PictureFileGraphic, ADamagedFileKeepsTheOldPicture) {
  ImageModules modules;
  TPicture picture;
  picture.LoadFromFile(TestData("pictures/png/rgb.png"));
  // Kept only for comparing addresses: the same object must remain after each failed load, not an
  // equal copy.
  const TGraphic* before = picture.Graphic();
  for (const char* file : {"png/truncated.png", "jpeg/lying-size.jpg", "gif/bad-header.gif",
                           "webp/truncated.webp"}) {
    SCOPED_TRACE(file);
    EXPECT_THROW(picture.LoadFromFile(TestData(std::string("pictures/") + file)), EInvalidGraphic);
    EXPECT_EQ(picture.Graphic(), before);
  }
}

}  // namespace
