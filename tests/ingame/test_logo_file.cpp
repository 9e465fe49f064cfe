// The logo files the in-game look reads (a logo WAD, an 8-bit BMP) and the PNG it writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "ingame/logo_file.h"
#include "ingame/png_writer.h"
#include "ingame/wad_logo.h"
#include "platform/sysutils.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/decal_wad_builder.h"
#include "tests/support/png_reader.h"
#include "tests/support/scratch_drive.h"

namespace {

// The builder is given a size and one colour, and the reader must return both: the size as the
// picture's sides, the colour as palette entry 255.
TEST(LogoFile, AWadGivesItsFirstMipLevelAndPalette) {
  ScratchDrive drive;
  const std::string path = drive.Base() + "/logo.wad";
  WriteHostFile(path, BuildDecalWad(32, 16, 255, 120, 24));
  const IndexedLogo logo = ReadLogoFile(path);
  ASSERT_EQ(logo.width, 32);
  ASSERT_EQ(logo.height, 16);
  // 512 indices are the 32 x 16 level alone; a reader that ran on into the smaller mip levels
  // would return more. The size has to hold before the loop below means anything.
  ASSERT_EQ(logo.indices.size(), 32u * 16);
  // The pattern's period of 251 does not divide into rows of 32, so a shifted or swapped row
  // shows: row 1 starts at index 32, and pixel 251 starts again at 0.
  for (size_t i = 0; i < logo.indices.size(); ++i) ASSERT_EQ(logo.indices[i], i % 251) << i;
  EXPECT_EQ(logo.palette.palNumEntries, 256);
  EXPECT_EQ(logo.palette.palPalEntry[7].peGreen, 7);
  const PALETTEENTRY& last = logo.palette.palPalEntry[255];
  EXPECT_EQ((std::array<int, 3>{last.peRed, last.peGreen, last.peBlue}),
            (std::array<int, 3>{255, 120, 24}));
}

TEST(LogoFile, AnEightBitBmpGivesItsIndicesAndPalette) {
  ScratchDrive drive;
  const std::string path = drive.Base() + "/logo.bmp";
  const TestPicture picture = MakeTestPicture(32, 16);
  WriteHostFile(path, MakeBmp8(picture));
  const IndexedLogo logo = ReadLogoFile(path);
  ASSERT_EQ(logo.width, 32);
  ASSERT_EQ(logo.height, 16);
  // Comparing the whole vector covers the count and the row order as well as the values.
  EXPECT_EQ(logo.indices, picture.pixels);
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY& e = logo.palette.palPalEntry[i];
    ASSERT_EQ((TestRgb{e.peRed, e.peGreen, e.peBlue}), picture.palette[static_cast<size_t>(i)]);
  }
}

TEST(LogoFile, WhatIsNoLogoIsRefusedWithTheReason) {
  ScratchDrive drive;
  // Each message is only a part of the expected text, looked up with find, so the wording around
  // it may change. Bytes that hold zeros need a string built with its length, since a plain
  // literal would end at the first zero.
  const struct {
    std::string name, bytes, message;
  } cases[] = {
      {"rgb.bmp", [] {
         const auto bytes = Bmp24(4, 4, [](int, int) { return Rgb{1, 2, 3}; });
         return std::string(bytes.begin(), bytes.end());
       }(), "is not an 8-bit picture"},
      {"big.wad", BuildDecalWad(16, 512), "each side must be 1 to 256"},
      {"cut.wad", BuildDecalWad(64, 64).substr(0, 2000), "is not a logo the game takes"},
      // Sides qlumpy refuses: a look no build can make.
      {"odd.bmp", MakeBmp8(MakeTestPicture(100, 100)), "is 100 x 100 pixels; qlumpy makes"},
      {"wide.bmp", MakeBmp8(MakeTestPicture(272, 16)), "is 272 x 16 pixels; qlumpy makes"},
      // A huge run-length picture is refused from its header, its pixels never read.
      {"huge.bmp", [] {
         BmpBuilder huge;
         // About 268 million pixels are declared while the pixel data is two bytes, so the
         // expected message must come from the size check and not from a decoding error.
         huge.width = huge.height = 16384;
         // In a BMP header 1 means 8-bit run-length coding, where so short a pixel block can be
         // well formed.
         huge.compression = 1;
         huge.palette.assign(256, {1, 2, 3});
         huge.pixels = {0, 1};  // end of picture
         const auto bytes = huge.Build();
         return std::string(bytes.begin(), bytes.end());
       }(), "is 16384 x 16384 pixels; qlumpy makes"},
      {"photo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16),
       "is a PNG picture; the in-game look reads a logo WAD or an 8-bit BMP"},
      {"photo.jpg", std::string("\xff\xd8\xff\xe0", 4), "is a JPEG picture"},
      {"text.bmp", "hello", "is neither a logo WAD nor a BMP; the in-game look reads"},
  };
  for (const auto& c : cases) {
    const std::string path = drive.Base() + "/" + c.name;
    WriteHostFile(path, c.bytes);
    try {
      ReadLogoFile(path);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.name << " was read";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.name << ": " << e.Message();
      EXPECT_NE(e.Message().find(path), std::string::npos) << "names the file: " << e.Message();
    }
  }
  // A file that cannot be opened must end in the program's own exception too; its text is left
  // open here.
  EXPECT_THROW(ReadLogoFile(drive.Base() + "/missing.bmp"), Exception);
}

