// qlumpy: the WAD it writes, read back with the tests' own reader, and its errors.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "tests/support/process.h"
#include "tests/support/scratch_drive.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/wad3_reader.h"
#include "tools/qlumpy/wad3_file.h"

namespace {

// Runs the qlumpy program as a separate process on scripts and pictures laid out on a scratch
// drive, then judges it by its exit status, its error text and the files it leaves behind. WADs
// are read back through ReadWad3, so the first test checks that reader against a stored file
// before the others lean on it. Mip levels are compared with values computed here, by ReferenceMip
// for colours and by a plain mean for one-colour lumps. The failing runs are mostly rows of
// kErrors, which share one test body; cases that need a fifo, a link, a size limit or a leftover
// file have tests of their own.
const std::string kQlumpy = std::string(VEXILO_BIN_DIR) + "/qlumpy";
// Compared exactly: {0, 0, 254} in a later test must not count as this colour.
constexpr TestRgb kBlue{0, 0, 255};

// The reader itself, checked on a file written by an independent generator.
TEST(Wad3Reader, ReadsTheGeneratedFixture) {
  const WadFile wad = ReadWad3(ReadHostFile(std::string(VEXILO_TESTDATA) + "/wad3/tiny.wad"));
  ASSERT_EQ(wad.count, 2);
  // The directory is the last thing in the 6460-byte file, two entries of 32 bytes. It starts at
  // 6396, which is also the 12-byte header plus the two lumps, 12 + 1492 + 4892.
  EXPECT_EQ(wad.directoryOffset, 6460 - 64);
  struct Expected {
    const char* name;
    uint32_t width, height;
    std::array<uint32_t, 4> offsets;
    int32_t size;
  };
  // Each offset is the previous one plus the pixels of that level. For 32 x 16 that is 40, 40 +
  // 512 = 552, 552 + 128 = 680 and 680 + 32 = 712. The last level has 8 pixels, then come 2 + 768
  // palette bytes and 2 of padding, which gives 1492.
  const Expected expected[] = {{"{LOGO", 32, 16, {40, 552, 680, 712}, 1492},
                               {"TEST64X48", 64, 48, {40, 3112, 3880, 4072}, 4892}};
  for (int i = 0; i < 2; ++i) {
    const WadEntry& e = wad.entries[static_cast<size_t>(i)];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.name, expected[i].name);
    EXPECT_EQ(e.type, 0x43);
    EXPECT_EQ(e.diskSize, expected[i].size);
    EXPECT_EQ(e.miptex.name, expected[i].name);
    EXPECT_EQ(e.miptex.width, expected[i].width);
    EXPECT_EQ(e.miptex.height, expected[i].height);
    EXPECT_EQ(e.miptex.offsets, expected[i].offsets);
    EXPECT_EQ(e.miptex.paletteCount, 256);
    for (int level = 0; level < 4; ++level) {
      const uint32_t w = e.miptex.width >> level;
      for (size_t p = 0; p < e.miptex.mips[level].size(); ++p) {
        const uint32_t x = static_cast<uint32_t>(p) % w, y = static_cast<uint32_t>(p) / w;
        // The remainder by 255 keeps index 255 out of the expected pixels. The level is part of
        // the formula, so a mip read from another level's offset would not match.
        ASSERT_EQ(e.miptex.mips[level][p], (x * 7 + y * 13 + static_cast<uint32_t>(level) * 64) % 255)
            << "level " << level << " pixel " << p;
      }
    }
    // The casts wrap at 256: entry 7 has red 7 * 37 = 259, stored as 3. Entry 255 does not follow
    // the formula and is checked on its own below.
    for (uint32_t c = 0; c < 255; ++c)
      ASSERT_EQ(e.miptex.palette[c], (std::array<uint8_t, 3>{static_cast<uint8_t>(c * 37),
                                                            static_cast<uint8_t>(c * 91 + 17),
                                                            static_cast<uint8_t>(255 - c)}));
    EXPECT_EQ(e.miptex.palette[255], kBlue);
  }
  // The text is 12 bytes long, just enough for a header, so it is the signature and not the length
  // check that makes the reader throw.
  EXPECT_THROW(ReadWad3("WAD2xxxxxxxx"), std::runtime_error);
}

