#include "tests/support/hostile_pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <utility>
#include <stdexcept>
#include <vector>
// jpeglib.h wants size_t and FILE declared first.
#include <jpeglib.h>

#include "tests/support/bmp_builder.h"
#include "tests/support/little_endian.h"

namespace hostile {
namespace {

void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

void AppendBig32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}

void AppendLittle(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void AppendPngChunk(std::string& out, const char* type, const std::string& data) {
  AppendBig32(out, static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  AppendBig32(out, static_cast<uint32_t>(
                       crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                             static_cast<uInt>(typed.size()))));
}

// Deflates `bytes` zeros with a full flush, so that the piece stands alone and can be
// repeated; the first piece carries the zlib header.
std::string DeflatedZeros(z_stream& stream, size_t bytes) {
  std::vector<Bytef> in(bytes, 0), out(bytes / 64 + 1024);
  stream.next_in = in.data();
  stream.avail_in = static_cast<uInt>(in.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FULL_FLUSH) != Z_OK || stream.avail_in != 0)
    throw std::runtime_error("deflate failed");
  return {reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out};
}

// Lossless WebP bits, least significant first.
struct BitWriter {
  std::string bytes;
  uint64_t pending = 0;
  int count = 0;
  void Put(uint32_t value, int bits) {
    pending |= uint64_t{value} << count;
    count += bits;
    for (; count >= 8; count -= 8, pending >>= 8) bytes.push_back(static_cast<char>(pending));
  }
  std::string Finish() {
    if (count > 0) bytes.push_back(static_cast<char>(pending));
    count = 0;
    return bytes + std::string(4, '\0');  // room for the reader's look-ahead
  }
};

// The "VP8L" chunk of a lossless picture in one colour: five prefix codes of one symbol
// each, so that no pixel takes a single bit.
std::string FlatLosslessChunk(int width, int height) {
  BitWriter bits;
  bits.Put(0x2F, 8);
  bits.Put(static_cast<uint32_t>(width - 1), 14);
  bits.Put(static_cast<uint32_t>(height - 1), 14);
  bits.Put(0, 1);  // no alpha
  bits.Put(0, 3);  // version
  bits.Put(0, 1);  // no transform
  bits.Put(0, 1);  // no colour cache
  bits.Put(0, 1);  // no meta prefix codes
  // Green, red, blue, alpha, distance: a simple code of one 8-bit symbol.
  for (uint32_t symbol : {128u, 128u, 128u, 255u, 0u}) {
    bits.Put(1, 1);  // simple code
    bits.Put(0, 1);  // one symbol
    bits.Put(1, 1);  // of 8 bits
    bits.Put(symbol, 8);
  }
  std::string chunk = "VP8L";
  const std::string data = bits.Finish();
  AppendLittle(chunk, static_cast<uint32_t>(data.size()), 4);
  chunk += data;
  if (data.size() % 2 != 0) chunk.push_back('\0');
  return chunk;
}

std::string Riff(const std::string& chunks) {
  std::string file = "RIFF";
  AppendLittle(file, static_cast<uint32_t>(4 + chunks.size()), 4);
  return file + "WEBP" + chunks;
}

std::string Chunk(const char* type, const std::string& data) {
  std::string chunk(type, 4);
  AppendLittle(chunk, static_cast<uint32_t>(data.size()), 4);
  return chunk + data + (data.size() % 2 != 0 ? std::string(1, '\0') : std::string());
}

struct JpegOut {
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  ~JpegOut() { std::free(bytes); }
};

}  // namespace

void WriteFifo(const std::string& path) {
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make FIFO " + path);
}

void WriteSparseFile(const std::string& path, int64_t bytes, const std::string& start) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const bool made = fd >= 0 &&
                    ::write(fd, start.data(), start.size()) == static_cast<ssize_t>(start.size()) &&
                    ::ftruncate(fd, bytes) == 0;
  if (fd >= 0) ::close(fd);
  if (!made) throw std::runtime_error("cannot make " + path);
}

