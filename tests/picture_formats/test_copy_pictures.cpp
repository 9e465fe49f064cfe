// Every test picture through the built `vexilo-make copy IN OUT.bmp`, as a player runs
// it: the BMP it writes holds the pattern the picture was made from (exactly for the
// lossless formats, within a stated tolerance for the lossy ones) with its opacity in
// the fourth bytes; every damaged file is refused naming its format, and no BMP is
// written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/picture_formats/test_patterns.h"
#include "tests/support/little_endian.h"
#include "tests/support/process.h"

namespace fs = std::filesystem;
using namespace test_patterns;

namespace {

const std::string kTool = std::string(VEXILO_BIN_DIR) + "/vexilo-make";
const std::string kPictures = std::string(VEXILO_TESTDATA) + "/pictures/";

// The most a lossy file's channel may differ from its pattern, on smooth 24 x 16
// gradients: JPEG at quality 95 without chroma subsampling (3 seen), WebP lossy at
// quality 95 (8 seen).
constexpr int kJpegTolerance = 4;
constexpr int kLossyWebpTolerance = 10;
// An SVG is drawn with premultiplied colours: a colour drawn at opacity a is kept in
// steps of 255 / a, and comes back within one step (23 seen at opacity 11).
int PremultipliedStep(uint8_t opacity) { return (255 + opacity - 1) / opacity; }

class CopyPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vexilo-copy-pictures-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Out() const { return (dir_ / "out.bmp").string(); }
  fs::path dir_;
};

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

Bgra Grey(int x, int y) {
  const uint8_t v = GreyLevel(x, y);
  return Bgra{v, v, v, 255};
}
Bgra GreyOfColour(int x, int y) {
  const uint8_t v = Colour(x, y).g;
  return Bgra{v, v, v, 255};
}
Bgra Indexed(int x, int y) { return PaletteColour(Index(x, y)); }
Bgra IndexedSeeThroughAtZero(int x, int y) {
  Bgra c = Indexed(x, y);
  if (Index(x, y) == 0) c.a = 0;
  return c;
}
Bgra InsetFrame(int x, int y) {
  const bool inside = x >= kFrameLeft && x < kFrameLeft + kFrameWidth && y >= kFrameTop &&
                      y < kFrameTop + kFrameHeight;
  return inside ? Indexed(x, y) : Bgra{0, 0, 0, 0};
}