// The mip rule, written out plainly: the block's colours averaged (each channel rounded
// to nearest, halves up) and mapped to the nearest palette entry, lowest index on ties;
// in a masked decal, 255 where more than half the block is 255 and 255 excluded otherwise.
std::vector<uint8_t> ReferenceMip(const std::vector<uint8_t>& full, int width, int height,
                                  int level, const std::vector<std::array<uint8_t, 3>>& palette,
                                  bool masked) {
  // Side of the square block that one mip pixel stands for: 2, 4 or 8 at levels 1 to 3. Width and
  // height must be multiples of it, as the divisions below would drop a partial block at the right
  // or bottom edge.
  const int s = 1 << level;
  std::vector<uint8_t> out;
  for (int by = 0; by < height / s; ++by) {
    for (int bx = 0; bx < width / s; ++bx) {
      long sum[3] = {0, 0, 0};
      int n = 0, masks = 0;
      for (int y = by * s; y < by * s + s; ++y)
        for (int x = bx * s; x < bx * s + s; ++x) {
          const uint8_t index = full[static_cast<size_t>(y * width + x)];
          if (masked && index == 255) {
            // A masked pixel adds nothing to the sums or to n, so the blue behind index 255 cannot
            // tint the mean of the visible pixels.
            ++masks;
            continue;
          }
          for (int c = 0; c < 3; ++c) sum[c] += palette[index][static_cast<size_t>(c)];
          ++n;
        }
      // Exactly half is not enough: in a 2 x 2 block two masked pixels still give a colour and
      // three give 255. This test also protects the division below, because a block that gets past
      // it has at least half its pixels counted in n.
      if (masked && masks * 2 > s * s) {
        out.push_back(255);
        continue;
      }
      long mean[3];
      // Adding n / 2 before the integer division rounds to nearest. A sum of 180 over 8 pixels is
      // 22.5, and (180 + 4) / 8 gives 23.
      for (int c = 0; c < 3; ++c) mean[c] = (sum[c] + n / 2) / n;
      int best = 0;
      long bestDistance = -1;
      // In a masked decal the search stops at 254, so a bluish mean cannot land on 255 and turn a
      // visible pixel into a hole.
      for (int i = 0; i < (masked ? 255 : 256); ++i) {
        long d = 0;
        for (int c = 0; c < 3; ++c) d += (palette[static_cast<size_t>(i)][static_cast<size_t>(c)] - mean[c]) *
                                          (palette[static_cast<size_t>(i)][static_cast<size_t>(c)] - mean[c]);
        // The strict comparison keeps the first of several equal distances, hence the lowest
        // index. The starting value of -1 marks that nothing has been compared yet, so entry 0 is
        // taken whatever its distance.
        if (bestDistance < 0 || d < bestDistance) {
          best = i;
          bestDistance = d;
        }
      }
      out.push_back(static_cast<uint8_t>(best));
    }
  }
  return out;
}

class Qlumpy : public testing::Test {
 protected:
  // Writes the picture as c:\work\NAME and a script c:\work\make.ls; runs qlumpy on it.
  ProcessResult Run(const std::string& scriptText) {
    // Each call overwrites make.ls, so a test that runs several scripts keeps only the last one,
    // while WADs written under other names stay.
    WriteScript(scriptText);
    return RunScript();
  }
  // Separate from RunScript so that a test can record the folder's state after the script exists
  // and before qlumpy runs, or start qlumpy in another way.
  void WriteScript(const std::string& scriptText) {
    WriteHostFile(drive_.OnC("work/make.ls"), scriptText);
  }
  ProcessResult RunScript() { return RunProcess(kQlumpy, {"c:\\work\\make.ls"}); }
  void Picture(const std::string& name, const std::string& bytes) {
    WriteHostFile(drive_.OnC("work/" + name), bytes);
  }
  // A malformed WAD makes ReadWad3 throw, which fails the calling test with the reader's own
  // message.
  WadFile ReadOut(const std::string& relative = "work/out.wad") {
    return ReadWad3(ReadHostFile(drive_.OnC(relative)));
  }

  ScratchDrive drive_;
};