std::string RunLengthBmp8(int32_t width, int32_t height, int64_t streamBytes) {
  BmpBuilder bmp;
  bmp.width = width;
  bmp.height = height;
  bmp.compression = 1;
  bmp.palette.assign(256, {40, 80, 120});
  for (int64_t i = 0; i + 2 < streamBytes; i += 2) bmp.pixels.insert(bmp.pixels.end(), {255, 1});
  bmp.pixels.insert(bmp.pixels.end(), {0, 1});  // end of the picture
  const std::vector<uint8_t> bytes = bmp.Build();
  return {bytes.begin(), bytes.end()};
}

std::string GifOnScreen(int width, int height) {
  std::string gif = "GIF89a";
  AppendLittle(gif, static_cast<uint32_t>(width), 2);
  AppendLittle(gif, static_cast<uint32_t>(height), 2);
  gif += std::string("\x80\x00\x00", 3);              // a colour table of two entries
  gif += std::string("\x00\x00\x00\xff\xff\xff", 6);  // black, white
  gif += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);  // a 1 x 1 frame
  // Minimum code size 2: clear (4), index 0, end (5) in 3-bit codes.
  gif += std::string("\x02\x02\x44\x01\x00\x3b", 6);
  return gif;
}

std::string FlatWebp(int width, int height) { return Riff(FlatLosslessChunk(width, height)); }

std::string AnimatedWebpOnCanvas(int width, int height) {
  std::string features(10, '\0');
  features[0] = 0x02;  // animation
  le::Put(features, 4, static_cast<uint32_t>(width - 1), 3);
  le::Put(features, 7, static_cast<uint32_t>(height - 1), 3);
  const std::string animation("\0\0\0\0\0\0", 6);  // background, loop count
  std::string frame(16, '\0');                     // at 0, 0, 1 x 1, no duration
  return Riff(Chunk("VP8X", features) + Chunk("ANIM", animation) +
              Chunk("ANMF", frame + FlatLosslessChunk(1, 1)));
}

void WritePngOfZeros(const std::string& path, int width, int height) {
  std::string ihdr;
  AppendBig32(ihdr, static_cast<uint32_t>(width));
  AppendBig32(ihdr, static_cast<uint32_t>(height));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
  // Sixteen rows a piece (with their filter bytes); the last piece takes the rest.
  const size_t rowBytes = 1 + size_t{4} * static_cast<size_t>(width);
  const size_t rowsPerPiece = 16;
  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("zlib");
  std::string data;
  size_t rows = 0;
  std::string piece;
  for (; rows + rowsPerPiece <= static_cast<size_t>(height); rows += rowsPerPiece) {
    if (rows < 2 * rowsPerPiece) {
      piece = DeflatedZeros(stream, rowBytes * rowsPerPiece);
      data += piece;
    } else {
      data += piece;  // every piece after the first two is the second again
    }
  }
  if (rows < static_cast<size_t>(height))
    data += DeflatedZeros(stream, rowBytes * (static_cast<size_t>(height) - rows));
  deflateEnd(&stream);
  data += std::string("\x03\x00", 2);  // the final block, empty
  // Adler-32 of zeros: the first sum stays 1, the second counts the bytes.
  const uint64_t total = rowBytes * static_cast<uint64_t>(height);
  AppendBig32(data, static_cast<uint32_t>((total % 65521) << 16 | 1));
  std::string png("\x89PNG\r\n\x1a\n", 8);
  AppendPngChunk(png, "IHDR", ihdr);
  AppendPngChunk(png, "IDAT", data);
  AppendPngChunk(png, "IEND", "");
  WriteWhole(path, png);
}

