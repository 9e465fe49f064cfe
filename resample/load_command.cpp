#include "resample/load_command.h"

#include "picture_formats/picture_files.h"
#include "resample/transparency.h"

namespace {

// The picture read from its file into the working picture: an alpha that says nothing
// dropped, the key colour made see-through.
void TakeWorkingPicture(TBitmap& loaded, TBitmap& workingPicture,
                        std::optional<KeyColour> keyColour) {
  DropOpaqueAlpha(loaded);
  if (keyColour) MakeKeyColourSeeThrough(loaded, keyColour->red, keyColour->green, keyColour->blue);
  workingPicture.Exchange(loaded);
}

}  // namespace

void CopyIntoMainPicture(const TBitmap& workingPicture, TBitmap& mainPicture) {
  mainPicture.Assign(&workingPicture);
  if (mainPicture.PixelFormat() == TPixelFormat::pf1bit)
    mainPicture.SetPixelFormat(TPixelFormat::pf8bit);
}

void ReadWorkingPicture(const std::string& fileName, TBitmap& picture,
                        std::optional<KeyColour> keyColour, int hintWidth, int hintHeight) {
  TBitmap loaded;
  LoadPictureFile(fileName, loaded, hintWidth, hintHeight);
  TakeWorkingPicture(loaded, picture, keyColour);
}

void LoadPicture(const std::string& fileName, TBitmap& mainPicture, TBitmap& workingPicture,
                 std::optional<KeyColour> keyColour, int hintWidth, int hintHeight) {
  ReadWorkingPicture(fileName, workingPicture, keyColour, hintWidth, hintHeight);
  CopyIntoMainPicture(workingPicture, mainPicture);
}

void LoadDecodedPicture(TBitmap& decoded, TBitmap& mainPicture, TBitmap& workingPicture,
                        std::optional<KeyColour> keyColour) {
  TBitmap loaded;
  loaded.Exchange(decoded);
  TakeWorkingPicture(loaded, workingPicture, keyColour);
  CopyIntoMainPicture(workingPicture, mainPicture);
}

void LoadPictureToResize(const std::string& fileName, TBitmap& mainPicture,
                         TBitmap& workingPicture, std::optional<KeyColour> keyColour,
                         int hintWidth, int hintHeight) {
  ReadWorkingPicture(fileName, workingPicture, keyColour, hintWidth, hintHeight);
  // The resize keeps of the main picture only what a single pixel carries: its format,
  // colour table and resolution.
  TBitmap corner;
  corner.AssignPart(workingPicture, 1, 1);
  CopyIntoMainPicture(corner, mainPicture);
}