TEST_F(Qlumpy, WritesOneMiptexLumpWithItsMipLevelsAndPalette) {
  const TestPicture picture = MakeTestPicture(32, 16);
  Picture("pic.bmp", MakeBmp8(picture));
  const ProcessResult run = Run("$DEST \"c:\\work\\out.wad\"\r\n$loadbmp \"c:\\work\\pic.bmp\"\r\n"
                                "pic miptex -1 -1 -1 -1\r\n");
  ASSERT_EQ(run.exitStatus, 0) << run.err;

  const std::string bytes = ReadHostFile(drive_.OnC("work/out.wad"));
  const WadFile wad = ReadWad3(bytes);
  ASSERT_EQ(wad.count, 1);
  // One entry of 32 bytes ends the file. Together with the check that the lump's end equals the
  // directory offset, this leaves no gap and no trailing bytes.
  EXPECT_EQ(static_cast<size_t>(wad.directoryOffset), bytes.size() - 32) << "directory last";
  const WadEntry& e = wad.entries[0];
  EXPECT_EQ(e.offset, 12);
  // Lump header, four mip levels, palette count, 256 RGB entries and padding: 1492 bytes. The
  // content ends at 1490, which is not a multiple of 4, so two zero bytes follow it.
  EXPECT_EQ(e.diskSize, 40 + 512 + 128 + 32 + 8 + 2 + 768 + 2);
  EXPECT_EQ(e.size, e.diskSize);
  EXPECT_EQ(e.type, 0x43);
  EXPECT_EQ(e.compression, 0);
  EXPECT_EQ(e.pad, 0);
  EXPECT_EQ(e.name, "PIC");
  EXPECT_EQ(e.offset + e.diskSize, wad.directoryOffset);
  EXPECT_EQ(e.diskSize % 4, 0);
  EXPECT_EQ(e.miptex.lumpBytesUsed + 2, static_cast<size_t>(e.diskSize)) << "2 bytes of padding";
  EXPECT_EQ(bytes.substr(static_cast<size_t>(e.offset) + e.miptex.lumpBytesUsed, 2), std::string(2, '\0'));

  const WadMiptex& m = e.miptex;
  EXPECT_EQ(m.width, 32u);
  EXPECT_EQ(m.height, 16u);
  EXPECT_EQ(m.offsets, (std::array<uint32_t, 4>{40, 552, 680, 712}));
  EXPECT_EQ(m.mips[0], picture.pixels);
  EXPECT_EQ(m.paletteCount, 256);
  EXPECT_EQ(m.palette, picture.palette);
  for (int level = 1; level < 4; ++level)
    EXPECT_EQ(m.mips[level], ReferenceMip(picture.pixels, 32, 16, level, picture.palette, false))
        << "level " << level;
}

TEST_F(Qlumpy, TopDownAndBottomUpFilesGiveTheSameWad) {
  const TestPicture picture = MakeTestPicture(16, 32, 7);
  Picture("up.bmp", MakeBmp8(picture));
  Picture("down.bmp", MakeBmp8(picture, true));
  // Both scripts name the lump X. The lump name is stored in the WAD, so two different names would
  // make the files differ for a reason unrelated to row order.
  ASSERT_EQ(Run("$DEST \"c:\\work\\a.wad\"\n$loadbmp \"c:\\work\\up.bmp\"\nX miptex -1 -1 -1 -1\n").exitStatus, 0);
  ASSERT_EQ(Run("$DEST \"c:\\work\\b.wad\"\n$loadbmp \"c:\\work\\down.bmp\"\nX miptex -1 -1 -1 -1\n").exitStatus, 0);
  EXPECT_EQ(ReadHostFile(drive_.OnC("work/a.wad")), ReadHostFile(drive_.OnC("work/b.wad")));
  // The equality above would also hold if both pictures came out upside down in the same way; this
  // compares one of them with the source pixels.
  EXPECT_EQ(ReadOut("work/a.wad").entries.at(0).miptex.mips[0], picture.pixels);
}

TEST_F(Qlumpy, MaskedDecalMovesEveryBlueToIndex255) {
  TestPicture picture = MakeTestPicture(32, 32, 3);
  // Two blue entries and a different colour at 255 exercise the whole remap. The first blue slot
  // trades places with 255, and the second keeps its blue although its pixels move to 255 as well.
  picture.palette[10] = kBlue;
  picture.palette[37] = kBlue;
  picture.palette[255] = {1, 2, 3};
  // Fixed pixels make sure each remapped index, 10, 37 and 255, occurs at least once, whatever the
  // generated sequence holds.
  picture.pixels[0] = 10;
  picture.pixels[1] = 37;
  picture.pixels[2] = 255;
  Picture("{logo.bmp", MakeBmp8(picture));
  // The script spells the path in capitals while the file on disk is in lower case, so the lookup
  // has to ignore case.
  const ProcessResult run =
      Run("$DEST \"c:\\work\\out.wad\"\n$loadbmp \"C:\\WORK\\{LOGO.BMP\"\n{logo miptex -1 -1 -1 -1\n");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const WadMiptex m = ReadOut().entries.at(0).miptex;
  EXPECT_EQ(m.name, "{LOGO");
  EXPECT_EQ(m.palette[255], kBlue);
  EXPECT_EQ(m.palette[10], (TestRgb{1, 2, 3})) << "the colour at 255 moves into the first blue slot";
  EXPECT_EQ(m.palette[37], kBlue);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint8_t in = picture.pixels[i];
    // Indices 10 and 37 become 255 and the old 255 becomes 10, following its colour. Other indices
    // stay as they were.
    const uint8_t expected = (in == 10 || in == 37) ? 255 : in == 255 ? 10 : in;
    ASSERT_EQ(m.mips[0][i], expected) << "pixel " << i;
  }
  // The smaller levels are derived from the remapped indices and the rewritten palette. Feeding
  // ReferenceMip the source picture would look for the mask at the wrong index.
  std::vector<uint8_t> remapped = m.mips[0];
  for (int level = 1; level < 4; ++level)
    EXPECT_EQ(m.mips[level], ReferenceMip(remapped, 32, 32, level, m.palette, true)) << "level " << level;
}