void WriteFlatJpeg(const std::string& path, int width, int height, bool progressive) {
  // Two block rows with a restart after each: in one grey every interval of a scan is
  // the same bytes, and the picture's scans are that interval height / 8 times.
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  JpegOut out;
  jpeg_mem_dest(&info, &out.bytes, &out.size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = 16;
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  if (progressive) jpeg_simple_progression(&info);
  info.restart_in_rows = 1;
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width), 140);
  JSAMPROW rows[1] = {row.data()};
  while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);

  const std::string bytes(reinterpret_cast<const char*>(out.bytes), out.size);
  const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes.at(i)); };
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes.substr(0, 2);  // start of image
  for (size_t i = 2; at(i + 1) != 0xD9;) {
    const uint8_t marker = at(i + 1);
    std::string segment = bytes.substr(i, 2 + (size_t{at(i + 2)} << 8 | at(i + 3)));
    if (marker == 0xC0 || marker == 0xC2) {  // frame header: the height
      segment[5] = static_cast<char>(height >> 8);
      segment[6] = static_cast<char>(height);
    }
    file << segment;
    i += segment.size();
    if (marker != 0xDA) continue;
    // A scan's data: its intervals up to the next marker that is no restart.
    std::vector<std::string> intervals;
    size_t start = i;
    for (;; ++i) {
      if (at(i) != 0xFF || at(i + 1) == 0) continue;
      intervals.push_back(bytes.substr(start, i - start));
      if (at(i + 1) < 0xD0 || at(i + 1) > 0xD7) break;
      start = ++i + 1;
    }
    if (intervals.size() != 2 || intervals[0] != intervals[1])
      throw std::runtime_error("the scan's intervals differ");
    file << intervals[0];
    for (int k = 1; k < height / 8; ++k)
      file << '\xff' << static_cast<char>(0xD0 + (k - 1) % 8) << intervals[0];
  }
  file << "\xff\xd9";
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> WriteHostileFiles(const std::string& folder) {
  const auto bytes = [](std::string (*make)(int, int), int width, int height) {
    return [=](const std::string& path) { WriteWhole(path, make(width, height)); };
  };
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> files = {
      {"fifo.wad", WriteFifo},
      {"fifo.bmp", WriteFifo},
      {"rle-2mb.bmp",
       [](const std::string& p) { WriteWhole(p, RunLengthBmp8(16384, 16384, 2000000)); }},
      {"rle-ends.bmp", [](const std::string& p) { WriteWhole(p, RunLengthBmp8(4096, 4096, 0)); }},
      {"canvas.webp", bytes(AnimatedWebpOnCanvas, 16383, 16383)},
      {"flat.webp", bytes(FlatWebp, 16383, 16383)},
      {"zeros.png", [](const std::string& p) { WritePngOfZeros(p, 16384, 16384); }},
      {"screen.gif", bytes(GifOnScreen, 16384, 16384)},
      {"large.jpg", [](const std::string& p) { WriteFlatJpeg(p, 16384, 16384); }},
      {"progressive.jpg", [](const std::string& p) { WriteFlatJpeg(p, 16384, 16384, true); }},
      {"sparse.png", [](const std::string& p) { WriteSparseFile(p, int64_t{1} << 30); }},
      // A true header, then holes: refused from the first chunk after it.
      {"holes.png",
       [](const std::string& p) {
         WritePngOfZeros(p, 16384, 16384);
         std::ifstream in(p, std::ios::binary);
         std::string header(33, '\0');  // signature and header chunk
         in.read(header.data(), 33);
         WriteSparseFile(p, int64_t{1} << 30, header);
       }},
      // A true header, then a chunk of its own a gigabyte long: no picture data.
      {"padded.png",
       [](const std::string& p) {
         WritePngOfZeros(p, 16384, 16384);
         std::ifstream in(p, std::ios::binary);
         std::string start(33, '\0');
         in.read(start.data(), 33);
         const uint32_t padding = (uint32_t{1} << 30) - 33 - 12;
         AppendBig32(start, padding);
         start += "pADd";
         WriteSparseFile(p, int64_t{1} << 30, start);
       }},
      {"holes.webp",
       [](const std::string& p) {
         WriteSparseFile(p, int64_t{1} << 30, FlatWebp(16383, 16383).substr(0, 20));
       }},
      // A HEIF file's first box, then holes: refused from the box headers.
      {"holes.heic",
       [](const std::string& p) {
         WriteSparseFile(p, int64_t{1} << 30, std::string("\0\0\0\x18" "ftypheic\0\0\0\0heicmif1", 24));
       }},
      {"photo.png", [](const std::string& p) { WritePngOfZeros(p, 32, 32); }},
      {"odd.bmp", [](const std::string& p) { WriteWhole(p, MakeBmp8(MakeTestPicture(100, 100))); }},
      {"wide.bmp", [](const std::string& p) { WriteWhole(p, MakeBmp8(MakeTestPicture(512, 512))); }},
  };
  std::vector<std::string> names;
  for (const auto& [name, make] : files) {
    make(folder + "/" + name);
    names.push_back(name);
  }
  return names;
}

}  // namespace hostile
