// The colours of the logo that goes into the WAD: what "&Make WAD" does with the
// reduced 8-bit picture before it stores it as "c:\mydecal\{new.bmp".
//
// The game shows the pixels of palette entry 255 of a logo as see-through, and qlumpy
// makes every pure blue (0, 0, 255) entry that entry. Three ways to the final picture:
//
//   Reduced  keeps the reduction's palette and the index of every pixel, except:
//            - pixel (1, 1), the marker, becomes pure blue;
//            - every pixel whose reduced colour has pure blue as its nearest halftone
//              entry becomes pure blue: exactly the pixels the Classic way turns
//              see-through, so a background painted in or near pure blue stays
//              see-through;
//            - entry 255 becomes pure blue. The pixels that still use it move, with
//              their colour, to an entry no pixel uses; when every entry is used, the
//              pixels of the least used entry first move to their nearest other entry.
//   Classic  the picture is made 24-bit, marked, and converted to 8 bits with the
//            platform's halftone palette (nearest colour, no dithering). The reduction's
//            work is mostly lost; kept as a choice because earlier logos were made so.
//   Best     as Reduced, on a palette chosen by colour/best_palette.h (255 colours and
//            dithering of its own) instead of the quantizer's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "palettes/palette_record.h"

class TBitmap;
class TDibGraphic;

enum class LogoColours { Reduced, Classic, Best };

// "reduced", "classic" or "best", in any letter case; nothing for another word.
std::optional<LogoColours> LogoColoursNamed(std::string_view name);

// The see-through entry of a logo, and the marker pixel.
inline constexpr int kSeeThroughIndex = 255;
inline constexpr int kMarkerX = 1, kMarkerY = 1;

// An 8-bit picture as plain data: one palette index per pixel, rows from the top.
struct IndexedLogo {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  // width * height
  PaletteRecord palette{};       // entries at and beyond the count count as missing
};

// True when the platform's 8-bit halftone conversion would make colour (red, green,
// blue) pure blue: its nearest halftone entry is pure blue.
bool HalftoneMakesSeeThrough(uint8_t red, uint8_t green, uint8_t blue);

// The Reduced way, in place: marker, see-through pixels, entry 255 pure blue, the
// palette's count 256. Returns the number of pixels that turned see-through, the
// marker not counted.
int KeepReducedColours(IndexedLogo& logo);

// The picture of an 8-bit TDibGraphic (imfPalette8; EVazodereError "Internal error:
// Invalid image format" for any other), and back: `image` becomes an imfPalette8
// picture of logo's size, palette and indices, with the resolution given.
IndexedLogo IndexedLogoOf(const TDibGraphic& image);
void StoreIndexedLogo(const IndexedLogo& logo, TDibGraphic& image, int xDpi, int yDpi);

// The logo an 8-bit platform bitmap holds, read as the image modules read the BMP file
// it would be saved as (the build's "{new.bmp").
IndexedLogo IndexedLogoOfBitmap(TBitmap& bitmap);

// The pixels of a halftone 8-bit bitmap (the Classic way's result) that are pure blue,
// the marker not counted.
int CountHalftoneSeeThrough(TBitmap& bitmap);

// The build's warning when more than 1 % of the pixels, the marker aside, turn
// see-through; empty otherwise.
std::string SeeThroughWarning(int seeThrough, int width, int height);
