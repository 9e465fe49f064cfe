// Pixel memory: what comes back from the allocator is zero, also when it is the block
// an earlier picture of the same size left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/pixel_memory.h"

namespace {

bool AllZero(const uint8_t* memory, size_t size) {
  return std::all_of(memory, memory + size, [](uint8_t b) { return b == 0; });
}

TEST(PixelMemory, ComesBackZeroedOfEverySizeAlsoWhenReused) {
  // Below a huge page (plain heap), one page, and several pages (the kept block).
  for (const size_t size : {size_t{100}, kHugePageBytes, 3 * kHugePageBytes + 17}) {
    for (int round = 0; round < 3; ++round) {
      uint8_t* memory = AllocatePixelMemory(size);
      ASSERT_NE(memory, nullptr) << size;
      EXPECT_TRUE(AllZero(memory, size)) << size << " round " << round;
      std::memset(memory, 0xAB, size);  // what a picture leaves behind
      FreePixelMemory(memory, size);
    }
  }
}

// The undefined kind may hand back the kept block as it was; asking for zeroed memory
// afterwards must still give zeros.
TEST(PixelMemory, ZeroedAfterUndefinedOfTheSameSize) {
  const size_t size = 2 * kHugePageBytes;
  uint8_t* first = AllocatePixelMemory(size);
  ASSERT_NE(first, nullptr);
  std::memset(first, 0xCD, size);
  FreePixelMemory(first, size);
  uint8_t* undefined = AllocateUninitializedPixelMemory(size);
  ASSERT_NE(undefined, nullptr);
  std::memset(undefined, 0xEF, size);
  FreePixelMemory(undefined, size);
  uint8_t* zeroed = AllocatePixelMemory(size);
  ASSERT_NE(zeroed, nullptr);
  EXPECT_TRUE(AllZero(zeroed, size));
  FreePixelMemory(zeroed, size);
}

TEST(PixelMemory, RefusesWhatCannotBeHad) {
  EXPECT_EQ(AllocatePixelMemory(~size_t{0} - 5), nullptr);
  FreePixelMemory(nullptr, 12345);  // nothing to free: no effect
}

}  // namespace
