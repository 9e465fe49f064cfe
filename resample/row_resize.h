// The load and stretch resize of a picture file in one go, from its rows as they are
// read (picture_rows.h): the horizontal pass takes each band of rows as it comes, on a
// second thread while the file is being read (and on the reading thread too when the
// bands come faster than one thread filters them), so that the whole picture is never
// in memory and decoding and resampling overlap. The vertical pass follows the last
// band: only then is it known whether the picture has any opacity to keep (an alpha
// that is 255 everywhere is dropped, as the load drops it) and so which resampler's
// result it takes.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "picture_formats/decoded_picture.h"
#include "platform/graphics.h"
#include "resample/filters.h"
#include "resample/load_command.h"

// The size the picture is resized to, from its own size; a size ResizeSizeRefusal
// accepts.
using ResizeSizeOf = std::function<PictureSize(int width, int height)>;

// LoadPictureToResize then ResizePicture with the stretch fit, the same main picture
// byte for byte (the sums of resample.h and alpha_resample.h in the same order), for a
// file that ReadPictureRows reads. The working picture is left empty: only the resized
// picture is made. Returns false, nothing changed, for a file without a band reading
// (read it whole then). A damaged file raises what LoadPictureToResize raises for it;
// both pictures are then unchanged.
bool LoadResizedPicture(const std::string& fileName, TBitmap& mainPicture,
                        TBitmap& workingPicture, std::optional<KeyColour> keyColour,
                        const ResizeSizeOf& sizeOf, const FilterEntry& filter);
