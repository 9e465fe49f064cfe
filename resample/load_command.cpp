#include "resample/load_command.h"

void LoadPicture(const std::string& fileName, TBitmap& mainPicture, TBitmap& workingPicture) {
  mainPicture.LoadFromFile(fileName);
  workingPicture.LoadFromFile(fileName);
  if (mainPicture.PixelFormat() == TPixelFormat::pf1bit)
    mainPicture.SetPixelFormat(TPixelFormat::pf8bit);
}
