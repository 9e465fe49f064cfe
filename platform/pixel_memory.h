// Memory for the pixels of pictures and the resampler's buffers. Large blocks are
// mapped on huge pages (one page fault per 2 MiB), and one freed block of up to 128 MiB
// is kept for the next request of the same size, whose pages are then already there.
#pragma once

#include <cstddef>
#include <cstdint>

// The huge page: blocks from this size up are mapped in whole huge pages.
inline constexpr size_t kHugePageBytes = size_t{2} << 20;

// Zero-filled pixel memory; nullptr when size cannot be had. Freed with FreePixelMemory.
uint8_t* AllocatePixelMemory(size_t size);

// Pixel memory whose contents are undefined, for a caller that overwrites all of it
// (the BMP reader); freed with FreePixelMemory.
uint8_t* AllocateUninitializedPixelMemory(size_t size);

// Frees memory of either allocator; size is the size asked for.
void FreePixelMemory(uint8_t* memory, size_t size);
