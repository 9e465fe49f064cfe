// Fuzz target: arbitrary bytes as the file the in-game look reads (ReadLogoFile: a logo
// WAD or an 8-bit BMP, told by its first bytes). A refusal is an exception of the
// program; a crash, a leak or an out-of-bounds access is a finding. A logo that was read
// must be drawable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ingame/ingame_look.h"
#include "ingame/logo_file.h"
#include "platform/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path =
      "/tmp/fuzz_logo_file." + std::to_string(::getpid()) + ".logo";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  try {
    const IndexedLogo logo = ReadLogoFile(path);
    if (logo.indices.size() != static_cast<size_t>(logo.width) * logo.height) std::abort();
    const LookPicture look = DrawInGameLook(logo, LookSettings{});
    if (look.width < 1 || look.rgb.size() != size_t{3} * look.width * look.height) std::abort();
  } catch (const Exception&) {
  }
  std::remove(path.c_str());
  return 0;
}
