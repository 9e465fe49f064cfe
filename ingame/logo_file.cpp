#include "ingame/logo_file.h"

#include <fstream>

#include "decal/decal_wad_check.h"
#include "imaging/bitmap_graphic.h"
#include "ingame/wad_logo.h"
#include "platform/dospath.h"
#include "platform/sysutils.h"
#include "wad3/wad3_layout.h"

namespace {

bool StartsWithWad3(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  return in.gcount() == 4 && wad3::StartsAsWad3(std::string_view(magic, 4));
}

IndexedLogo LogoOfCheckedWad(const DecalWadCheck& check, const std::string& name) {
  if (!check.ok) throw EInvalidGraphic(Format(SBrokenLogoWad, {name, check.brokenRule}));
  IndexedLogo logo;
  logo.width = check.width;
  logo.height = check.height;
  logo.indices = check.indices;
  // The 256 entries the engine reads, whatever the palette's count says.
  const int count = static_cast<int>(check.palette.size() / 3);
  logo.palette.palVersion = kPaletteVersion;
  logo.palette.palNumEntries = static_cast<uint16_t>(count);
  for (int i = 0; i < count; ++i) {
    PALETTEENTRY& entry = logo.palette.palPalEntry[i];
    entry.peRed = check.palette[3 * static_cast<size_t>(i)];
    entry.peGreen = check.palette[3 * static_cast<size_t>(i) + 1];
    entry.peBlue = check.palette[3 * static_cast<size_t>(i) + 2];
  }
  return logo;
}

}  // namespace

IndexedLogo LogoOfWad(const std::string& bytes, const std::string& name) {
  return LogoOfCheckedWad(CheckDecalWad(bytes), name);
}

IndexedLogo ReadLogoFile(const std::string& path) {
  const std::string host = DosToHostPath(path);
  if (StartsWithWad3(host)) {
    return LogoOfCheckedWad(CheckDecalWadFile(path), path);
  }
  TBitmapGraphic picture;
  picture.LoadFromFile(path);
  if (picture.Format() != ImageFormat::imfPalette8)
    throw EInvalidGraphic(Format(SNotEightBit, {path}));
  return WadLogoOf(IndexedLogoOf(picture));
}
