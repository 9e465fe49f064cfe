// DefaultPalette: the five fixed palettes of the indexed image formats.
//
//   imfBilevel   2 entries: black, white
//   imfGray4    16 entries: gray ramp in steps of 17
//   imfGray8   256 entries: gray ramp in steps of 1
//   imfPalette4 16 entries: the 16-colour table
//   imfPalette8 256 entries: the 256-colour table (16 colours, 16 grays, nine colour
//               rings of 24, eight blacks)
//
// Every record has version 0x300, exactly that many entries, flags 0, and zero entries
// after the count. They are built by CreateDefaultPalettes (called by the image
// modules' start, imaging/image_modules.h) before any image exists, and freed by
// FreeDefaultPalettes at their end. Callers never change them: whoever wants to change
// one copies it first.
#pragma once

#include "palettes/image_format.h"
#include "palettes/palette_record.h"

void CreateDefaultPalettes();
void FreeDefaultPalettes();
bool DefaultPalettesExist();

// The default palette of an indexed format. Raises EVazodereError "Internal error:
// Invalid image format" for imfRgb24 or a value outside the enumeration, and
// "Internal error: default palettes not created" before CreateDefaultPalettes.
const PaletteRecord& DefaultPalette(ImageFormat format);

// The palettes as pure data, for the start function and for tests: the record of an
// indexed format built from its table.
PaletteRecord BuildDefaultPalette(ImageFormat format);