TEST_F(Qlumpy, ADecalWithoutPureBlueIsOneColourAndKeepsItsPalette) {
  // A one-colour logo: a grey ramp, entry 255 the tint. Nothing moves, nothing is masked.
  TestPicture picture = MakeTestPicture(32, 32, 5);
  for (int i = 0; i < 255; ++i)
    picture.palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                                               static_cast<uint8_t>(i)};
  // One step short of pure blue, so a comparison with any tolerance would wrongly treat this
  // picture as masked.
  picture.palette[255] = {0, 0, 254};
  Picture("{mono.bmp", MakeBmp8(picture));
  ASSERT_EQ(Run("$DEST \"c:\\work\\out.wad\"\n$loadbmp \"c:\\work\\{mono.bmp\"\n{m miptex\n").exitStatus, 0);
  const WadMiptex m = ReadOut().entries.at(0).miptex;
  ASSERT_EQ(m.paletteCount, 256);
  for (size_t i = 0; i < 256; ++i) ASSERT_EQ(m.palette[i], picture.palette[i]) << "entry " << i;
  EXPECT_EQ(m.mips[0], picture.pixels);
  // With masking off, ReferenceMip counts 255 in the averages and offers it as a candidate like
  // any other entry.
  for (int level = 1; level < 4; ++level)
    EXPECT_EQ(m.mips[level], ReferenceMip(picture.pixels, 32, 32, level, m.palette, false))
        << "level " << level << ": index 255 is an opacity, not a hole";
}

// $onecolour: the lump as the game's options page writes a one-colour logo, type 0x40,
// with our builder's mark after its name; the picture's indices are opacities.
TEST_F(Qlumpy, OneColourLumpsAreWrittenAsTheGamesMenuWritesThem) {
  TestPicture picture = MakeTestPicture(32, 16, 9);
  for (int i = 0; i < 255; ++i)
    picture.palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                                               static_cast<uint8_t>(i)};
  picture.palette[255] = {255, 120, 24};
  Picture("{new.bmp", MakeBmp8(picture));
  // The picture's file name begins with a brace but the lump's does not, and $ONECOLOUR in
  // capitals is still recognised as the command.
  ASSERT_EQ(Run("$DEST \"c:\\work\\out.wad\"\n$loadbmp \"c:\\work\\{new.bmp\"\n$ONECOLOUR\n"
                "LOGO miptex -1 -1 -1 -1\n")
                .exitStatus,
            0);
  const std::string bytes = ReadHostFile(drive_.OnC("work/out.wad"));
  const WadFile wad = ReadWad3(bytes);
  const WadEntry& e = wad.entries.at(0);
  EXPECT_EQ(e.type, 0x40);
  EXPECT_EQ(e.name, "LOGO");
  // The raw directory bytes are compared because the reader cuts a name at its first zero and
  // would hide the mark. The explicit length of 16 is needed for the same reason: a string built
  // from the literal alone would end after LOGO.
  EXPECT_EQ(bytes.substr(static_cast<size_t>(wad.directoryOffset) + 16, 16),
            std::string("LOGO\0VEXILO\0\0\0\0\0", 16));
  const WadMiptex& m = e.miptex;
  EXPECT_EQ(m.name, "LOGO");
  ASSERT_EQ(m.paletteCount, 256);
  // The grey ramp of the source is not carried over: entries 0 to 254 are black and only the tint
  // at 255 survives.
  for (size_t i = 0; i < 255; ++i) ASSERT_EQ(m.palette[i], (TestRgb{0, 0, 0})) << "entry " << i;
  EXPECT_EQ(m.palette[255], (TestRgb{255, 120, 24}));
  EXPECT_EQ(m.mips[0], picture.pixels);
  for (int level = 1; level < 4; ++level) {
    const int scale = 1 << level, w = 32 / scale, h = 16 / scale;
    ASSERT_EQ(m.mips[level].size(), static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int sum = 0;
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx)
            sum += picture.pixels[static_cast<size_t>((y * scale + dy) * 32 + x * scale + dx)];
        // The indices themselves are averaged, without a palette search. The integer division
        // drops the fraction: indices 1, 2, 2, 2 sum to 7 and give 1, where rounding would give 2.
        ASSERT_EQ(m.mips[level][static_cast<size_t>(y * w + x)], sum / (scale * scale))
            << "level " << level << " (" << x << ", " << y << "): the mean opacity, truncated";
      }
  }
}

