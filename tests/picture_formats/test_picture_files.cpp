// LoadPictureFile in the process: which files it takes by name, what it makes of each
// test picture's opacity, and that a refused file leaves the bitmap as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture_formats/picture_files.h"
#include "platform/sysutils.h"
#include "tests/support/bitmap_helpers.h"

namespace {

// Covers the three ways into picture loading: PictureFileKindOf picks a kind from the name alone,
// LoadPictureFile picks the kind, reads the file and decodes it, and DecodePicture takes a kind
// with bytes already in memory. Tables of cases drive the first three tests, with the file or
// picture name added to failures so that a bad row can be found. Invalid content and unknown
// extensions surface as EInvalidGraphic, a file that cannot be opened as EFOpenError. The test
// pictures are found through TestData.
TEST(PictureFileKind, ExtensionsMatchInAnyLetterCase) {
  // What follows the last dot of the last path part decides. "archive.tar.png" is therefore a PNG,
  // while "folder.png/file" and "c:\x.bmp\file" have no extension, because both kinds of slash end
  // a folder name.
  const struct {
    const char* name;
    PictureFileKind kind;
  } cases[] = {
      {"logo.bmp", PictureFileKind::Bmp},          {"LOGO.BMP", PictureFileKind::Bmp},
      {"x.PnG", PictureFileKind::Png},             {"/home/p/me.jpeg", PictureFileKind::Jpeg},
      {"me.JPE", PictureFileKind::Jpeg},           {"c:\\mydecal\\photo.Jpg", PictureFileKind::Jpeg},
      {"a.Gif", PictureFileKind::Gif},             {"a.WEBP", PictureFileKind::Webp},
      {"archive.tar.png", PictureFileKind::Png},   {"noextension", PictureFileKind::Unknown},
      {"folder.png/file", PictureFileKind::Unknown}, {"c:\\x.bmp\\file", PictureFileKind::Unknown},
      {"a.tif", PictureFileKind::Unknown},         {"a.png.txt", PictureFileKind::Unknown},
      {"ends-with-dot.", PictureFileKind::Unknown}, {"", PictureFileKind::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureFileKindOf(c.name), c.kind) << c.name;
  // Walks the program's own table, so an extension added there is tried in capitals without a new
  // row above. The table stores extensions without the dot: "png" becomes "PICTURE.PNG".
  for (const PictureFileExtension& known : kPictureFileExtensions) {
    std::string upper = "PICTURE." + std::string(known.extension);
    // std::toupper is undefined for negative values other than EOF, hence the detour through
    // unsigned char.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(PictureFileKindOf(upper), known.kind) << upper;
  }
}

// Every test picture of a format with transparency says so; the others are opaque, and
// every decoded picture is 32-bit with every opaque pixel's alpha byte 255.
TEST(LoadPictureFile, TransparencyIsDefinedExactlyWhereTheFileCarriesIt) {
  const struct {
    const char* file;
    int width, height;
    // One answer for the whole picture. inset-frame.gif counts as transparent because its 12 x 8
    // frame leaves the rest of the 24 x 16 screen see-through.
    TAlphaFormat alpha;
  } cases[] = {
      {"png/rgb.png", 24, 16, TAlphaFormat::afIgnored},
      {"png/rgba.png", 24, 16, TAlphaFormat::afDefined},
      {"png/palette-trns.png", 24, 16, TAlphaFormat::afDefined},
      {"png/grey16-interlaced.png", 24, 16, TAlphaFormat::afIgnored},
      {"jpeg/rgb.jpg", 24, 16, TAlphaFormat::afIgnored},
      {"jpeg/grey.jpg", 24, 16, TAlphaFormat::afIgnored},
      {"jpeg/cmyk.jpg", 24, 16, TAlphaFormat::afIgnored},
      {"gif/opaque.gif", 24, 16, TAlphaFormat::afIgnored},
      {"gif/interlaced.gif", 24, 16, TAlphaFormat::afIgnored},
      {"gif/transparent.gif", 24, 16, TAlphaFormat::afDefined},
      {"gif/inset-frame.gif", 24, 16, TAlphaFormat::afDefined},
      {"webp/lossless.webp", 24, 16, TAlphaFormat::afIgnored},
      {"webp/lossy.webp", 24, 16, TAlphaFormat::afIgnored},
      {"webp/alpha-lossless.webp", 24, 16, TAlphaFormat::afDefined},
      {"webp/animated.webp", 24, 16, TAlphaFormat::afDefined},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // A new bitmap for each file, so that size or opacity left by the previous row cannot satisfy
    // this one.
    TBitmap bitmap;
    LoadPictureFile(TestData(std::string("pictures/") + c.file), bitmap);
    EXPECT_EQ(bitmap.Width(), c.width);
    EXPECT_EQ(bitmap.Height(), c.height);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(bitmap.AlphaFormat(), c.alpha);
    if (c.alpha == TAlphaFormat::afDefined) continue;
    // Alpha is the fourth byte of each pixel, so x = 2 has it at byte 11 of the row. It must be
    // 255 even though the format says to ignore it.
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) ASSERT_EQ(bitmap.ScanLine(y)[4 * x + 3], 255);
  }
}

TEST(LoadPictureFile, ARefusedFileLeavesTheBitmapAsItWas) {
  const struct {
    const char* file;
    const char* message;  // the start of the refusal
  } cases[] = {
      {"png/truncated.png", "PNG image is not valid: the file is truncated"},
      {"png/bad-header.png", "PNG image is not valid: "},
      {"png/lying-size.png", "PNG image is not valid: 60000 x 60000 pixels is larger"},
      {"jpeg/truncated.jpg", "JPEG image is not valid: "},
      {"jpeg/bad-header.jpg", "JPEG image is not valid: "},
      {"jpeg/lying-size.jpg", "JPEG image is not valid: 60000 x 60000 pixels is larger"},
      {"gif/truncated.gif", "GIF image is not valid: the file is truncated"},
      {"gif/bad-header.gif", "GIF image is not valid: "},
      {"gif/lying-size.gif", "GIF image is not valid: 60000 x 60000 pixels is larger"},
      {"webp/truncated.webp", "WebP image is not valid: the file is truncated"},
      {"webp/bad-header.webp", "WebP image is not valid: "},
      {"webp/lying-size.webp", "WebP image is not valid: "},
      {"../bmpsuite/b/badbitcount.bmp", "Bitmap image is not valid"},
      {"../bmpsuite/README.md", "Unknown picture file extension (.md)"},
  };
  // Three by two at 24 bits differs from every decoded picture in size and format, so a partial
  // hand-over would show.
  auto bitmap = MakeBitmap(3, 2, TPixelFormat::pf24bit);
  bitmap->Canvas().SetPixel(2, 1, RGBColor(10, 20, 30));
  // The handle stands for the pixel storage: if it is unchanged, the pixels were not replaced by a
  // new set.
  const HBITMAP before = bitmap->Handle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      LoadPictureFile(TestData(std::string("pictures/") + c.file), *bitmap);
      // ADD_FAILURE lets the test go on, so the bitmap is still compared and the remaining files
      // are still tried.
      ADD_FAILURE() << "not refused";
    } catch (const EInvalidGraphic& refusal) {
      // rfind with position 0 can match at the start alone, which makes this a "starts with"
      // check.
      EXPECT_EQ(refusal.Message().rfind(c.message, 0), 0u) << refusal.Message();
    }
    EXPECT_EQ(bitmap->Handle(), before);
    EXPECT_EQ(bitmap->Width(), 3);
    EXPECT_EQ(bitmap->PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(bitmap->Canvas().Pixel(2, 1), RGBColor(10, 20, 30));
  }
  // A missing file is told apart from a damaged one by the exception type.
  EXPECT_THROW(LoadPictureFile(TestData("pictures/png/missing.png"), *bitmap), EFOpenError);
  EXPECT_EQ(bitmap->Handle(), before);
}

}  // namespace

// zlib's checksum is not checked again, so a changed byte of the compressed pixels must
// still be caught, by the chunk's CRC.
TEST(DecodePicture, AChangedByteInsideThePngPixelsIsRefused) {
  std::ifstream in(TestData("pictures/png/rgb.png"), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // The range constructor keeps zero bytes, which a C string would stop at.
  const std::string text(bytes.begin(), bytes.end());
  const size_t idat = text.find("IDAT");
  // Without this stop, npos + 20 would wrap round to 19 and the change would land in the file's
  // header.
  ASSERT_NE(idat, std::string::npos);
  // The chunk's data starts 4 bytes after the start of its name, so this is byte 16 of the
  // compressed data. XOR with a non-zero value changes the byte whatever it held.
  bytes[idat + 20] ^= 0x55;
  TBitmap bitmap;
  try {
    DecodePicture(PictureFileKind::Png, bytes, bitmap);
    FAIL() << "a damaged PNG was decoded";
  } catch (const EInvalidGraphic& error) {
    EXPECT_NE(std::string(error.what()).find("PNG image is not valid"), std::string::npos)
        << error.what();
  }
}
