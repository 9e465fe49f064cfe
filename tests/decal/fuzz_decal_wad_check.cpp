// Fuzz target: arbitrary bytes checked as a logo file by the game's rules. Every file
// gets a verdict in words; a sound one has the picture and palette it claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "decal/decal_wad_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const DecalWadCheck check = CheckDecalWad(std::string(reinterpret_cast<const char*>(data), size));
  if (DescribeDecalCheck(check).empty()) std::abort();
  if (check.ok && (check.indices.size() != static_cast<size_t>(check.width) * check.height ||
                   check.palette.size() != 256 * 3))
    std::abort();
  return 0;
}
