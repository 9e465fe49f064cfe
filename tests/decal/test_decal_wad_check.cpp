// The game's rules for logo files: a good file passes with its kind and size, and a
// table of files broken one rule at a time names that rule.
#include <gtest/gtest.h>

#include <functional>

#include "decal/decal_wad_check.h"
#include "tests/support/decal_wad_builder.h"
#include "tests/support/scratch_drive.h"

namespace {

TEST(DecalWadCheck, AGoodColourLogoPassesWithItsSizeAndKind) {
  const std::string wad = BuildDecalWad(96, 128);
  const DecalWadCheck check = CheckDecalWad(wad);
  ASSERT_TRUE(check.ok) << check.brokenRule;
  EXPECT_TRUE(check.colour);
  EXPECT_EQ(check.width, 96);
  EXPECT_EQ(check.height, 128);
  EXPECT_EQ(check.bytes, wad.size());
  // A warning leaves ok true. Both sides are over 64, yet they give one warning and not two.
  ASSERT_EQ(check.warnings.size(), 1u) << "sides over 64";
  EXPECT_EQ(DescribeDecalCheck(check),
            "ok (colour, 96 x 128, " + std::to_string(wad.size()) + " bytes)");
}

// The logo counts as colour when the last palette entry is exactly 0, 0, 255; one step off in blue
// or red already gives the other kind.
TEST(DecalWadCheck, EntryTwoFiftyFiveDecidesTheKind) {
  struct Case {
    uint8_t r, g, b;
    bool colour;
  } cases[] = {{0, 0, 255, true}, {0, 0, 254, false}, {1, 0, 255, false}, {255, 120, 24, false}};
  for (const auto& c : cases) {
    const DecalWadCheck check = CheckDecalWad(BuildDecalWad(64, 64, c.r, c.g, c.b));
    ASSERT_TRUE(check.ok);
    EXPECT_EQ(check.colour, c.colour) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_TRUE(check.warnings.empty()) << "64 x 64 is fine on every server";
  }
}

// The four sizes have 14336 pixels each. With three smaller mip levels, each a quarter of the one
// before, that makes 14336 + 3584 + 896 + 224 = 19040 bytes, which leaves room for the palette and
// headers within 20480. At 128 x 128 the levels alone take 21760 bytes.
TEST(DecalWadCheck, TheLargestSteamLogosFitTheFileLimit) {
  for (auto [w, h] : {std::pair{112u, 128u}, {128u, 112u}, {224u, 64u}, {64u, 224u}}) {
    const std::string wad = BuildDecalWad(w, h);
    EXPECT_LE(wad.size(), kMaxDecalFileBytes) << w << "x" << h;
    EXPECT_TRUE(CheckDecalWad(wad).ok) << w << "x" << h;
  }
  EXPECT_FALSE(CheckDecalWad(BuildDecalWad(128, 128)).ok) << "16384 pixels are too many";
}

// Makes a fresh good 32 x 32 file for each case, so changes do not add up, and looks for a few
// words of the rule in the message. A new case should not break a second rule as well, or the
// message could name that one.
TEST(DecalWadCheck, EachBrokenRuleIsNamed) {
  using Mutation = std::function<void(std::string&, const DecalWadLayout&)>;
  struct Case {
    const char* name;
    Mutation mutate;
    const char* rule;
  } cases[] = {
      {"magic", [](std::string& d, const DecalWadLayout&) { d[3] = '2'; }, "\"WAD3\""},
      {"short file", [](std::string& d, const DecalWadLayout&) { d.resize(8); }, "\"WAD3\""},
      {"two lumps", [](std::string& d, const DecalWadLayout&) { le::Put32(d, 4, 2); },
       "exactly one"},
      {"directory not last",
       [](std::string& d, const DecalWadLayout& l) { le::Put32(d, 8, static_cast<uint32_t>(l.directory - 4)); },
       "last 32 bytes"},
      {"disk size differs",
       [](std::string& d, const DecalWadLayout& l) { le::Put32(d, l.directory + 4, static_cast<uint32_t>(l.lumpSize - 1)); },
       "disk size"},
      {"lump over the directory",
       [](std::string& d, const DecalWadLayout& l) {
         // Both size fields grow together, so the disk size still equals the size and the lump's
         // reach is what is wrong.
         le::Put32(d, l.directory + 4, static_cast<uint32_t>(l.lumpSize + 8));
         le::Put32(d, l.directory + 8, static_cast<uint32_t>(l.lumpSize + 8));
       },
       "between the header and the directory"},
      {"lump inside the header",
       [](std::string& d, const DecalWadLayout& l) { le::Put32(d, l.directory, 4); },
       "between the header and the directory"},
      {"width 0", [](std::string& d, const DecalWadLayout& l) { le::Put32(d, l.lumpOffset + 16, 0); },
       "each side must be 1 to 256"},
      {"height 512",
       [](std::string& d, const DecalWadLayout& l) { le::Put32(d, l.lumpOffset + 20, 512); },
       "each side must be 1 to 256"},
      {"mip 2 moved",
       [](std::string& d, const DecalWadLayout& l) { le::Put32(d, l.lumpOffset + 32, le::Read32(d, l.lumpOffset + 32) + 1); },
       "mip level 2"},
      {"palette of 257",
       [](std::string& d, const DecalWadLayout& l) {
         // The count is stored low byte first: 1 + 1 * 256 = 257.
         d[l.paletteCountAt] = 1;
         d[l.paletteCountAt + 1] = 1;
       },
       "at most 256"},
      {"palette outside the lump",
       [](std::string& d, const DecalWadLayout& l) {
         // Takes 10 bytes off the lump in both size fields, so the palette at its end no longer
         // fits while the two sizes still agree.
         le::Put32(d, l.directory + 4, static_cast<uint32_t>(l.lumpSize - 10));
         le::Put32(d, l.directory + 8, static_cast<uint32_t>(l.lumpSize - 10));
       },
       "outside the lump"},
      {"file too large",
       [](std::string& d, const DecalWadLayout&) { d = BuildDecalWad(128, 128); },
       "1024 to 20480 bytes"},
      {"file too small",
       [](std::string& d, const DecalWadLayout&) { d = BuildDecalWad(8, 8); },
       "1024 to 20480 bytes"},
  };
  for (const auto& c : cases) {
    // Receives the offsets of this file, which the changes use to find the directory, the lump and
    // the palette count.
    DecalWadLayout layout;
    std::string wad = BuildDecalWad(32, 32, 0, 0, 255, &layout);
    // The last two cases replace the whole file. An 8 x 8 logo has just 85 pixel bytes over its
    // four levels, and stays below 1024 with palette and headers added.
    c.mutate(wad, layout);
    const DecalWadCheck check = CheckDecalWad(wad);
    EXPECT_FALSE(check.ok) << c.name;
    EXPECT_NE(check.brokenRule.find(c.rule), std::string::npos)
        << c.name << ": " << check.brokenRule;
  }
}

TEST(DecalWadCheck, FilesThatCannotBeReadOrAreTooLargeSaySo) {
  ScratchDrive drive;
  const std::string big = drive.Base() + "/big.wad";
  // One mebibyte of 'x' lacks the WAD3 mark too, but the size is what gets named.
  WriteHostFile(big, std::string(1 << 20, 'x'));
  EXPECT_NE(CheckDecalWadFile(big).brokenRule.find("1024 to 20480"), std::string::npos);
  EXPECT_NE(CheckDecalWadFile(drive.Base() + "/none.wad").brokenRule.find("cannot be read"),
            std::string::npos);
  EXPECT_NE(CheckDecalWadFile(drive.Base()).brokenRule.find("not a regular file"),
            std::string::npos);
  const std::string good = drive.Base() + "/good.wad";
  WriteHostFile(good, BuildDecalWad(48, 48));
  EXPECT_TRUE(CheckDecalWadFile(good).ok);
}

}  // namespace
