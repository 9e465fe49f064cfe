#include "resample/load_command.h"

#include "picture_formats/picture_files.h"
#include "resample/transparency.h"

void LoadPicture(const std::string& fileName, TBitmap& mainPicture, TBitmap& workingPicture,
                 std::optional<KeyColour> keyColour, int hintWidth, int hintHeight) {
  TBitmap loaded;
  LoadPictureFile(fileName, loaded, hintWidth, hintHeight);
  DropOpaqueAlpha(loaded);
  if (keyColour) MakeKeyColourSeeThrough(loaded, keyColour->red, keyColour->green, keyColour->blue);
  workingPicture.Exchange(loaded);
  mainPicture.Assign(&workingPicture);
  if (mainPicture.PixelFormat() == TPixelFormat::pf1bit)
    mainPicture.SetPixelFormat(TPixelFormat::pf8bit);
}
