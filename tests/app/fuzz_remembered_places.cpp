// Fuzz target: arbitrary bytes as the window's places file. Whatever it holds, no place
// holds a line break and no destination is empty or holds '/'.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/remembered_places.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const RememberedPlaces places =
      RememberedPlacesOfText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (places.pictureFolder.find('\n') != std::string::npos ||
      places.gameFolder.find('\n') != std::string::npos)
    std::abort();
  if (places.destinations)
    for (const std::string& name : *places.destinations)
      if (name.empty() || name.find('/') != std::string::npos) std::abort();
  return 0;
}