TEST_F(Qlumpy, MaskedMipPixelIs255OnlyWhereMostOfTheBlockIs255) {
  // 16 x 16, level 2 looks at 4 x 4 blocks. Block 0: 9 masked pixels; block 1: 8
  // masked pixels and 8 of three colours whose mean lies nearest to pure blue, which the
  // masked rule must not pick.
  TestPicture picture;
  picture.width = picture.height = 16;
  picture.palette.assign(256, TestRgb{128, 128, 128});
  picture.palette[3] = {60, 0, 255};
  picture.palette[4] = {0, 60, 255};
  picture.palette[5] = {0, 0, 195};
  picture.palette[6] = {0, 0, 255};  // the decal's blue: becomes 255
  picture.pixels.assign(256, 5);
  // Eight masked pixels, three each of indices 3 and 4 and two of 5. At exactly half masked, the
  // block sits on the boundary that must still give a colour.
  const uint8_t block1[16] = {6, 6, 6, 6, 6, 6, 6, 6, 3, 3, 3, 4, 4, 4, 5, 5};
  for (int i = 0; i < 16; ++i) {
    // i / 4 is the row and i % 4 the column inside a 4 x 4 block, in rows of 16 pixels. For i = 5
    // this is pixel 17, and block 1 lies four columns further at 21.
    picture.pixels[static_cast<size_t>((i / 4) * 16 + i % 4)] = i < 9 ? 6 : 3;   // block 0
    picture.pixels[static_cast<size_t>((i / 4) * 16 + 4 + i % 4)] = block1[i];  // block 1
  }
  Picture("{mask.bmp", MakeBmp8(picture));
  ASSERT_EQ(Run("$DEST \"c:\\work\\out.wad\"\n$loadbmp \"c:\\work\\{mask.bmp\"\n{m miptex\n").exitStatus, 0);
  const WadMiptex m = ReadOut().entries.at(0).miptex;
  ASSERT_EQ(m.mips[2].size(), 16u);
  EXPECT_EQ(m.mips[2][0], 255) << "9 of 16 masked";
  // The others: three of 3, three of 4, two of 5: mean (22.5, 22.5, 240), rounded
  // (23, 23, 240); distance 1283 to the blue at 255, 2123 to 3 and 4: 3 wins the tie.
  EXPECT_EQ(m.mips[2][1], 3) << "8 of 16 masked: a colour, and not the mask";
  // This block is index 5 throughout, so its mean matches that entry exactly.
  EXPECT_EQ(m.mips[2][2], 5);
}

TEST_F(Qlumpy, CutsARectangleAndTakesKeywordsInAnyCaseWithComments) {
  const TestPicture picture = MakeTestPicture(48, 32, 11);
  Picture("pic.bmp", MakeBmp8(picture));
  // The four numbers are x, y, width and height. The first lump cuts the 16 x 16 square at column
  // 32, row 16. In the second, -1 stands for the left edge, the top edge and the full width, and
  // only the height is given.
  const ProcessResult run = Run(
      "// a comment line\n"
      "$dest \"c:\\work\\out.wad\" ; trailing comment\n"
      "\n"
      "$LOADBMP c:\\work\\PIC.bmp   // unquoted path\n"
      "right MIPTEX 32 16 16 16\n"
      "Top Miptex -1 -1 -1 16\n");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const WadFile wad = ReadOut();
  ASSERT_EQ(wad.count, 2);
  EXPECT_EQ(wad.entries[0].name, "RIGHT");
  // The first lump's content is 40 + 340 + 770 = 1150 bytes and starts at 12, so without padding
  // the second would start at 1162, which is not a multiple of 4.
  EXPECT_EQ(wad.entries[1].offset % 4, 0);
  std::vector<uint8_t> expected;
  for (int y = 16; y < 32; ++y)
    for (int x = 32; x < 48; ++x) expected.push_back(picture.pixels[static_cast<size_t>(y * 48 + x)]);
  EXPECT_EQ(wad.entries[0].miptex.mips[0], expected);
  EXPECT_EQ(wad.entries[1].miptex.width, 48u);
  EXPECT_EQ(wad.entries[1].miptex.height, 16u);
  EXPECT_EQ(wad.entries[1].miptex.mips[0],
            std::vector<uint8_t>(picture.pixels.begin(), picture.pixels.begin() + 48 * 16));
}

TEST_F(Qlumpy, WithoutDestinationTheWadTakesTheScriptsName) {
  Picture("pic.bmp", MakeBmp8(MakeTestPicture(16, 16)));
  ASSERT_EQ(Run("$loadbmp \"c:\\work\\pic.bmp\"\nP miptex -1 -1 -1 -1\n").exitStatus, 0);
  // The script is make.ls, so the output is make.wad in the same folder.
  EXPECT_EQ(ReadOut("work/make.wad").count, 1);
}

