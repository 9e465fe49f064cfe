// Fuzz target: arbitrary bytes read as a game's config file. Only the settings the
// setup check reads are kept, each set by the file named.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "decal/player_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlayerSettings settings;
  ApplyConfigText(std::string_view(reinterpret_cast<const char*>(data), size), "config.cfg", settings);
  for (const auto& [name, value] : settings.values) {
    if (name != kAllowUpload && name != kAllowDownload && name != kDecalCount) std::abort();
    if (value.file != "config.cfg") std::abort();
  }
  return 0;
}
