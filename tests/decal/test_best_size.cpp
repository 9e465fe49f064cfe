// The best logo size for a picture's shape, worked out by hand for each edition.
#include <gtest/gtest.h>

#include "decal/best_size.h"

// Asks BestDecalSize for both editions' sizes for each row, compares width and height, then checks
// the area against that edition's pixel budget. The 7:8 row shows how the budgets pull the
// editions apart: 112 x 128 is 14336 pixels, which Steam just allows, while the original edition's
// 12288 leaves 96 x 112.
TEST(BestDecalSize, TakesTheNearestShapeAndThenTheLargerArea) {
  const struct {
    const char* shape;
    int w, h;
    DecalSize original, steam;
  } rows[] = {
      {"square", 1000, 1000, {96, 96}, {112, 112}},
      {"3:4 photo", 768, 1024, {96, 128}, {96, 128}},
      {"7:8", 700, 800, {96, 112}, {112, 128}},
      {"16:9 screen", 1920, 1080, {144, 80}, {144, 80}},
      {"4:1 banner", 400, 100, {192, 48}, {192, 48}},
      {"10:1 strip", 1000, 100, {160, 16}, {160, 16}},
      {"1:3 tall", 100, 300, {64, 192}, {64, 192}},
      {"wider than any size", 5000, 10, {256, 16}, {256, 16}},
      {"no picture", 0, 0, {96, 96}, {112, 112}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shape);
    const DecalSize original = BestDecalSize(row.w, row.h, GameEdition::Original);
    const DecalSize steam = BestDecalSize(row.w, row.h, GameEdition::Steam);
    EXPECT_EQ(original.width, row.original.width);
    EXPECT_EQ(original.height, row.original.height);
    EXPECT_EQ(steam.width, row.steam.width);
    EXPECT_EQ(steam.height, row.steam.height);
    // The 3:4 row lands exactly on this limit: 96 x 128 is 12288.
    EXPECT_LE(original.width * original.height, kOriginalPixelBudget);
    EXPECT_LE(steam.width * steam.height, kSteamPixelBudget);
  }
}