TEST_F(CopyPicturesTest, EveryPictureComesOutAsThePatternItWasMadeFrom) {
  const struct {
    const char* file;
    Bgra (*pattern)(int x, int y);
    int tolerance;
    bool premultiplied = false;  // the tolerance is the opacity's PremultipliedStep
  } cases[] = {
      {"png/rgb.png", Colour, 0},
      {"png/rgba.png", ColourWithOpacity, 0},
      {"png/palette-trns.png", IndexedSeeThroughAtZero, 0},
      {"png/grey16-interlaced.png", Grey, 0},
      {"jpeg/rgb.jpg", Colour, kJpegTolerance},
      {"jpeg/grey.jpg", GreyOfColour, kJpegTolerance},
      {"jpeg/cmyk.jpg", Colour, kJpegTolerance},
      {"gif/opaque.gif", Indexed, 0},
      {"gif/interlaced.gif", Indexed, 0},
      {"gif/transparent.gif", IndexedSeeThroughAtZero, 0},
      {"gif/inset-frame.gif", InsetFrame, 0},
      {"webp/lossless.webp", Colour, 0},
      {"webp/alpha-lossless.webp", ColourWithOpacity, 0},
      {"webp/lossy.webp", Colour, kLossyWebpTolerance},
      {"webp/animated.webp", ColourWithOpacity, 0},  // its first frame
      // HEIC and AVIF losslessly (4:4:4, RGB kept): exact, turned upright by their
      // transforms.
      {"heic/rgb.heic", Colour, 0},
      {"heic/alpha.heic", ColourWithOpacity, 0},
      {"heic/rotated.heic", Colour, 0},
      {"heic/mirrored.heic", Colour, 0},
      {"avif/rgb.avif", Colour, 0},
      {"avif/alpha.avif", ColourWithOpacity, 0},
      {"avif/rotated.avif", Colour, 0},
      {"avif/mirrored.avif", Colour, 0},
      // A square a pixel, drawn at its natural size.
      {"svg/rgb.svg", Colour, 0},
      {"svg/alpha.svg", ColourWithOpacity, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove(Out());
    const ProcessResult r = RunProcess(kTool, {"copy", kPictures + c.file, Out()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<uint8_t> bmp = ReadBytes(Out());
    ASSERT_GE(bmp.size(), 54u);
    ASSERT_EQ(le::Read32(bmp, 18), uint32_t{kWidth});
    ASSERT_EQ(le::Read32(bmp, 22), uint32_t{kHeight});  // bottom-up
    ASSERT_EQ(le::Read16(bmp, 28), 32);
    const size_t pixels = le::Read32(bmp, 10);
    ASSERT_EQ(bmp.size(), pixels + size_t{kWidth} * kHeight * 4);
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* p = bmp.data() + pixels + (size_t{kHeight} - 1 - y) * kWidth * 4 + 4 * x;
        const Bgra want = c.pattern(x, y);
        ASSERT_EQ(p[3], want.a) << "opacity at " << x << ", " << y;
        if (want.a == 0) continue;  // the colour of a see-through pixel is not kept
        const int allowed = c.premultiplied ? PremultipliedStep(want.a) : 0;
        for (int k = 0; k < 3; ++k) {
          const int wanted = k == 0 ? want.b : k == 1 ? want.g : want.r;
          worst = std::max(worst, std::abs(p[k] - wanted) - allowed);
        }
      }
    EXPECT_LE(worst, c.tolerance);
  }
}

TEST_F(CopyPicturesTest, EveryDamagedPictureIsRefusedNamingItsFormat) {
  const struct {
    const char* folder;
    const char* extension;
    const char* format;
  } formats[] = {
      {"png", "png", "PNG"},    {"jpeg", "jpg", "JPEG"}, {"gif", "gif", "GIF"},
      {"webp", "webp", "WebP"}, {"heic", "heic", "HEIC"}, {"avif", "avif", "AVIF"},
      {"svg", "svg", "SVG"}};
  for (const auto& f : formats)
    for (const char* damage : {"truncated", "bad-header", "lying-size"}) {
      const std::string file = std::string(f.folder) + "/" + damage + "." + f.extension;
      SCOPED_TRACE(file);
      const ProcessResult r = RunProcess(kTool, {"copy", kPictures + file, Out()});
      EXPECT_EQ(r.exitStatus, 1);
      EXPECT_EQ(r.err.rfind(std::string(f.format) + " image is not valid: ", 0), 0u) << r.err;
      EXPECT_FALSE(fs::exists(Out()));
    }
}

// Hostile files, each refused with its reason, before it costs much: a grid of 65536
// tiles holding one, an AVIF that says 24 x 16 on a canvas of 30000 x 30000 (1.7 GB to
// libheif alone) or with a stream of larger frames, or whose primary item is given twice
// (an overlay to libheif, a picture to a reader taking the other: 4 GB), a HEIC whose
// picture is derived from an item of no picture type (an assertion in libheif), an SVG's entity bomb, its references
// to a file outside it or to a network address, an entity read from a file.
TEST_F(CopyPicturesTest, HostilePicturesAreRefusedWithTheirReason) {
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"heic/huge-grid.heic", "HEIC image is not valid: its data is damaged (Invalid input: "
                              "Missing grid images: Tiled image with 256x256=65536 tiles, but "
                              "only 1 tile images in file)"},
      {"avif/lying-canvas.avif", "AVIF image is not valid: its picture data declares 30000 x "
                                 "30000 pixels, larger than the 24 x 16 the file says"},
      {"heic/fuzzed-derived-from-no-picture.heic",
       "HEIC image is not valid: it derives its picture from an item that is no picture"},
      {"avif/fuzzed-item-twice.avif", "AVIF image is not valid: it gives one of its items twice"},
      {"avif/lying-stream.avif", "AVIF image is not valid: its picture data declares 32 x 16 "
                                 "pixels, larger than the 24 x 16 the file says"},
      {"svg/billion-laughs.svg",
       "SVG image is not valid: it declares an entity holding markup or other entities (an "
       "expansion bomb)"},
      {"svg/passwd-image.svg", "SVG image is not valid: it refers to \"/etc/passwd\" outside "
                               "the drawing, which Vexilo does not load"},
      {"svg/passwd-xlink.svg", "SVG image is not valid: it refers to \"file:///etc/passwd\" "
                               "outside the drawing, which Vexilo does not load"},
      {"svg/passwd-entity.svg",
       "SVG image is not valid: it declares an entity read from another file"},
      {"svg/network-use.svg", "SVG image is not valid: it refers to "
                              "\"http://127.0.0.1:9/logo.svg#a\" outside the drawing, which "
                              "Vexilo does not load"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ProcessResult r = RunProcess(kTool, {"copy", kPictures + c.file, Out()});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, std::string(c.message) + "\n");
    EXPECT_FALSE(fs::exists(Out()));
  }
}

// The extension chooses the decoder in any letter case; a name Vexilo does not read is
// refused before the file is opened.
TEST_F(CopyPicturesTest, TheExtensionChoosesTheFormatInAnyCase) {
  fs::copy_file(kPictures + "png/rgb.png", dir_ / "Logo.PnG");
  ProcessResult r = RunProcess(kTool, {"copy", (dir_ / "Logo.PnG").string(), Out()});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(fs::exists(Out()));
  fs::remove(Out());
  fs::copy_file(kPictures + "png/rgb.png", dir_ / "logo.tiff");
  r = RunProcess(kTool, {"copy", (dir_ / "logo.tiff").string(), Out()});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.err, "Unknown picture file extension (.tiff)\n");
  EXPECT_FALSE(fs::exists(Out()));
  // A PNG named .jpg is judged as the JPEG it claims to be.
  fs::copy_file(kPictures + "png/rgb.png", dir_ / "logo.jpg");
  r = RunProcess(kTool, {"copy", (dir_ / "logo.jpg").string(), Out()});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.err.rfind("JPEG image is not valid: ", 0), 0u) << r.err;
}

}  // namespace
