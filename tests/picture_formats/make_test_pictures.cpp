// Writes the small test pictures of tests/data/pictures with the image libraries' own
// encoders, from the patterns in test_patterns.h. Run by hand when the set changes:
//   make_test_pictures tests/data/pictures
// The damaged files are the good ones cut short, with a broken signature, or with a
// header that claims 60000 x 60000 pixels.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include "tests/picture_formats/test_patterns.h"

namespace fs = std::filesystem;
using namespace test_patterns;

namespace {

using Bytes = std::vector<uint8_t>;

// Generates a fixed set of picture files, good and damaged, in four formats. main stores the
// target folder here before it calls the Make functions, because Save builds each path from it.
// Each Make function turns the shared patterns into raw samples, has an Encode helper compress
// them into a byte vector in memory, and saves the result. It then copies one good file, patches
// the copy's size fields by hand, and passes both to SaveDamaged, which writes the three broken
// variants.
fs::path outputRoot;

// Creates the format's folder on demand and replaces an earlier file of the same name, so the tool
// can run again over an existing set.
void Save(const std::string& name, const Bytes& bytes) {
  const fs::path path = outputRoot / name;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites four bytes in place, so at + 3 must lie inside the vector. 60000 becomes 00 00 EA 60.
void Put32Big(Bytes& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
// The same in the reverse byte order: 60000 becomes 60 EA 00 00.
void Put32Little(Bytes& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The three damaged variants of a good file.
void SaveDamaged(const std::string& folder, const std::string& extension, const Bytes& good,
                 const Bytes& lyingSize) {
  Save(folder + "/truncated." + extension, Bytes(good.begin(), good.begin() + good.size() / 2));
  Bytes badHeader = good;
  // The second byte belongs to the signature in all four formats. XOR with a non-zero mask is
  // certain to change it: the P of PNG, 0x50, becomes 0x0A.
  badHeader[1] ^= 0x5A;
  Save(folder + "/bad-header." + extension, badHeader);
  Save(folder + "/lying-size." + extension, lyingSize);
}

// ---- PNG ----------------------------------------------------------------------------

void AppendToBytes(png_structp png, png_bytep data, size_t size) {
  // The pointer is the one given to png_set_write_fn, so libpng's output grows the caller's vector
  // piece by piece.
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// rows: width * channels * depth/8 bytes each, top first.
Bytes EncodePng(int width, int height, int colourType, int depth, bool interlaced,
                const std::vector<Bytes>& rows, const std::vector<png_color>& palette = {},
                const std::vector<png_byte>& trns = {}) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToBytes, nullptr);
  // The order is fixed by libpng and the format: header first, then the palette, then the
  // transparency that refers to it, and png_write_info before any pixels.
  png_set_IHDR(png, info, width, height, depth, colourType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
  png_write_info(png, info);
  std::vector<png_bytep> pointers;
  // The pointers refer to the caller's rows without copying them. The const_cast is there because
  // libpng takes non-const row pointers.
  for (const Bytes& row : rows) pointers.push_back(const_cast<png_bytep>(row.data()));
  // Takes all rows at once, because for an interlaced file libpng goes over them in seven passes.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void MakePng() {
  std::vector<Bytes> rgb, rgba, indexed, grey;
  for (int y = 0; y < kHeight; ++y) {
    Bytes a, b, c, d;
    for (int x = 0; x < kWidth; ++x) {
      const Bgra p = ColourWithOpacity(x, y);
      a.insert(a.end(), {p.r, p.g, p.b});
      b.insert(b.end(), {p.r, p.g, p.b, p.a});
      c.push_back(static_cast<uint8_t>(Index(x, y)));
      // Multiplying by 257 spreads 0..255 over 0..65535 and repeats the level in both bytes: 128
      // becomes 0x8080. PNG stores the high byte first.
      const uint16_t v = static_cast<uint16_t>(GreyLevel(x, y) * 257);
      d.insert(d.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    }
    rgb.push_back(a);
    rgba.push_back(b);
    indexed.push_back(c);
    grey.push_back(d);
  }
  std::vector<png_color> palette;
  for (int i = 0; i < kPaletteSize; ++i) {
    const Bgra p = PaletteColour(i);
    palette.push_back(png_color{p.r, p.g, p.b});
  }
  const Bytes good = EncodePng(kWidth, kHeight, PNG_COLOR_TYPE_RGB, 8, false, rgb);
  Save("png/rgb.png", good);
  Save("png/rgba.png", EncodePng(kWidth, kHeight, PNG_COLOR_TYPE_RGBA, 8, false, rgba));
  std::vector<Bytes> half;
  for (int y = 0; y < kHalfHeight; ++y) {
    Bytes row;
    for (int x = 0; x < kHalfWidth; ++x) {
      const Bgra p = HalfTransparent(x, y);
      row.insert(row.end(), {p.r, p.g, p.b, p.a});
    }
    half.push_back(row);
  }
  Save("png/half-transparent.png",
       EncodePng(kHalfWidth, kHalfHeight, PNG_COLOR_TYPE_RGBA, 8, false, half));
  // The transparency list has one value, so palette entry 0 is fully see-through, and the entries
  // beyond the list count as opaque.
  Save("png/palette-trns.png",
       EncodePng(kWidth, kHeight, PNG_COLOR_TYPE_PALETTE, 8, false, indexed, palette, {0}));
  Save("png/grey16-interlaced.png", EncodePng(kWidth, kHeight, PNG_COLOR_TYPE_GRAY, 16, true, grey));
  // IHDR: length at 8, type at 12, width at 16, height at 20, CRC at 29 over 13+4 bytes.
  Bytes lying = good;
  Put32Big(lying, 16, 60000);
  Put32Big(lying, 20, 60000);
  // The checksum covers the type and the 13 data bytes, so it must be computed after both sizes
  // are patched. With the old checksum a reader could refuse the file as corrupt before it ever
  // looked at the size.
  Put32Big(lying, 29, static_cast<uint32_t>(crc32(0, lying.data() + 12, 17)));
  SaveDamaged("png", "png", good, lying);
}

// ---- JPEG ---------------------------------------------------------------------------

// samples: width * components bytes per row, top first.
// The Exif block of a camera that held the phone turned: orientation 6 (little-endian
// TIFF, one directory entry).
const Bytes kExifOrientation6 = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', '*', 0, 8, 0, 0, 0,
                                 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};

// Compresses packed rows of width * components bytes into memory. An empty exif writes no such
// block.
Bytes EncodeJpeg(int width, int height, J_COLOR_SPACE space, int components, const Bytes& samples,
                 const Bytes& exif = {}) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager must be in place before jpeg_create_compress, which may already report
  // through it. The standard one ends the program on a fatal error.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &memory, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = space;
  // Picks the file's colour space from in_color_space, so that must be set first. The quality and
  // sampling changes come after it, since it would overwrite them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  for (int c = 0; c < info.num_components; ++c)  // no chroma subsampling: sharper colours
    info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  // Extra markers are allowed only between jpeg_start_compress and the first row of samples.
  if (!exif.empty())
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  // jpeg_write_scanlines advances next_scanline itself, which is what ends this loop and moves the
  // row pointer.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * width * components);
    jpeg_write_scanlines(&info, &row, 1);
  }
  // Flushes the last data and sets memory and size to their final values, so the copy below has to
  // come after it.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(memory, memory + size);
  // The buffer came from jpeg_mem_dest, and destroying the compressor does not release it.
  std::free(memory);
  return out;
}

void MakeJpeg() {
  Bytes rgb, grey, cmyk;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Bgra p = Colour(x, y);
      rgb.insert(rgb.end(), {p.r, p.g, p.b});
      // The grey picture is the green channel of the colour pattern, not a weighted brightness.
      grey.push_back(p.g);
      // Inverted ink (255 = none), as files with an Adobe marker store it; no black.
      cmyk.insert(cmyk.end(), {p.r, p.g, p.b, 255});
    }
  const Bytes good = EncodeJpeg(kWidth, kHeight, JCS_RGB, 3, rgb);
  Save("jpeg/rgb.jpg", good);
  // The samples are the same as in rgb.jpg and are not turned: only the Exif block differs.
  Save("jpeg/exif-rotated.jpg", EncodeJpeg(kWidth, kHeight, JCS_RGB, 3, rgb, kExifOrientation6));
  Save("jpeg/grey.jpg", EncodeJpeg(kWidth, kHeight, JCS_GRAYSCALE, 1, grey));
  Save("jpeg/cmyk.jpg", EncodeJpeg(kWidth, kHeight, JCS_CMYK, 4, cmyk));
  Bytes scaling;
  for (int y = 0; y < kScalingHeight; ++y)
    for (int x = 0; x < kScalingWidth; ++x)
      scaling.insert(scaling.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                     static_cast<uint8_t>(128)});
  Save("jpeg/scaling.jpg", EncodeJpeg(kScalingWidth, kScalingHeight, JCS_RGB, 3, scaling));
  // The frame header (SOF0, FF C0): length, precision, then height and width.
  Bytes lying = good;
  // Starts after the two-byte start marker and stops at the first frame header. The bound keeps
  // the last patched byte, i + 8, inside the file. JPEG has no checksum to repair.
  for (size_t i = 2; i + 9 < lying.size(); ++i)
    if (lying[i] == 0xFF && lying[i + 1] == 0xC0) {
      lying[i + 5] = 0xEA, lying[i + 6] = 0x60;  // 60000
      lying[i + 7] = 0xEA, lying[i + 8] = 0x60;
      break;
    }
  SaveDamaged("jpeg", "jpg", good, lying);
}