struct ErrorCase {
  const char* name;
  std::string picture;  // the bytes of c:\work\pic.bmp, or empty for none
  std::string script;
  int line;             // 0: no line number in the message
  std::string message;
};

std::string Bmp8(int w, int h) { return MakeBmp8(MakeTestPicture(w, h)); }

// Takes the bytes by value, so the caller's BMP is unchanged and a table row can damage one header
// field of an otherwise valid file.
std::string WithField(std::string bytes, size_t at, uint32_t value, int size) {
  le::Put(bytes, at, value, size);
  return bytes;
}

const std::string kLoad = "$DEST \"c:\\work\\out.wad\"\n$loadbmp \"c:\\work\\pic.bmp\"\n";

// count lump lines L0, L1, ... cutting the whole picture.
std::string LumpLines(size_t count) {
  std::string lines;
  // The names must differ, since a repeated lump name is an error of its own and would be reported
  // instead of the lump limit.
  for (size_t i = 0; i < count; ++i) lines += "L" + std::to_string(i) + " miptex\n";
  return lines;
}

const ErrorCase kErrors[] = {
    {"missing_picture", "", kLoad + "P miptex -1 -1 -1 -1\n", 2, "Cannot open file c:\\work\\pic.bmp"},
    {"not_a_bmp", "GIF89a and more bytes than a header", kLoad, 2, "does not begin with \"BM\""},
    {"24_bits", WithField(Bmp8(16, 16), 28, 24, 2), kLoad, 2, "it has 24 bits per pixel, not 8"},
    {"4_bits", WithField(Bmp8(16, 16), 28, 4, 2), kLoad, 2, "it has 4 bits per pixel, not 8"},
    {"compressed", WithField(Bmp8(16, 16), 30, 1, 4), kLoad, 2, "it is compressed"},
    {"truncated_pixels", Bmp8(16, 16).substr(0, 14 + 40 + 1024 + 100), kLoad, 2,
     "the pixel data lies outside the file"},
    {"truncated_header", Bmp8(16, 16).substr(0, 30), kLoad, 2, "the header is truncated"},
    {"huge_size_in_header", WithField(Bmp8(16, 16), 18, 0x7FFFFFFF, 4), kLoad, 2, "is out of range"},
    {"pixel_offset_inside_the_headers", WithField(Bmp8(16, 16), 10, 20, 4), kLoad, 2,
     "the pixel data offset lies outside the file or inside the headers"},
    {"width_not_multiple_of_16", Bmp8(24, 16), kLoad + "P miptex -1 -1 -1 -1\n", 3,
     "The lump size 24 x 16 is not a multiple of 16 from 16 to 256"},
    {"wider_than_256", Bmp8(272, 16), kLoad + "P miptex -1 -1 -1 -1\n", 3,
     "The lump size 272 x 16 is not a multiple of 16 from 16 to 256"},
    {"lump_larger_than_picture", Bmp8(32, 16), kLoad + "\nP miptex 16 0 32 16\n", 4,
     "is larger than the picture (32 x 16)"},
    {"lump_before_picture", "", "$DEST \"c:\\work\\out.wad\"\nP miptex -1 -1 -1 -1\n", 2,
     "No picture is loaded"},
    {"unknown_command", "", "$DEST \"c:\\work\\out.wad\"\n$wibble 1\n", 2, "Unknown command $wibble"},
    {"unknown_lump_type", Bmp8(16, 16), kLoad + "P qpic\n", 3, "Unknown lump type qpic"},
    {"onecolour_with_a_word", Bmp8(16, 16), kLoad + "$onecolour red\n", 3,
     "$onecolour takes nothing after it"},
    {"unclosed_quote", "", "$DEST \"c:\\work\\out.wad\n", 1, "A quoted text is not closed"},
    {"name_too_long", Bmp8(16, 16), kLoad + "ABCDEFGHIJKLMNOP miptex\n", 3, "must have 1 to 15 characters"},
    {"bad_number", Bmp8(16, 16), kLoad + "P miptex 0 0 abc 16\n", 3, "'abc' is not a valid integer value"},
    {"lump_named_twice", Bmp8(16, 16), kLoad + "P miptex\np miptex\n", 4, "The lump p is named twice"},
    // Counted before the first line runs: the missing picture of line 2 is never reached.
    {"more_lumps_than_a_wad_holds", "", kLoad + LumpLines(kMaxWadLumps + 1), static_cast<int>(kMaxWadLumps) + 3,
     "A WAD holds at most 4096 lumps; this is lump 4097"},
    {"destination_folder_missing", Bmp8(16, 16),
     "$DEST \"c:\\nowhere\\out.wad\"\n$loadbmp \"c:\\work\\pic.bmp\"\nP miptex\n", 1,
     "Cannot create file c:\\nowhere\\out.wad"},
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class QlumpyError : public Qlumpy, public testing::WithParamInterface<ErrorCase> {};

TEST_P(QlumpyError, IsReportedWithItsLineAndLeavesTheWadAlone) {
  const ErrorCase& c = GetParam();
  if (!c.picture.empty()) Picture("pic.bmp", c.picture);
  WriteHostFile(drive_.OnC("work/out.wad"), "the WAD of an earlier run");
  WriteScript(c.script);
  // Taken once the picture, the old WAD and the script are in place, so any difference afterwards
  // comes from qlumpy. The listing compares names only; the old WAD's content is checked
  // separately.
  const auto before = ListTree(drive_.DriveC());
  const ProcessResult run = RunScript();
  EXPECT_EQ(run.exitStatus, 1);
  // The position and the message are searched for separately, so a row needs only the telling part
  // of the text.
  const std::string where = c.line > 0 ? "(" + std::to_string(c.line) + "): " : ": ";
  EXPECT_NE(run.err.find("qlumpy: c:\\work\\make.ls" + where), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_EQ(ReadHostFile(drive_.OnC("work/out.wad")), "the WAD of an earlier run");
  EXPECT_EQ(ListTree(drive_.DriveC()), before) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Table, QlumpyError, testing::ValuesIn(kErrors),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Qlumpy, AWadOfAsManyLumpsAsItCanHoldIsWritten) {
  Picture("pic.bmp", Bmp8(16, 16));
  ASSERT_EQ(Run(kLoad + LumpLines(kMaxWadLumps)).exitStatus, 0);
  const WadFile wad = ReadOut();
  ASSERT_EQ(wad.entries.size(), kMaxWadLumps);
  // Names count from L0, so the last of 4096 lumps is L4095. Reading it back also shows that the
  // final directory entry points at its own lump.
  EXPECT_EQ(wad.entries.back().miptex.name, "L4095");
}

TEST_F(Qlumpy, AnUnreadableScriptOrAMissingArgumentFails) {
  ProcessResult run = RunProcess(kQlumpy, {"c:\\work\\missing.ls"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("Cannot open file c:\\work\\missing.ls"), std::string::npos) << run.err;
  run = RunProcess(kQlumpy, {});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("Usage: qlumpy SCRIPT"), std::string::npos);
}

TEST_F(Qlumpy, ADestinationThatIsNotARegularFileIsRefusedAndLeftAsItWas) {
  Picture("pic.bmp", Bmp8(16, 16));
  // The link below points here. A write that followed the link would replace this text, which the
  // last check of the test would notice.
  WriteHostFile(drive_.OnC("victim.cfg"), "the player's settings");
  struct Target {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
  } targets[] = {
      {"link", [&](const std::string& at) { std::filesystem::create_symlink(drive_.OnC("victim.cfg"), at); },
       "it is a symbolic link, not a regular file"},
      {"fifo", [](const std::string& at) { ::mkfifo(at.c_str(), 0644); }, "it is not a regular file"},
  };
  for (const Target& target : targets) {
    SCOPED_TRACE(target.name);
    const std::string at = drive_.OnC(std::string("work/") + target.name + ".wad");
    target.make(at);
    const ProcessResult run = Run(std::string("$DEST \"c:\\work\\") + target.name +
                                  ".wad\"\n$loadbmp \"c:\\work\\pic.bmp\"\nP miptex\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find(std::string("qlumpy: c:\\work\\make.ls(1): Cannot create file c:\\work\\") +
                           target.name + ".wad: " + target.reason),
              std::string::npos)
        << run.err;
    // symlink_status looks at the link itself. A check that followed it would find victim.cfg, a
    // regular file, and report the wrong thing.
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(at)));
  }
  EXPECT_EQ(ReadHostFile(drive_.OnC("victim.cfg")), "the player's settings");
}

