/*
 * Builds an 8-bit logo whose pixel indices are opacities, and draws such a logo back as a 32-bit
 * picture. The two directions meet in the palette's last entry: OneColourLogoOf stores the tint
 * there, after StoredTint has moved it off pure blue, and OneColourLookOf takes its colour from
 * there alone. The grey entries below it therefore never affect the look.
 */
#include "decal/mono_logo.h"

#include "platform/graphics.h"
#include "platform/dospath.h"
#include "platform/sysutils.h"

std::optional<LogoKind> LogoKindNamed(std::string_view name) {
  const std::string word = LowerCase(std::string(name));
  if (word == "colour") return LogoKind::Colour;
  if (word == "mono") return LogoKind::OneColour;
  return std::nullopt;
}

LogoTint StoredTint(LogoTint tint) { return tint == kPureBlueTint ? kNearPureBlueTint : tint; }

uint8_t BrightnessLevel(uint8_t red, uint8_t green, uint8_t blue) {
  // The weights add up to 1000, so white gives 255500 / 1000 = 255 and the result always fits a
  // byte. The 500 rounds to nearest: pure red gives 76745 / 1000 = 76.
  return static_cast<uint8_t>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

IndexedLogo OneColourLogoOf(const TBitmap& picture, LogoTint tint) {
  IndexedLogo logo;
  logo.width = picture.Width();
  logo.height = picture.Height();
  logo.indices.resize(static_cast<size_t>(logo.width) * logo.height);
  logo.palette.palVersion = kPaletteVersion;
  logo.palette.palNumEntries = kMaxPaletteEntries;
  for (int i = 0; i < kSeeThroughIndex; ++i) {
    const auto grey = static_cast<uint8_t>(i);
    logo.palette.palPalEntry[i] = {grey, grey, grey, 0};
  }
  const LogoTint stored = StoredTint(tint);
  logo.palette.palPalEntry[kSeeThroughIndex] = {stored.red, stored.green, stored.blue, 0};

  // Asked of the picture itself, not of the 24-bit copy made below. Reading row[3] relies on alpha
  // being reported for 32-bit pictures only.
  const bool ownOpacity = picture.HasAlpha();
  // Any other depth is read as 24 bits, from a copy.
  TBitmap copy;
  const TBitmap* source = &picture;
  if (picture.PixelFormat() != TPixelFormat::pf24bit &&
      picture.PixelFormat() != TPixelFormat::pf32bit) {
    copy.Assign(&picture);
    copy.SetPixelFormat(TPixelFormat::pf24bit);
    source = &copy;
  }
  const int bytesPerPixel = source->PixelFormat() == TPixelFormat::pf32bit ? 4 : 3;
  for (int y = 0; y < logo.height; ++y) {
    const uint8_t* row = source->ScanLine(y);
    uint8_t* out = &logo.indices[static_cast<size_t>(y) * logo.width];
    for (int x = 0; x < logo.width; ++x, row += bytesPerPixel)
      out[x] = ownOpacity ? row[3] : BrightnessLevel(row[2], row[1], row[0]);
  }
  return logo;
}

void OneColourLookOf(const IndexedLogo& logo, TBitmap& look) {
  const PALETTEENTRY& tint = logo.palette.palPalEntry[kSeeThroughIndex];
  TBitmap drawn;
  drawn.SetPixelFormat(TPixelFormat::pf32bit);
  drawn.SetSizeForOverwrite(logo.width, logo.height);
  for (int y = 0; y < logo.height; ++y) {
    uint8_t* row = drawn.ScanLine(y);
    const uint8_t* level = &logo.indices[static_cast<size_t>(y) * logo.width];
    for (int x = 0; x < logo.width; ++x, row += 4) {
      row[0] = tint.peBlue;
      row[1] = tint.peGreen;
      row[2] = tint.peRed;
      row[3] = level[x];
    }
  }
  drawn.SetAlphaFormat(TAlphaFormat::afDefined);
  // The result is built apart and handed over whole, so look keeps its old picture until the new
  // one is complete.
  look.Exchange(drawn);
}
