// The opacity of 32-bit BMP files. The platform bitmap reads a BMP's colours; a file
// whose header declares an alpha mask (bit fields in a header of 56 bytes or more, or
// a 108/124-byte header) also carries an opacity per pixel, which is taken here.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics.h"

// The alpha mask a BMP file's first bytes declare for 32-bit pixels, 0 for none (or
// for one that overlaps the colour masks, which would make it part of a colour).
uint32_t BmpAlphaMask(std::span<const uint8_t> head);

// Reads the BMP file as TBitmap::LoadFromFile does (the same bytes for every file),
// then, for a declared alpha mask, turns the picture into pf32bit with the opacity in
// each pixel's fourth byte and afDefined. All-zero opacity is a writer's habit, not a
// see-through picture: such a file comes out opaque (afIgnored, alpha bytes 255).
void LoadBmpFile(const std::string& fileName, TBitmap& bitmap);