// ---- GIF ----------------------------------------------------------------------------

int AppendGif(GifFileType* gif, const GifByteType* data, int size) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + size);
  // giflib takes any count other than size as a failed write.
  return size;
}

// The defaults describe an opaque frame over the whole screen, and -1 means no transparent index.
// MakeGif names members in its initialisers, which must follow the order of declaration.
struct GifFrame {
  int left = 0, top = 0, width = kWidth, height = kHeight;
  bool interlaced = false;
  int transparentIndex = -1;
};

Bytes EncodeGif(const GifFrame& frame) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendGif, &error);
  ColorMapObject* map = GifMakeMapObject(kPaletteSize, nullptr);
  for (int i = 0; i < kPaletteSize; ++i) {
    const Bgra p = PaletteColour(i);
    map->Colors[i] = GifColorType{p.r, p.g, p.b};
  }
  // Selects GIF89a, the version with graphics control extensions. It must precede the screen
  // descriptor, because the signature is written with it.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map);
  // A graphics control block applies to the image that follows it, so it goes out before the image
  // descriptor.
  if (frame.transparentIndex >= 0) {
    GraphicsControlBlock control{};
    control.TransparentColor = frame.transparentIndex;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
  }
  EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, nullptr);
  std::vector<int> order;
  if (frame.interlaced) {
    // giflib writes lines in the order it receives them, so the interlacing is done here. With 10
    // rows the passes are 0 8, then 4, then 2 6, then 1 3 5 7 9.
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = start[pass]; y < frame.height; y += step[pass]) order.push_back(y);
  } else {
    for (int y = 0; y < frame.height; ++y) order.push_back(y);
  }
  for (int y : order) {
    std::vector<GifPixelType> line;
    // The pattern is read at screen coordinates, so an inset frame shows the same pixels there as
    // a full one would.
    for (int x = 0; x < frame.width; ++x)
      line.push_back(static_cast<GifPixelType>(Index(frame.left + x, frame.top + y)));
    EGifPutLine(gif, line.data(), frame.width);
  }
  // Writes the trailer and frees the encoder, so the bytes are complete only after this call.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

