#include "resample/resize_command.h"

#include "platform/sysutils.h"
#include "resample/resample.h"

void ResizePicture(const TBitmap& workingPicture, TBitmap& mainPicture,
                   std::string_view widthText, std::string_view heightText,
                   const FilterEntry& filter) {
  mainPicture.SetHeight(StrToInt(heightText));
  mainPicture.SetWidth(StrToInt(widthText));
  ResampleFiltered(workingPicture, mainPicture, filter.Kernel, filter.Support);
}
