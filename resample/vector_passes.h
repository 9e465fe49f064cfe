// The vector engine of the resampler (AVX2 with fused multiply-add), used only after
// VectorEngineAvailable() said yes. Plain pointers only, so that nothing compiled for
// AVX2 is shared with the rest of the program.
//
// Lanes hold independent output pixels: sixteen source rows of the horizontal pass,
// sixteen destination columns of the vertical pass. Each lane's channel sum is the
// fused single-precision multiply-add chain that channel_sum.h proves equal to the
// extended-precision step for lists that ListAllowsFusedSum accepts.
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

// Filters the sixteen rows of block with the taps of one list; out receives three
// channels of sixteen bytes (blue, green, red), clamped and rounded.
void FilterBlock(const float* block, const int32_t* index, const float* weight, int taps,
                 uint8_t* out);

// One destination row from the work planes (three channels, rows of rowStride bytes,
// paddedWidth a multiple of kLanes and at most rowStride): out[c] gets paddedWidth
// bytes of channel c.
void FilterRows(const uint8_t* const planes[3], size_t rowStride, int paddedWidth,
                const int32_t* index, const float* weight, int taps, uint8_t* const out[3]);

}  // namespace vector_passes