void MakeGif() {
  const Bytes good = EncodeGif({});
  Save("gif/opaque.gif", good);
  Save("gif/transparent.gif", EncodeGif({.transparentIndex = 0}));
  Save("gif/interlaced.gif", EncodeGif({.interlaced = true}));
  Save("gif/inset-frame.gif", EncodeGif({.left = kFrameLeft, .top = kFrameTop,
                                         .width = kFrameWidth, .height = kFrameHeight}));
  // Screen size at 6 and 8; the image descriptor after the 13-byte screen descriptor
  // and the 64-entry colour table: its size at 5 and 7 from its start.
  Bytes lying = good;
  // With 64 colours this is 13 + 192 = 205. It holds because the opaque file has no extension
  // between the colour table and the image descriptor.
  const size_t descriptor = 13 + 3 * kPaletteSize;
  for (size_t at : {size_t{6}, size_t{8}, descriptor + 5, descriptor + 7})
    lying[at] = 0x60, lying[at + 1] = 0xEA;
  SaveDamaged("gif", "gif", good, lying);
}

// ---- WebP ---------------------------------------------------------------------------

Bytes EncodedBytes(uint8_t* data, size_t size) {
  // Copies the encoder's buffer into a vector and then releases it with WebPFree, so the caller
  // owns nothing but the vector.
  Bytes out(data, data + size);
  WebPFree(data);
  return out;
}

