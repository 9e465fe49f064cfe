#include "platform/pixel_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

constexpr size_t kHugePage = kHugePageBytes;

size_t RoundUpToHugePage(size_t size) { return (size + kHugePage - 1) & ~(kHugePage - 1); }

// One large block of freed pixel memory is kept for the next bitmap of the same size
// (loading a picture twice, a resize after a load): its pages are already faulted in,
// which costs far more than the copy into them.
constexpr size_t kMaxKeptBytes = size_t{128} << 20;
// The program draws on one thread, but these functions are the platform's and may be
// called from any: the kept block is taken and given back under a lock.
std::mutex keptMutex;
uint8_t* keptBlock = nullptr;
size_t keptLength = 0;

uint8_t* TakeKeptBlock(size_t length) {
  std::lock_guard lock(keptMutex);
  if (!keptBlock || keptLength != length) return nullptr;
  uint8_t* block = keptBlock;
  keptBlock = nullptr;
  keptLength = 0;
  return block;
}

uint8_t* MapHugePages(size_t length) {
  // Anonymous memory is zero-filled; aligned to a huge page and marked for huge pages,
  // touching it costs one fault per 2 MiB instead of one per 4 KiB.
  void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  auto start = reinterpret_cast<uintptr_t>(raw);
  uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  size_t tail = (start + length + kHugePage) - (aligned + length);
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + length), tail);
  ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
  return reinterpret_cast<uint8_t*>(aligned);
}

}  // namespace

uint8_t* AllocatePixelMemory(size_t size) {
  if (size < kHugePage) return static_cast<uint8_t*>(std::calloc(std::max<size_t>(size, 1), 1));
  const size_t length = RoundUpToHugePage(size);
  if (length < size || length > std::numeric_limits<size_t>::max() - kHugePage) return nullptr;
  if (uint8_t* kept = TakeKeptBlock(length)) {
    std::memset(kept, 0, size);
    return kept;
  }
  return MapHugePages(length);
}

uint8_t* AllocateUninitializedPixelMemory(size_t size) {
  if (size >= kHugePage) {
    if (uint8_t* kept = TakeKeptBlock(RoundUpToHugePage(size))) return kept;
  }
  return AllocatePixelMemory(size);
}

void FreePixelMemory(uint8_t* memory, size_t size) {
  if (!memory) return;
  if (size < kHugePage) {
    std::free(memory);
    return;
  }
  size_t length = RoundUpToHugePage(size);
  if (length <= kMaxKeptBytes) {
    // Keep this block; the one kept before is released instead.
    std::lock_guard lock(keptMutex);
    std::swap(memory, keptBlock);
    std::swap(length, keptLength);
  }
  if (memory) ::munmap(memory, length);
}

