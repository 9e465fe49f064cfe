// The resize command's work, shared by the main window's "&Resize" and the terminal
// tool: give the main picture the entered size and fill it from the working picture
// with one filter.
#pragma once

#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "resample/filters.h"
#include "resample/picture_fit.h"

// The resize's refusal of a size of nothing (the terminal tool refuses with it too).
inline constexpr const char* SZeroSize = "Width or Height cannot be zero!";

// The refusal of a size no picture can have (picture_formats/picture_limits.h: 1 to
// 65535 pixels a side, at most 2^28 pixels), naming it; empty for a size that can be.
std::string ResizeSizeRefusal(int width, int height);

// Converts heightText (StrToInt), then widthText, refuses a size ResizeSizeRefusal
// names (Exception with its text) before any pixel memory is taken, then resamples the
// whole working picture with the filter's kernel and support into a new picture of that
// size, which replaces the main picture once it is complete. Nothing is caught, and on
// any failure (a text that is not a number raises EConvertError naming it) the main
// picture is unchanged.
//
// A stretched picture without alpha goes through the opaque resampler into the main
// picture's own pixel format, as it always has. A picture with alpha, a crop of one and
// every padded picture go through the alpha resampler (alpha_resample.h), and the main
// picture becomes 32-bit with alpha; a padded picture's bands are fully see-through.
void ResizePicture(const TBitmap& workingPicture, TBitmap& mainPicture,
                   std::string_view widthText, std::string_view heightText,
                   const FilterEntry& filter, PictureFit fit = PictureFit::Stretch);