Bytes PatternBgra(bool withOpacity) {
  Bytes bgra;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Bgra p = withOpacity ? ColourWithOpacity(x, y) : Colour(x, y);
      // Blue comes first, as the BGRA encoders and the BGRA import expect.
      bgra.insert(bgra.end(), {p.b, p.g, p.r, p.a});
    }
  return bgra;
}

Bytes EncodeAnimation() {
  WebPAnimEncoderOptions options;
  WebPAnimEncoderOptionsInit(&options);
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(kWidth, kHeight, &options);
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  int timestamp = 0;
  for (int frame = 0; frame < 2; ++frame) {
    Bytes bgra = PatternBgra(frame == 0);
    // The second frame is a flat dark grey, which makes it easy to tell from the first. The step
    // of 4 leaves the opacity bytes alone.
    if (frame == 1)
      for (size_t i = 0; i < bgra.size(); i += 4) bgra[i] = bgra[i + 1] = bgra[i + 2] = 7;
    WebPPicture picture;
    WebPPictureInit(&picture);
    // Must be set before the import, so that the pixels are stored as ARGB, the form lossless
    // coding works on, and not as YUV.
    picture.use_argb = 1;
    picture.width = kWidth;
    picture.height = kHeight;
    WebPPictureImportBGRA(&picture, bgra.data(), kWidth * 4);
    WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
    WebPPictureFree(&picture);
    timestamp += 100;
  }
  // The null frame marks the end. The frames start at 0 and 100 ms, and this call at 200 gives the
  // second one its 100 ms.
  WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
  WebPData data;
  WebPDataInit(&data);
  WebPAnimEncoderAssemble(encoder, &data);
  // The assembled bytes belong to data, so they are copied before it is cleared.
  Bytes out(data.bytes, data.bytes + data.size);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(encoder);
  return out;
}

void MakeWebp() {
  uint8_t* data = nullptr;
  const Bytes opaque = PatternBgra(false), seeThrough = PatternBgra(true);
  const Bytes good = EncodedBytes(data, WebPEncodeLosslessBGRA(opaque.data(), kWidth, kHeight,
                                                               kWidth * 4, &data));
  Save("webp/lossless.webp", good);
  Save("webp/alpha-lossless.webp",
       EncodedBytes(data, WebPEncodeLosslessBGRA(seeThrough.data(), kWidth, kHeight, kWidth * 4, &data)));
  Save("webp/lossy.webp",
       EncodedBytes(data, WebPEncodeBGRA(opaque.data(), kWidth, kHeight, kWidth * 4, 95, &data)));
  Save("webp/animated.webp", EncodeAnimation());
  // The extended container around the same picture: a VP8X chunk whose canvas claims
  // 60000 x 60000 (sides minus one, 24 bits each).
  Bytes lying{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0, 0,
              0, 0, 0, 0};
  // The stored value is 59999, or 5F EA 00 with the low byte first. Width and height add six bytes
  // to the four of flags, which makes the declared chunk length of 10.
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < 3; ++i) lying.push_back(static_cast<uint8_t>(59999 >> (8 * i)));
  // Skips the 12 bytes of the good file's own RIFF header and keeps its picture chunk.
  lying.insert(lying.end(), good.begin() + 12, good.end());
  // RIFF counts everything after its first 8 bytes, so this waits until the last byte has been
  // appended.
  Put32Little(lying, 4, static_cast<uint32_t>(lying.size() - 8));
  SaveDamaged("webp", "webp", good, lying);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_test_pictures FOLDER\n");
    return 2;
  }
  outputRoot = argv[1];
  MakePng();
  MakeJpeg();
  MakeGif();
  MakeWebp();
  return 0;
}
