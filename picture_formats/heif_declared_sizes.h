// The picture sizes a HEIF file declares beyond its 'ispe' boxes, read from its boxes
// without decoding: libheif takes memory for the canvas a grid or overlay item gives,
// and the AV1 decoder for the frame size its stream's sequence header gives, whatever
// size the container declares; so a file that says 24 x 16 could otherwise have
// gigabytes taken for it.
#pragma once

#include <cstdint>
#include <span>

#include "picture_formats/decoded_picture.h"

// The largest size (width and height each at their largest) that the file declares in
// its grid ('grid') and overlay ('iovl') items' data, its AV1 items' ('av01') sequence
// headers and its 'av1C' boxes: 0 x 0 when there is none, or for what cannot be read
// (the decoder then refuses it itself). An item id given twice in 'iinf' or 'iloc'
// makes the file ambiguous: readers could take either. A picture derived ('dimg') from
// an item that is no picture (not 'hvc1', 'av01', 'grid', 'iovl' or 'iden') stops
// libheif on an assertion.
struct DeclaredSizes {
  PictureSize largest;
  bool ambiguous = false;
  bool derivedFromNoPicture = false;
};
DeclaredSizes LargestDeclaredSize(std::span<const uint8_t> file);
