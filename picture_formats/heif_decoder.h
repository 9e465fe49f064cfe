// HEIC and AVIF files (both kept in the HEIF container), decoded with libheif: HEVC
// pictures through its libde265 plugin, AV1 ones through its AV1 decoder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "picture_formats/decoded_picture.h"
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

// A preview's reading: the primary picture's upright size, and whether the bitmap holds
// a thumbnail the file carries in place of the primary picture.
struct HeifPreview {
  PictureSize size;
  bool thumbnail = false;
};

// DecodeHeif for a preview box of boxWidth x boxHeight: the smallest thumbnail of the
// file at least the box's size (phones store one beside each photo), else the primary
// picture; raises as DecodeHeif does.
HeifPreview DecodeHeifPreview(std::string_view format, std::span<const uint8_t> bytes,
                              int boxWidth, int boxHeight, TBitmap& bitmap);

// What DecodeHeifPreview would read, from the container alone (nothing decoded);
// nothing for a file it cannot read.
std::optional<HeifPreview> PlanHeifPreview(std::span<const uint8_t> bytes, int boxWidth,
                                           int boxHeight);
