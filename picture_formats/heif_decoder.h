// HEIC and AVIF files (both kept in the HEIF container), decoded with libheif: HEVC
// pictures through its libde265 plugin, AV1 ones through its AV1 decoder.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/graphics.h"

// The file's primary picture, turned and mirrored as its HEIF transforms say (the way
// a phone records how to hold the photo) and cropped to its clean aperture, 8 bits a
// channel; afDefined when it carries an alpha picture, whose premultiplied colours are
// undone. Its colour profile is ignored, as for the other formats. The picture's size
// is checked (picture_limits.h) from the container before any pixel memory is taken. A
// damaged, truncated or oversized file raises EInvalidGraphic "<format> image is not
// valid: <reason>", format being the name the player knows ("HEIC", "AVIF"); bitmap is
// then left in no particular state.
void DecodeHeif(std::string_view format, std::span<const uint8_t> bytes, TBitmap& bitmap);
