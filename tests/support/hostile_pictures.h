// Hostile picture and logo files, made at run time and small on disk: a FIFO, a sparse
// file, pictures that declare far more than they hold (a run-length BMP, a GIF screen
// or an animation's canvas around a 1 x 1 frame, a flat lossless WebP of a few bytes),
// a PNG inflating to a gigabyte of zeros, a valid JPEG of any size. The large ones are
// built by repeating compressed pieces, never by compressing the whole, so that each
// takes milliseconds. Shared by the tests and the benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostile {

// A FIFO at path; nothing ever writes to it.
void WriteFifo(const std::string& path);

// A file of `bytes`: `start`, then holes (zeros on reading, no blocks on disk).
void WriteSparseFile(const std::string& path, int64_t bytes, const std::string& start = "");

// An 8-bit run-length BMP declaring width x height whose stream is `streamBytes` of
// runs (255 pixels of index 1 each) followed by the end of the picture.
std::string RunLengthBmp8(int32_t width, int32_t height, int64_t streamBytes);

// A GIF whose logical screen is width x height and whose only frame is 1 x 1.
std::string GifOnScreen(int width, int height);

// A lossless WebP of width x height in one colour: a few dozen bytes at any size.
std::string FlatWebp(int width, int height);

// An animated WebP whose canvas is width x height, its one frame 1 x 1.
std::string AnimatedWebpOnCanvas(int width, int height);

// An RGBA PNG of width x height, every byte zero: its deflated data inflate to
// height x (1 + 4 x width) bytes.
void WritePngOfZeros(const std::string& path, int width, int height);

// A valid grey JPEG of width x height in one grey (height a multiple of 8), baseline or
// progressive.
void WriteFlatJpeg(const std::string& path, int width, int height, bool progressive = false);

// Writes the whole table into folder, each file named for what it is (fifo.wad,
// zeros.png, ...; its extension is its kind), and returns their names: the hostile files
// above at the sizes that once cost gigabytes, and small pictures the logo reader
// refuses though the other commands read them (a PNG, 8-bit BMPs of 100 x 100 and
// 512 x 512).
std::vector<std::string> WriteHostileFiles(const std::string& folder);

}  // namespace hostile