// The blue entry and entry 255 trade places, and the indices are renumbered to match, so the
// picture looks the same before and after.
TEST(WadLogo, BlueMovesToTheLastEntryAndAPaletteWithoutBlueStays) {
  IndexedLogo stored;
  stored.width = 4;
  stored.height = 1;
  // Holds both indices that trade places, 10 and 255, and a 3 that must stay; the repeated 10
  // shows that each occurrence is renumbered.
  stored.indices = {10, 255, 3, 10};
  stored.palette.palVersion = 0x300;
  stored.palette.palNumEntries = 256;
  // The ramp's blue reaches 85 at most, so no entry is pure blue until one is set below. Entry 255
  // becomes 255, 127, 85.
  for (int i = 0; i < 256; ++i)
    stored.palette.palPalEntry[i] = {uint8_t(i), uint8_t(i / 2), uint8_t(i / 3), 0};
  stored.palette.palPalEntry[10] = {0, 0, 255, 0};  // the marker's blue, as Classic leaves it
  const IndexedLogo wad = WadLogoOf(stored);
  EXPECT_EQ(wad.indices, (std::vector<uint8_t>{255, 10, 3, 255}));
  const PALETTEENTRY& last = wad.palette.palPalEntry[255];
  const PALETTEENTRY& moved = wad.palette.palPalEntry[10];
  EXPECT_TRUE(last.peRed == 0 && last.peGreen == 0 && last.peBlue == 255);
  // The colour that stood at 255 must survive at 10, or the pixels renumbered from 255 to 10 would
  // change colour.
  EXPECT_TRUE(moved.peRed == 255 && moved.peGreen == 127 && moved.peBlue == 85);

  // One step short of pure blue: the match is exact, so neither indices nor palette may change.
  stored.palette.palPalEntry[10] = {0, 0, 254, 0};
  const IndexedLogo mono = WadLogoOf(stored);
  EXPECT_EQ(mono.indices, stored.indices);
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY &a = mono.palette.palPalEntry[i], &b = stored.palette.palPalEntry[i];
    ASSERT_TRUE(a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue) << i;
  }
}

TEST(PngWriter, ThePngHoldsThePicturesPixels) {
  LookPicture picture{7, 3, {}};
  // The 63 bytes all differ, because i * 12 repeats modulo 256 only after 64 steps; any swapped
  // channel, pixel or row therefore shows. Rows of 21 bytes would also reveal padding to four
  // bytes.
  for (int i = 0; i < 7 * 3 * 3; ++i) picture.rgb.push_back(static_cast<uint8_t>(i * 12 + 1));
  const TestPng back = ReadTestPng(EncodePng(picture));
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.rgb, picture.rgb);

  ScratchDrive drive;
  const std::string path = drive.Base() + "/look.png";
  WritePng(path, picture);
  // Holds only while encoding the same picture twice gives the same bytes.
  EXPECT_EQ(ReadHostFile(path), EncodePng(picture));
  EXPECT_THROW(EncodePng(LookPicture{}), Exception);
}

}  // namespace
