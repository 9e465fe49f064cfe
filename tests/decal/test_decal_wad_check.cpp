// The game's rules for logo files: a good file passes with its kind and size, and a
// table of files broken one rule at a time names that rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "decal/decal_wad_check.h"
#include "tests/support/decal_wad_builder.h"
#include "tests/support/scratch_drive.h"

namespace {

// The builder's defaults give a pure blue entry 255 and type 0x43, which agree, so there is no
// warning. The side of 128 gives a note only, and ok stays true.
TEST(DecalWadCheck, AGoodColourLogoPassesWithItsSizeAndKind) {
  const std::string wad = BuildDecalWad(96, 128);
  const DecalWadCheck check = CheckDecalWad(wad);
  ASSERT_TRUE(check.ok) << check.brokenRule;
  EXPECT_TRUE(check.colour);
  EXPECT_EQ(check.width, 96);
  EXPECT_EQ(check.height, 128);
  EXPECT_EQ(check.bytes, wad.size());
  EXPECT_EQ(check.lumpType, 0x43);
  EXPECT_TRUE(check.warnings.empty()) << "a side over 64 is the normal case";
  ASSERT_EQ(check.notes.size(), 1u);
  EXPECT_NE(check.notes[0].find("a side over 64"), std::string::npos) << check.notes[0];
  EXPECT_NE(check.notes[0].find("off by default"), std::string::npos) << check.notes[0];
  EXPECT_EQ(DescribeDecalCheck(check),
            "ok (colour, 96 x 128, " + std::to_string(wad.size()) + " bytes)");
}

// The kind is colour only for exactly 0, 0, 255. The second and third rows miss it by one step in
// one channel and must already count as one-colour.
TEST(DecalWadCheck, EntryTwoFiftyFiveDecidesTheKind) {
  struct Case {
    uint8_t r, g, b;
    bool colour;
  } cases[] = {{0, 0, 255, true}, {0, 0, 254, false}, {1, 0, 255, false}, {255, 120, 24, false}};
  for (const auto& c : cases) {
    LogoWadSpec spec;
    // The type follows the expected kind, so the warning about a disagreement cannot appear here.
    spec.type = c.colour ? 0x43 : 0x40;
    spec.palette.assign(256, {0, 0, 0});
    spec.palette[255] = {c.r, c.g, c.b};
    const DecalWadCheck check = CheckDecalWad(BuildLogoWad(spec));
    ASSERT_TRUE(check.ok);
    EXPECT_EQ(check.colour, c.colour) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_TRUE(check.warnings.empty()) << "the type agrees with entry 255";
    EXPECT_TRUE(check.notes.empty()) << "64 x 64 is what the game's menu makes";
  }
}

// The engine decides the kind from entry 255 alone; engines that go by the type see the
// other kind when the two disagree, which is worth a warning; an unknown type a note.
TEST(DecalWadCheck, ALumpTypeThatSaysTheOtherKindIsAWarning) {
  // A null warning or note means that none is expected, and the counts below check that as
  // strictly as the texts. The last row has a type that says neither kind, so it contradicts
  // nothing and gets a note.
  struct Case {
    uint8_t type;
    bool colour;
    const char* warning;
    const char* note;
  } cases[] = {
      {0x43, false, "lump type 0x43 says colour logo, but palette entry 255 is not pure blue", nullptr},
      {0x40, true, "lump type 0x40 says one-colour logo, but palette entry 255 is pure blue", nullptr},
      {0x42, true, nullptr, "lump type 0x42 is neither"},
  };
  for (const auto& c : cases) {
    const std::string wad = c.colour ? BuildDecalWad(64, 64) : BuildDecalWad(64, 64, 255, 120, 24);
    std::string typed = wad;
    // The directory entry is the last 32 bytes of the file, and the type is its byte 12, after the
    // three 32-bit fields for offset, disk size and size.
    typed[typed.size() - 32 + 12] = static_cast<char>(c.type);
    const DecalWadCheck check = CheckDecalWad(typed);
    ASSERT_TRUE(check.ok) << check.brokenRule;
    EXPECT_EQ(check.colour, c.colour) << "the type never decides the kind";
    EXPECT_EQ(check.lumpType, c.type);
    ASSERT_EQ(check.warnings.size(), c.warning ? 1u : 0u) << int(c.type);
    if (c.warning) {
      EXPECT_NE(check.warnings[0].find(c.warning), std::string::npos) << check.warnings[0];
    }
    ASSERT_EQ(check.notes.size(), c.note ? 1u : 0u) << int(c.type);
    if (c.note) {
      EXPECT_NE(check.notes[0].find(c.note), std::string::npos) << check.notes[0];
    }
  }
}

// What the engine reads of a file that passes its rules, written here from its
// description apart from the check: the palette after the four levels at
// pix + pix/4 + pix/16 + pix/64 (whole quarters), 256 entries whatever the count says,
// the kind from entry 255 alone.
struct EngineReading {
  int width = 0, height = 0;
  std::vector<uint8_t> indices, palette;  // palette: 768 bytes, 0 past the lump
  // False when the lump ends before all 256 entries; the missing bytes then read as 0, which can
  // never be pure blue.
  bool entry255Inside = false;
  bool colour = false;
};

// Assumes a file that has already passed the rules, or one built to pass them: it does not check
// the offsets it reads.
EngineReading ReadAsTheEngine(const std::string& file) {
  const size_t directory = le::Read32(file, 8);
  // The field between these two, at directory + 4, is the size on disk, which is not needed here.
  const size_t lumpAt = le::Read32(file, directory), lumpSize = le::Read32(file, directory + 8);
  const std::string lump = file.substr(lumpAt, lumpSize);
  EngineReading r;
  r.width = static_cast<int>(le::Read32(lump, 16));
  r.height = static_cast<int>(le::Read32(lump, 20));
  const size_t pix = static_cast<size_t>(r.width) * r.height;
  // The lump's header takes 40 bytes: 16 for the name, 8 for the two sides and 16 for the four
  // level offsets. The full-size level follows it directly.
  r.indices.assign(lump.begin() + 40, lump.begin() + 40 + static_cast<std::ptrdiff_t>(pix));
  // Each quarter is rounded down on its own. For 9 x 15 this is 40 + 135 + 33 + 8 + 2 + 2 = 220,
  // where the last 2 skips the palette count.
  const size_t paletteAt = 40 + pix + pix / 4 + pix / 16 + pix / 64 + 2;
  for (size_t i = 0; i < 768; ++i)
    r.palette.push_back(paletteAt + i < lump.size() ? static_cast<uint8_t>(lump[paletteAt + i]) : 0);
  r.entry255Inside = paletteAt + 768 <= lump.size();
  // Entry 255 begins at byte 3 * 255 = 765.
  r.colour = r.palette[765] == 0 && r.palette[766] == 0 && r.palette[767] == 255;
  return r;
}

// Compares the check with the separate reading above, on files the game's menu would not make, so
// an error in the palette's position shows up as wrong colours and not just as a wrong verdict.
TEST(DecalWadCheck, ForeignFilesReadAsTheEngineReadsThem) {
  // Gives each entry a different colour, so a palette read from a shifted position cannot match by
  // chance. The red value wraps at 256: entry 100 gives 300, stored as 44. The argument last is
  // used only for a full palette of 256.
  const auto grey = [](int count, std::array<uint8_t, 3> last) {
    std::vector<std::array<uint8_t, 3>> palette;
    for (int e = 0; e < count; ++e)
      palette.push_back({static_cast<uint8_t>(e * 3), static_cast<uint8_t>(e), static_cast<uint8_t>(255 - e)});
    if (count == 256) palette[255] = last;
    return palette;
  };
  // menuSides is true when both sides are multiples of 16; only the other rows expect the note
  // about the menu's sizes.
  struct Case {
    const char* name;
    LogoWadSpec spec;
    bool menuSides;
  } cases[] = {
      // 9 x 15, 15 x 17, 25 x 27: areas where pix * 85 / 64 misses the palette.
      {"9x15", {9, 15, {}, grey(256, {0, 0, 255}), 256, 0x43, "{NEW", ""}, false},
      {"15x17 one colour", {15, 17, {}, grey(256, {255, 120, 24}), 256, 0x40, "LOGO", ""}, false},
      {"24x24", {24, 24, {}, grey(256, {0, 0, 255}), 256, 0x43, "{NEW", ""}, false},
      {"200x50", {200, 50, {}, grey(256, {0, 0, 255}), 256, 0x43, "{NEW", ""}, false},
      {"48x32", {48, 32, {}, grey(256, {0, 0, 255}), 256, 0x43, "{NEW", ""}, true},
      // A count of 16 with all 256 entries there: entry 255 still decides.
      {"count 16, blue last", {32, 32, {}, grey(256, {0, 0, 255}), 16, 0x43, "{NEW", ""}, true},
      {"count 0, orange last", {32, 32, {}, grey(256, {255, 120, 24}), 0, 0x40, "LOGO", ""}, true},
      // A count of 16 and a lump that ends after them: entry 255 lies past the lump.
      {"16 entries only", {32, 32, {}, grey(16, {}), 16, 0x40, "{NEW", ""}, true},
      {"16 entries, 25x27", {25, 27, {}, grey(16, {}), 16, 0x40, "{NEW", ""}, false},
  };
  for (const auto& c : cases) {
    const std::string wad = BuildLogoWad(c.spec);
    const EngineReading want = ReadAsTheEngine(wad);
    const DecalWadCheck check = CheckDecalWad(wad);
    ASSERT_TRUE(check.ok) << c.name << ": " << check.brokenRule;
    EXPECT_EQ(check.width, want.width) << c.name;
    EXPECT_EQ(check.height, want.height) << c.name;
    EXPECT_EQ(check.indices, want.indices) << c.name;
    EXPECT_EQ(check.palette, want.palette) << c.name;
    EXPECT_EQ(check.colour, want.colour) << c.name;
    // The count is reported as the file states it, even though all 256 entries are read.
    EXPECT_EQ(check.paletteCount, c.spec.paletteCount) << c.name;
    const bool pastTheEnd = std::any_of(check.warnings.begin(), check.warnings.end(), [](auto& w) {
      return w.find("past the lump's end") != std::string::npos;
    });
    // The warning must appear exactly when entry 255 lies outside the lump. With 16 entries in a
    // 32 x 32 logo the palette starts at byte 1402 and needs 768 bytes, but only 48 are there.
    EXPECT_EQ(pastTheEnd, !want.entry255Inside) << c.name;
    const bool stepNote = std::any_of(check.notes.begin(), check.notes.end(), [](auto& n) {
      return n.find("makes only sides of 16, 32, ..., 256") != std::string::npos;
    });
    EXPECT_EQ(stepNote, !c.menuSides) << c.name;
  }
}

TEST(DecalWadCheck, MipOffsetsAreTheEnginesSums) {
  // 9 x 15: 135 + 33 + 8 = 176, where 135 * 21 / 16 gives 177.
  DecalWadLayout layout;
  std::string wad = BuildLogoWad({9, 15, {}, {}, 256, 0x43, "{NEW", ""}, &layout);
  ASSERT_TRUE(CheckDecalWad(wad).ok);
  // The offset of level 3 is the last field of the 40-byte header, at byte 36, and counts from the
  // start of the lump.
  EXPECT_EQ(le::Read32(wad, layout.lumpOffset + 36), 40u + 176);
  // Only this one offset changes, from 216 to 217. A check using the rounded product would accept
  // this file and refuse the correct one.
  le::Put32(wad, layout.lumpOffset + 36, 40 + 135 * 21 / 16);
  const DecalWadCheck check = CheckDecalWad(wad);
  EXPECT_FALSE(check.ok);
  EXPECT_NE(check.brokenRule.find("mip level 3"), std::string::npos) << check.brokenRule;
}

// Each of these sizes has 14336 pixels. With the smaller levels that is 19040 bytes, and the
// header, count and palette bring the lump to 19850, below the limit of 20480. For 128 x 128 the
// four levels alone take 21760.
TEST(DecalWadCheck, TheLargestSteamLogosFitTheFileLimit) {
  for (auto [w, h] : {std::pair{112u, 128u}, {128u, 112u}, {224u, 64u}, {64u, 224u}}) {
    const std::string wad = BuildDecalWad(w, h);
    EXPECT_LE(wad.size(), kMaxDecalFileBytes) << w << "x" << h;
    EXPECT_TRUE(CheckDecalWad(wad).ok) << w << "x" << h;
  }
  EXPECT_FALSE(CheckDecalWad(BuildDecalWad(128, 128)).ok) << "16384 pixels are too many";
}

// Each row takes a good 32 x 32 file, breaks it in one way and looks for a part of the message.
// The check stops at one rule, so a row must leave the rules tested before its own intact. The
// last two rows replace the whole file instead, since their fault is its size.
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
         // Both size fields grow together, otherwise the rule about the disk size would be the one
         // reported.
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
         // The count is stored low byte first, so two bytes of 1 give 1 + 256 = 257, one more than
         // allowed.
         d[l.paletteCountAt] = 1;
         d[l.paletteCountAt + 1] = 1;
       },
       "at most 256"},
      {"palette outside the lump",
       [](std::string& d, const DecalWadLayout& l) {
         // Again both sizes change alike. The lump now ends 10 bytes early, inside the 768 bytes
         // that a count of 256 claims.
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
    DecalWadLayout layout;
    // A fresh file and layout for each row, so that no damage carries over to the next.
    std::string wad = BuildDecalWad(32, 32, 0, 0, 255, &layout);
    c.mutate(wad, layout);
    const DecalWadCheck check = CheckDecalWad(wad);
    EXPECT_FALSE(check.ok) << c.name;
    EXPECT_NE(check.brokenRule.find(c.rule), std::string::npos)
        << c.name << ": " << check.brokenRule;
  }
}

// Covers what can go wrong before the content matters. Each failure comes back as a brokenRule
// text and not as an exception, so callers can treat it like any other bad file.
TEST(DecalWadCheck, FilesThatCannotBeReadOrAreTooLargeSaySo) {
  ScratchDrive drive;
  const std::string big = drive.Base() + "/big.wad";
  // One mebibyte of filler has no valid header either, but the message must be about the size.
  WriteHostFile(big, std::string(1 << 20, 'x'));
  EXPECT_NE(CheckDecalWadFile(big).brokenRule.find("1024 to 20480"), std::string::npos);
  EXPECT_NE(CheckDecalWadFile(drive.Base() + "/none.wad").brokenRule.find("cannot be read"),
            std::string::npos);
  // The path of a folder, which exists but is not a file, gets a message of its own.
  EXPECT_NE(CheckDecalWadFile(drive.Base()).brokenRule.find("not a regular file"),
            std::string::npos);
  const std::string good = drive.Base() + "/good.wad";
  WriteHostFile(good, BuildDecalWad(48, 48));
  EXPECT_TRUE(CheckDecalWadFile(good).ok);
}

}  // namespace
