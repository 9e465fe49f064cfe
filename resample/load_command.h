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

// The file is read once (LoadPictureFile: BMP, PNG, JPEG, GIF, WebP) into the working
// picture, which keeps it as it is (the resize reads from it); the main picture, a copy,
// is what is shown, resized and built; a 1-bit main picture becomes 8 bits so that a
// resize into it can hold more than two colours. The hint is the size the picture will
// be resized to (a JPEG may then be decoded smaller); 0, 0 reads it whole. The reader's
// errors (EInvalidGraphic, EFOpenError, ...) pass to the caller, both pictures unchanged.
//
// A picture with alpha that is fully opaque everywhere is taken as an opaque picture.
// With a key colour, the pixels of exactly that colour become see-through in both
// pictures (which then have alpha).
struct KeyColour {
  uint8_t red = 0, green = 0, blue = 0;
};
void LoadPicture(const std::string& fileName, TBitmap& mainPicture, TBitmap& workingPicture,
                 std::optional<KeyColour> keyColour = std::nullopt, int hintWidth = 0,
                 int hintHeight = 0);

// The working picture's reading alone: the file, an alpha that says nothing dropped,
// the key colour made see-through; a JPEG scaled down for the hint as LoadPictureFile
// says. picture changes only when all of it worked.
void ReadWorkingPicture(const std::string& fileName, TBitmap& picture,
                        std::optional<KeyColour> keyColour, int hintWidth, int hintHeight);

// The main picture Load makes of the working picture: a copy, 8 bits for a 1-bit one.
void CopyIntoMainPicture(const TBitmap& workingPicture, TBitmap& mainPicture);

// LoadPicture of a picture already read from its file as LoadPictureFile reads it (the
// preview's reading, when it read the whole picture): decoded is taken over.
void LoadDecodedPicture(TBitmap& decoded, TBitmap& mainPicture, TBitmap& workingPicture,
                        std::optional<KeyColour> keyColour = std::nullopt);

// LoadPicture for a main picture that a resize replaces at once (vexilo-make with a
// size): the main picture takes the working picture's format, colour table and
// resolution but not a copy of its pixels, which the resize would overwrite anyway. The
// resize then gives the same bytes as after LoadPicture.
void LoadPictureToResize(const std::string& fileName, TBitmap& mainPicture,
                         TBitmap& workingPicture, std::optional<KeyColour> keyColour,
                         int hintWidth, int hintHeight);
