// Fuzz target: arbitrary bytes read as a logo cache. A refusal is a fine outcome; a
// crash, an out-of-bounds access or a leak is not. Every entry of a cache that was read
// is inspected, and a sound one is drawn as the window's thumbnail is.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hpk/cache_logo.h"
#include "hpk/logo_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CacheMemoryBytes bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  LogoCache cache;
  try {
    cache = ReadLogoCache(bytes, "fuzz.hpk");
  } catch (const ELogoCacheRefused&) {
    return 0;
  }
  for (const CacheEntry& entry : cache.entries) {
    const EntryVerdict verdict = InspectCacheEntry(bytes, entry);
    if (verdict.Ok()) DrawCacheEntry(bytes, entry, "entry");
  }
  return 0;
}
