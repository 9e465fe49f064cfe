// The vector engine of the resampler (AVX2 with fused multiply-add), used only after
// VectorEngineAvailable() said yes. Plain pointers only, so that nothing compiled for
// AVX2 is shared with the rest of the program.
//
// Lanes hold independent output pixels: sixteen source rows of the horizontal pass,
// sixteen destination columns of the vertical pass. Each lane's channel sum is a chain
// of fused single-precision multiply-adds, with the checked double-precision step on
// the taps where channel_sum.h cannot prove the fused one exact.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vector_passes {

inline constexpr int kLanes = 16;
// A block of the horizontal pass: for each source column j, three channels (stored
// order: blue, green, red), each sixteen rows as floats.
inline constexpr int kBlockColumnFloats = 3 * kLanes;

bool Available();

// Fills block (width * kBlockColumnFloats floats) from sixteen rows of pixels of
// stride 3 or 4 bytes (blue, green, red first); rows[k] is source row k of the block.
void BuildBlock(const uint8_t* const rows[kLanes], int stride, int width, float* block);

// The taps of one list: source positions, weights, and which taps take the checked
// step (channel_sum.h); anyChecked when at least one does.
struct ListTaps {
  const int32_t* index;
  const float* weight;
  const uint8_t* checked;
  int count;
  bool anyChecked;
};

// Both filters give sixteen lanes of three channels and return a mask of the lanes
// (bit 16 c + k) whose sum met a midpoint in a checked step: those bytes must be
// recomputed in extended precision.

// Filters the sixteen rows of block with one list; out receives three channels of
// sixteen bytes (blue, green, red), clamped and rounded.
uint64_t FilterBlock(const float* block, const ListTaps& taps, uint8_t* out);

// Destination columns x .. x + 15 of one destination row from the work planes (three
// channels, rows of rowStride bytes, at least x + 16 bytes wide): out[c][x + k] gets
// lane k of channel c.
uint64_t FilterColumns(const uint8_t* const planes[3], size_t rowStride, int x,
                       const ListTaps& taps, uint8_t* const out[3]);

}  // namespace vector_passes
