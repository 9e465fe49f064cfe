// The resize of a picture that has no pixel size of its own (an SVG): drawn straight at
// the size asked for, never resampled from a raster, so its edges stay as crisp as the
// drawing. Shared by the main window's Resize (and Make WAD with an entered size) and
// vexilo-make's --size, beside ResizePicture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "resample/load_command.h"
#include "resample/picture_fit.h"

// Whether a resize of this picture file draws it again at the new size (an SVG).
bool DrawnAtResizeSize(const std::string& fileName);

// The fit a resize takes when none was chosen: a drawing keeps its shape (padded); any
// other picture is stretched, as it always was.
PictureFit DefaultFitFor(const std::string& fileName);

// Converts heightText, then widthText, refuses a size ResizeSizeRefusal names, as
// ResizePicture does, then draws the file at that size into a new picture that
// replaces the main picture once complete: stretched to it, cropped around the centre
// (the drawing's shape kept, scaled to cover the size), or padded (its shape kept,
// centred in PadRect's part of the size, see-through around). The drawing is taken as
// LoadPicture takes a picture: an alpha that is opaque everywhere dropped, the key
// colour made see-through; a padded picture keeps its alpha, as ResizePicture's does.
// On any failure the main picture is unchanged.
void DrawPictureAtSize(const std::string& fileName, TBitmap& mainPicture,
                       std::string_view widthText, std::string_view heightText, PictureFit fit,
                       std::optional<KeyColour> keyColour);
