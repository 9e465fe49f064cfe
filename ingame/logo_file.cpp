#include "ingame/logo_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "decal/decal_wad_check.h"
#include "imaging/bitmap_graphic.h"
#include "ingame/wad_logo.h"
#include "picture_formats/picture_start.h"
#include "platform/little_endian.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "tools/qlumpy/miptex_lump.h"
#include "wad3/wad3_layout.h"

namespace {

// Enough for a BMP's file header and the start of its info header.
constexpr size_t kLogoStartBytes = 32;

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

// A logo's sides as qlumpy takes them, else the refusal.
void CheckLogoSides(int64_t width, int64_t height, const std::string& name) {
  if (!MiptexSideValid(width) || !MiptexSideValid(height))
    throw EInvalidGraphic(Format(SLogoSidesRefused, {name, static_cast<long long>(width),
                                                     static_cast<long long>(height)}));
}

// The BMP's header, judged before its pixels are read: 8 bits a pixel and sides qlumpy
// takes, so that a file declaring a huge picture costs nothing.
void CheckBmpHeader(std::span<const uint8_t> start, const std::string& name) {
  if (start.size() < 18 + 12) return;  // too short: the reader says what is wrong
  const uint32_t infoSize = le::Read32(&start[14]);
  int64_t width = 0, height = 0, bitsPerPixel = 0;
  if (infoSize == 12) {
    width = le::Read16(&start[18]);
    height = le::Read16(&start[20]);
    bitsPerPixel = le::Read16(&start[24]);
  } else if (infoSize >= 16) {
    width = le::ReadSigned32(&start[18]);
    height = std::abs(int64_t{le::ReadSigned32(&start[22])});  // negative: top-down rows
    bitsPerPixel = le::Read16(&start[28]);
  } else {
    return;
  }
  if (bitsPerPixel != 8) throw EInvalidGraphic(Format(SNotEightBit, {name}));
  CheckLogoSides(width, height, name);
}

}  // namespace

IndexedLogo LogoOfWad(const std::string& bytes, const std::string& name) {
  return LogoOfCheckedWad(CheckDecalWad(bytes), name);
}

IndexedLogo ReadLogoFile(const std::string& path) {
  // The stream refuses a folder, a FIFO or a device at once, before any read.
  TFileStream stream(path, TFileStream::Mode::OpenRead);
  std::array<uint8_t, kLogoStartBytes> start{};
  const auto got = static_cast<size_t>(
      std::max<int64_t>(stream.Read(start.data(), static_cast<int64_t>(start.size())), 0));
  const std::span<const uint8_t> first(start.data(), got);
  if (wad3::StartsAsWad3(std::string_view(reinterpret_cast<const char*>(start.data()), got)))
    return LogoOfCheckedWad(CheckDecalWadFile(path), path);
  const PictureFileKind kind = PictureKindOfStart(first);
  if (kind == PictureFileKind::Unknown)
    throw EInvalidGraphic(Format(SNotLogoFile, {path}));
  if (kind != PictureFileKind::Bmp)
    throw EInvalidGraphic(Format(SPictureNotLogo, {path, PictureFormatName(kind)}));
  CheckBmpHeader(first, path);
  // Read as every BMP is, under the limits of platform/bmp_limits.h.
  stream.Seek(0, TSeekOrigin::soBeginning);
  TBitmapGraphic picture;
  picture.LoadFromStream(stream);
  if (picture.Format() != ImageFormat::imfPalette8)
    throw EInvalidGraphic(Format(SNotEightBit, {path}));
  CheckLogoSides(picture.Width(), picture.Height(), path);
  return WadLogoOf(IndexedLogoOf(picture));
}
