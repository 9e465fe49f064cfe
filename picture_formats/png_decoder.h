// PNG files, decoded with libpng straight into the rows of a 32-bit bitmap.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "picture_formats/decoded_picture.h"
#include "picture_formats/picture_rows.h"
#include "platform/graphics.h"
#include "platform/streams.h"

// Every colour type and depth: 16-bit samples are cut to 8, palettes, grey and tRNS
// expanded; interlaced files too. afDefined for an alpha channel or a tRNS chunk.
// A damaged, truncated or oversized file raises EInvalidGraphic "PNG image is not
// valid: <reason>"; bitmap is then left in no particular state.
void DecodePng(std::span<const uint8_t> bytes, TBitmap& bitmap);

// The same picture read from the stream band by band into sink (picture_rows.h), the
// same refusals on the way; false, before any band, for an interlaced file, whose
// rows are complete only after its last pass.
bool DecodePngRows(TStream& stream, PictureRowSink& sink);

// What a PNG file's header says; nothing for a file without the signature and header.
struct PngHeader {
  PictureSize size;
  bool interlaced = false;
};
std::optional<PngHeader> ReadPngHeader(std::span<const uint8_t> bytes);

// The first of an interlaced PNG's seven passes: every eighth pixel of every eighth row,
// (width + 7) / 8 x (height + 7) / 8 pixels, read without inflating the rest of the
// file, so that a preview costs an eighth of an eighth. As DecodePng for the rest; a
// file that is not interlaced is refused as not valid.
void DecodePngFirstPass(std::span<const uint8_t> bytes, TBitmap& bitmap);
