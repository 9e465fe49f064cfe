// Fuzz target: arbitrary bytes read as a liblist.gam. The values it keeps hold no
// control characters, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "decal/liblist.h"

namespace {

void RequirePrintable(const std::string& value) {
  for (const char c : value)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const LibList list = ParseLibList(std::string_view(reinterpret_cast<const char*>(data), size));
  RequirePrintable(list.game);
  RequirePrintable(list.type);
  RequirePrintable(list.fallbackDir);
  return 0;
}
