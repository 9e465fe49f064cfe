// What a picture file's first bytes say, judged before the rest is read: the format's
// signature, and the size the header declares against the limits and the file's size
// (picture_limits.h). A file named .png that is no PNG, or one declaring more than it
// can hold, is refused after a few kilobytes however large it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "picture_formats/picture_files.h"

// The bytes a file's start is judged from (or the whole file, when smaller).
inline constexpr size_t kPictureStartBytes = 64 * 1024;

// Refuses bytes that do not begin with the signature of kind (PNG, JPEG, GIF or WebP)
// with EInvalidGraphic "<format> image is not valid: it does not start with ...".
void CheckPictureSignature(PictureFileKind kind, std::span<const uint8_t> bytes);

// The signature, then the size the header declares where the start holds it: PNG's
// header chunk, GIF's screen, WebP's canvas and JPEG's frame header against the
// limits; for all but JPEG, which may be read at a reduced scale, also against the
// fileBytes that must hold it (PictureDataPlausible). Refuses as the decoder would.
void CheckPictureFileStart(PictureFileKind kind, std::span<const uint8_t> start,
                           int64_t fileBytes);

// The kind whose signature the bytes begin with ("BM" for BMP); Unknown for none.
PictureFileKind PictureKindOfStart(std::span<const uint8_t> bytes);

// The format's name as the player knows it: "BMP", "PNG", "JPEG", "GIF", "WebP".
const char* PictureFormatName(PictureFileKind kind);
