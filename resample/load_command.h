// The load command's work, shared by the main window's "&Load Bitmap" and every
// vexilo-make command that starts from a picture file, beside ResizePicture and MakeWad.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/graphics.h"

// The load's refusals: no file selected, and a file whose preview is empty; and the
// refusal of the commands that need a loaded picture (Resize, Make WAD).
inline constexpr const char* SSelectBitmapFirst = "Please select a Bitmap first!";
inline constexpr const char* SEmptyBitmap = "Bitmap is 0x0 and 0 bytes!";
inline constexpr const char* SLoadBitmapFirst = "Please load a Bitmap first!";

// Both pictures read the file: the working picture keeps it as it is (the resize reads
// from it), the main picture is what is shown, resized and built; a 1-bit main picture
// becomes 8 bits so that a resize into it can hold more than two colours. The reader's
// errors (EInvalidGraphic, EFOpenError, ...) pass to the caller.
//
// A picture with alpha that is fully opaque everywhere is taken as an opaque picture.
// With a key colour, the pixels of exactly that colour become see-through in both
// pictures (which then have alpha).
struct KeyColour {
  uint8_t red = 0, green = 0, blue = 0;
};
void LoadPicture(const std::string& fileName, TBitmap& mainPicture, TBitmap& workingPicture,
                 std::optional<KeyColour> keyColour = std::nullopt);
