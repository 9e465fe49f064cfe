// The BMP decoder of the image modules' primary read path.
//
// It reads Windows and OS/2 BMP files with 1, 4, 8 or 24 bits per pixel, uncompressed
// or run-length encoded (RLE8, RLE4), from a stream that holds the file at position 0.
// Four operations, each returning true on success and false on refusal:
//   BmpGuessFileType  the type from a file name ("BMP VGA BGA RLE DIB RL4 RL8")
//   BmpReadHeader     width, height, bits per pixel; refuses a picture whose pixels
//                     the file cannot hold (platform/bmp_limits.h) before any pixel
//                     memory is taken
//   BmpReadPalette    up to 256 colours, into a caller's zeroed buffer
//   BmpReadData       Height * RowSize bytes, bottom-up rows, into the caller's memory;
//                     every byte is written (what the file does not give is 0), so the
//                     memory need not be cleared first
// It never reads or writes outside the buffers it is given.
#pragma once

#include <cstdint>
#include <string>

#include "platform/streams.h"

struct BmpRgb {
  uint8_t red, green, blue;
};

// What BmpReadHeader learns and the later steps use.
struct BmpHeader {
  int32_t width = 0;
  int32_t height = 0;        // positive: the decoder refuses top-down files
  int bitsPerPixel = 0;      // 1, 4, 8 or 24
  // Private to the decoder:
  uint32_t dataOffset = 0;   // pixel data, from the file start
  uint32_t compression = 0;  // 0, 1 (RLE8) or 2 (RLE4)
  int paletteOffset = 0;     // colour table, from the file start
  int paletteEntries = 0;    // entries in the file's colour table
  int paletteEntrySize = 0;  // 3 (core header) or 4
};

bool BmpGuessFileType(const std::string& fileName);
bool BmpReadHeader(TStream& stream, BmpHeader& header);
bool BmpReadPalette(TStream& stream, const BmpHeader& header, BmpRgb (&palette)[256]);
// rowSize is the destination's bytes per row; bits holds header.height * rowSize bytes,
// all of which are written, also when the data is refused (then all 0).
bool BmpReadData(TStream& stream, const BmpHeader& header, uint8_t* bits, int64_t rowSize);
