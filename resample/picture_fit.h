// How a picture meets a size of another shape: stretched to it (the first behaviour, the
// default), cropped to the size's shape around its centre, or padded: the whole picture
// kept at its own shape, centred, with see-through bands beside it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/graphics.h"

enum class PictureFit { Stretch, Crop, Pad };

// "stretch", "crop" or "pad", in any letter case; nothing for another word.
std::optional<PictureFit> PictureFitNamed(std::string_view name);
const char* PictureFitName(PictureFit fit);

// The part of a source of sw x sh that a crop to dw x dh keeps: the largest centred
// rectangle of the destination's shape (sides at least 1). Odd leftovers go to the
// right and bottom.
TRect CropRect(int sw, int sh, int dw, int dh);

// The part of a dw x dh destination that a padded sw x sh picture covers: the largest
// centred rectangle of the source's shape (sides at least 1).
TRect PadRect(int sw, int sh, int dw, int dh);