TEST_F(Qlumpy, RelativePathsAreTakenFromTheScriptsFolderHoweverTheScriptIsNamed) {
  Picture("Sub/Pics/pic.bmp", Bmp8(16, 16));
  const std::string before = std::filesystem::current_path();
  // The working folder is deliberately the parent of the script's folder. Resolved from here,
  // pics\pic.bmp would be missing, so a run succeeds only if paths start at Sub. The Sub/make.ls
  // cases also depend on this folder.
  std::filesystem::current_path(drive_.OnC("work"));
  struct Case {
    std::string script;   // as qlumpy is given it
    std::string picture;  // as the script names it
  } cases[] = {
      {"c:\\work\\sub\\make.ls", "pics\\pic.bmp"},
      {drive_.OnC("work/Sub/make.ls"), "pics\\pic.bmp"},
      {drive_.OnC("work/Sub/make.ls"), "Pics/pic.bmp"},
      {"Sub/make.ls", "pics\\pic.bmp"},
      {"Sub/make.ls", "./Pics/../Pics/pic.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script + " " + c.picture);
    // Without this, the WAD of the previous case would satisfy the count check even if the current
    // run wrote nothing.
    std::filesystem::remove(drive_.OnC("work/Sub/out.wad"));
    WriteHostFile(drive_.OnC("work/Sub/make.ls"),
                  "$DEST out.wad\n$loadbmp \"" + c.picture + "\"\nP miptex\n");
    const ProcessResult run = RunProcess(kQlumpy, {c.script});
    // An ASSERT here would leave the test at once and skip putting the working folder back, which
    // belongs to the whole test process.
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(ReadOut("work/Sub/out.wad").count, 1);
  }
  std::filesystem::current_path(before);
}

TEST_F(Qlumpy, APictureThatIsAFifoIsRefusedNotWaitedOn) {
  // mkfifo does not create parent folders, and it is called before Run writes the script there.
  std::filesystem::create_directories(drive_.OnC("work"));
  ASSERT_EQ(::mkfifo(drive_.OnC("work/pic.bmp").c_str(), 0644), 0);
  // Opening a fifo for reading normally waits for a writer, and none ever comes here, so the run
  // ends only if the file type is checked first.
  const ProcessResult run = Run(kLoad + "P miptex\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("(2): Cannot open file c:\\work\\pic.bmp: it is not a regular file"),
            std::string::npos)
      << run.err;
}

// A file-size limit stands in for a full disk.
TEST_F(Qlumpy, AFailedWriteNamesTheWadAndTheReasonAndKeepsTheOldOne) {
  Picture("pic.bmp", Bmp8(64, 64));
  WriteHostFile(drive_.OnC("work/out.wad"), "the WAD of an earlier run");
  WriteScript(kLoad + "P miptex\n");
  // prlimit applies the limit to the qlumpy process alone, after the test has written its own
  // files. The 64 x 64 WAD needs 12 + 6252 + 32 = 6296 bytes, so writing it fails at 2048.
  const ProcessResult run =
      RunProcess("/usr/bin/prlimit", {"--fsize=2048", "--", kQlumpy, "c:\\work\\make.ls"});
  EXPECT_EQ(run.exitStatus, 1);
  // The failure is reported at the $DEST line, and the WAD is named by its host path, unlike the
  // creation errors above, which show the c: path.
  EXPECT_NE(run.err.find("qlumpy: c:\\work\\make.ls(1): Cannot write " + drive_.OnC("work/out.wad") +
                         ": File too large"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ReadHostFile(drive_.OnC("work/out.wad")), "the WAD of an earlier run");
  // Written out in full so that a partly written temporary file beside the WAD would show up as an
  // extra entry.
  EXPECT_EQ(ListTree(drive_.DriveC()),
            (std::set<std::string>{"work/", "work/make.ls", "work/out.wad", "work/pic.bmp"}));
}

TEST_F(Qlumpy, ATemporaryFileOfAKilledRunIsRemovedByTheNextRun) {
  const pid_t child = ::fork();
  // _exit ends the child without running the exit handlers or flushing the output buffers it
  // inherited from the test program.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The name carries the process id of a run that has ended. The child has to be waited for first,
  // as an ended but unreaped process still exists for the system.
  const std::string left = "work/.out.wad.vexilo-" + std::to_string(child) + "-1";
  WriteHostFile(drive_.OnC(left), "half a WAD");
  Picture("pic.bmp", Bmp8(16, 16));
  ASSERT_EQ(Run(kLoad + "P miptex\n").exitStatus, 0);
  EXPECT_FALSE(std::filesystem::exists(drive_.OnC(left)));
  EXPECT_EQ(ReadOut().count, 1);
}

TEST_F(Qlumpy, AScriptOverOneMebibyteIsRefused) {
  Picture("pic.bmp", Bmp8(16, 16));
  // The newlines alone are exactly 1 MiB, so the lines before them push the script over the limit.
  // Blank lines are otherwise accepted, which leaves the size as the only reason to refuse it.
  const ProcessResult run = Run(kLoad + "P miptex\n" + std::string(1 << 20, '\n'));
  EXPECT_EQ(run.exitStatus, 1);
  // No line number follows the script's name, because the file is refused as a whole before a line
  // is run.
  EXPECT_NE(run.err.find("qlumpy: c:\\work\\make.ls: Cannot open file c:\\work\\make.ls: it is larger "
                         "than 1 MiB"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(drive_.OnC("work/out.wad")));
}

}  // namespace
