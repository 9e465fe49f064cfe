#include "resample/load_command.h"

#include "picture_formats/picture_files.h"

void LoadPicture(const std::string& fileName, TBitmap& mainPicture, TBitmap& workingPicture,
                 int hintWidth, int hintHeight) {
  LoadPictureFile(fileName, workingPicture, hintWidth, hintHeight);
  mainPicture.Assign(&workingPicture);
  if (mainPicture.PixelFormat() == TPixelFormat::pf1bit)
    mainPicture.SetPixelFormat(TPixelFormat::pf8bit);
}
