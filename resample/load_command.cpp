#include "resample/load_command.h"

#include "resample/transparency.h"

void LoadPicture(const std::string& fileName, TBitmap& mainPicture, TBitmap& workingPicture,
                 std::optional<KeyColour> keyColour) {
  mainPicture.LoadFromFile(fileName);
  workingPicture.LoadFromFile(fileName);
  if (mainPicture.PixelFormat() == TPixelFormat::pf1bit)
    mainPicture.SetPixelFormat(TPixelFormat::pf8bit);
  DropOpaqueAlpha(workingPicture);
  DropOpaqueAlpha(mainPicture);
  if (keyColour) {
    MakeKeyColourSeeThrough(workingPicture, keyColour->red, keyColour->green, keyColour->blue);
    MakeKeyColourSeeThrough(mainPicture, keyColour->red, keyColour->green, keyColour->blue);
  }
}
