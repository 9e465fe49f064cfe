// Resolution conversions of the image modules: dots per inch <-> pixels per metre.
//
// All arithmetic is in extended precision and rounds to the nearest integer with
// halves to even, so 72 dpi is 2835 pixels per metre and 96 dpi is 3780.
#pragma once

#include <cstdint>

inline constexpr long double kPixelsPerMetrePerDpi = 39.37007874015748L;  // 1 / 0.0254

// round(dpi * 39.37007874015748): what an image stores for dpi.
int32_t PelsPerMetreOfDpi(uint16_t dpi);
// round(pelsPerMetre / 39.37007874015748): what an image reports as its dpi.
int64_t DpiOfPelsPerMetre(int32_t pelsPerMetre);
// round(pelsPerMetre * 0.0254) kept to its low 16 bits: the dpi the BMP reader takes
// from a file's resolution fields.
uint16_t DpiOfFileResolution(int32_t pelsPerMetre);
