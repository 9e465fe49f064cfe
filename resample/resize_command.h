// The resize command's work, shared by the main window's "&Resize" and the terminal
// tool: give the main picture the entered size and fill it from the working picture
// with one filter.
#pragma once

#include <string_view>

#include "platform/graphics.h"
#include "resample/filters.h"
#include "resample/picture_fit.h"

// The resize's refusal of a size of nothing (the terminal tool refuses with it too).
inline constexpr const char* SZeroSize = "Width or Height cannot be zero!";

// Converts heightText (StrToInt) and sets the main picture's height, then converts
// widthText and sets its width, then resamples the whole working picture into it with
// the filter's kernel and support. Nothing is caught: a height text that is not a
// number raises EConvertError with the picture unchanged; a bad width text raises it
// after the new height is set; the resampler's errors come with the new size set.
//
// A stretched picture without alpha goes through the opaque resampler into the main
// picture's own pixel format, as it always has. A picture with alpha, a crop of one and
// every padded picture go through the alpha resampler (alpha_resample.h), and the main
// picture becomes 32-bit with alpha; a padded picture's bands are fully see-through.
void ResizePicture(const TBitmap& workingPicture, TBitmap& mainPicture,
                   std::string_view widthText, std::string_view heightText,
                   const FilterEntry& filter, PictureFit fit = PictureFit::Stretch);
