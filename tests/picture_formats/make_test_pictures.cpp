// Writes the small test pictures of tests/data/pictures with the image libraries' own
// encoders (libheif's with x265 and aom for HEIC and AVIF), and the SVG drawings as
// text, from the patterns in test_patterns.h. Run by hand when the set changes:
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
#include <libheif/heif.h>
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


// ---- HEIC and AVIF ----------------------------------------------------------------------

heif_error AppendHeif(heif_context*, const void* data, size_t size, void* userdata) {
  auto* bytes = static_cast<Bytes*>(userdata);
  bytes->insert(bytes->end(), static_cast<const uint8_t*>(data),
                static_cast<const uint8_t*>(data) + size);
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

void Check(const heif_error& error) {
  if (error.code == heif_error_Ok) return;
  std::fprintf(stderr, "libheif: %s\n", error.message);
  std::exit(1);
}

// The picture of width x height whose pixel (x, y) is pixel(x, y), encoded losslessly
// (4:4:4, RGB kept as RGB) with the orientation recorded (irot/imir boxes).
template <class Pixel>
Bytes EncodeHeif(heif_compression_format format, int width, int height, bool alpha, Pixel pixel,
                 heif_orientation orientation = heif_orientation_normal, int thumbnailSide = 0) {
  heif_image* image = nullptr;
  Check(heif_image_create(width, height, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          &image));
  Check(heif_image_add_plane(image, heif_channel_interleaved, width, height, 8));
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  const int channels = alpha ? 4 : 3;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Bgra p = pixel(x, y);
      uint8_t* to = plane + y * stride + x * channels;
      to[0] = p.r;
      to[1] = p.g;
      to[2] = p.b;
      if (alpha) to[3] = p.a;
    }
  heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
  nclx->matrix_coefficients = heif_matrix_coefficients_RGB_GBR;
  nclx->full_range_flag = 1;
  Check(heif_image_set_nclx_color_profile(image, nclx));
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  Check(heif_context_get_encoder_for_format(context, format, &encoder));
  Check(heif_encoder_set_lossless(encoder, 1));
  Check(heif_encoder_set_parameter_string(encoder, "chroma", "444"));
  heif_encoding_options* options = heif_encoding_options_alloc();
  options->output_nclx_profile = nclx;
  options->image_orientation = orientation;
  options->save_alpha_channel = alpha;
  heif_image_handle* handle = nullptr;
  Check(heif_context_encode_image(context, image, encoder, options, &handle));
  if (thumbnailSide > 0)  // scaled to fit thumbnailSide a side
    Check(heif_context_encode_thumbnail(context, image, handle, encoder, options, thumbnailSide,
                                        nullptr));
  heif_image_handle_release(handle);
  Bytes bytes;
  heif_writer writer{1, AppendHeif};
  Check(heif_context_write(context, &writer, &bytes));
  heif_encoding_options_free(options);
  heif_encoder_release(encoder);
  heif_context_free(context);
  heif_nclx_color_profile_free(nclx);
  heif_image_release(image);
  return bytes;
}

// The first box of the type at or after `from`: its offset, or npos.
size_t FindBox(const Bytes& bytes, const char* type, size_t from = 0) {
  for (size_t at = from; at + 8 <= bytes.size(); ++at)
    if (std::memcmp(bytes.data() + at + 4, type, 4) == 0) return at;
  return std::string::npos;
}
uint32_t Get32Big(const Bytes& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// Every 'ispe' box (the declared size) claiming 60000 x 60000 pixels.
Bytes WithLyingSize(Bytes bytes) {
  for (size_t at = FindBox(bytes, "ispe"); at != std::string::npos; at = FindBox(bytes, "ispe", at + 8)) {
    Put32Big(bytes, at + 12, 60000);
    Put32Big(bytes, at + 16, 60000);
  }
  return bytes;
}

void Append16(Bytes& bytes, uint32_t v) { bytes.insert(bytes.end(), {uint8_t(v >> 8), uint8_t(v)}); }
void Append32(Bytes& bytes, uint32_t v) {
  bytes.insert(bytes.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}
// A box around its content; a full box when version is given.
Bytes Box(const char* type, const Bytes& content, int version = -1, uint32_t flags = 0) {
  Bytes box;
  Append32(box, 0);
  box.insert(box.end(), type, type + 4);
  if (version >= 0) Append32(box, uint32_t(version) << 24 | flags);
  box.insert(box.end(), content.begin(), content.end());
  Put32Big(box, 0, static_cast<uint32_t>(box.size()));
  return box;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}
Bytes Ispe(uint32_t width, uint32_t height) {
  Bytes size;
  Append32(size, width);
  Append32(size, height);
  return Box("ispe", size, 0);
}

// A file whose primary picture is derived (a 'grid' or an 'iovl' overlay, its data
// given) from the one picture of `tile`, a file the encoder made: the tile's codec
// configuration box and data are copied; the derived picture's 'ispe' is given.
Bytes DerivedPicture(const Bytes& tile, const char* brand, const char* configType,
                     const char* tileType, const char* derivedType, const Bytes& derivedData,
                     uint32_t width, uint32_t height, int tileWidth, int tileHeight) {
  const size_t config = FindBox(tile, configType);
  const Bytes configBox(tile.begin() + config, tile.begin() + config + Get32Big(tile, config));
  const size_t mdat = FindBox(tile, "mdat");
  const Bytes tileData(tile.begin() + mdat + 8, tile.begin() + mdat + Get32Big(tile, mdat));
  Bytes ftyp(brand, brand + 4);
  ftyp.insert(ftyp.end(), {0, 0, 0, 0, 'm', 'i', 'f', '1'});
  ftyp.insert(ftyp.end(), brand, brand + 4);
  Bytes hdlr{0, 0, 0, 0, 'p', 'i', 'c', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Bytes pitm;
  Append16(pitm, 1);
  Bytes infeDerived, infeTile;
  Append16(infeDerived, 1);
  Append16(infeDerived, 0);
  infeDerived.insert(infeDerived.end(), derivedType, derivedType + 4);
  infeDerived.push_back(0);
  Append16(infeTile, 2);
  Append16(infeTile, 0);
  infeTile.insert(infeTile.end(), tileType, tileType + 4);
  infeTile.push_back(0);
  Bytes iinf;
  Append16(iinf, 2);
  iinf = Cat({iinf, Box("infe", infeDerived, 2), Box("infe", infeTile, 2, 1)});
  Bytes dimg;
  Append16(dimg, 1);
  Append16(dimg, 1);
  Append16(dimg, 2);
  const Bytes iref = Box("iref", Box("dimg", dimg), 0);
  Bytes ipma;
  Append32(ipma, 2);
  ipma.insert(ipma.end(), {0, 1, 1, 0x80 | 3, 0, 2, 2, 0x80 | 1, 2});
  const Bytes iprp = Box("iprp", Cat({Box("ipco", Cat({configBox, Ispe(tileWidth, tileHeight),
                                                        Ispe(width, height)})),
                                      Box("ipma", ipma, 0)}));
  const Bytes idat = Box("idat", derivedData);
  // iloc version 1: 4-byte offsets and lengths, no base offset; the derived picture's
  // data in idat, the tile in mdat (its offset patched once the layout is known).
  auto iloc = [&](uint32_t tileOffset) {
    Bytes content{0x44, 0x00};
    Append16(content, 2);
    Append16(content, 1);
    Append16(content, 1);  // construction method 1: idat
    Append16(content, 0);
    Append16(content, 1);
    Append32(content, 0);
    Append32(content, static_cast<uint32_t>(derivedData.size()));
    Append16(content, 2);
    Append16(content, 0);
    Append16(content, 0);
    Append16(content, 1);
    Append32(content, tileOffset);
    Append32(content, static_cast<uint32_t>(tileData.size()));
    return Box("iloc", content, 1);
  };
  auto file = [&](uint32_t tileOffset) {
    return Cat({Box("ftyp", ftyp),
                Box("meta", Cat({Box("hdlr", hdlr, 0), Box("pitm", pitm, 0), iloc(tileOffset),
                                 Box("iinf", iinf, 0), iref, iprp, idat}),
                    0),
                Box("mdat", tileData)});
  };
  const Bytes draft = file(0);
  return file(static_cast<uint32_t>(draft.size() - tileData.size()));
}

// A HEIC whose primary picture is a grid of 256 x 256 tiles of 64 x 64 pixels (16384 x
// 16384, as large as Vexilo takes) that holds a single tile: a file of a few kilobytes
// that a trusting reader would answer with a gigabyte of pixels.
Bytes HugeGridHeic() {
  Bytes grid{0, 1, 255, 255};  // version 0, 32-bit sizes, 256 rows and columns
  Append32(grid, 16384);
  Append32(grid, 16384);
  return DerivedPicture(EncodeHeif(heif_compression_HEVC, 64, 64, false, Colour), "heic", "hvcC",
                        "hvc1", "grid", grid, 16384, 16384, 64, 64);
}

// An AVIF that says 24 x 16 whose primary picture is an overlay on a canvas of 30000 x
// 30000 pixels.
Bytes LyingCanvasAvif() {
  Bytes overlay{0, 1, 0, 0, 0, 0, 0, 0, 0, 0};  // version 0, 32-bit fields, fill values
  Append32(overlay, 30000);
  Append32(overlay, 30000);
  Append32(overlay, 0);  // the tile's place
  Append32(overlay, 0);
  return DerivedPicture(EncodeHeif(heif_compression_AV1, kWidth, kHeight, false, Colour), "avif",
                        "av1C", "av01", "iovl", overlay, kWidth, kHeight, kWidth, kHeight);
}

// The AVIF whose AV1 sequence header says its frames are 32 pixels wide, its container
// 24: the five bits of max_frame_width_minus_1 (after profile, still picture, reduced
// header, level and the two bit counts) all set.
Bytes WithLyingStream(Bytes avif) {
  const size_t mdat = FindBox(avif, "mdat") + 8;
  size_t at = mdat;
  while (at < avif.size() && ((avif[at] >> 3) & 15) != 1) at += 2 + avif[at + 1];  // short OBUs
  const size_t payload = at + 2;
  if (at >= avif.size() || (avif[payload] & 0x08) == 0 || (avif[payload + 1] >> 2 & 15) != 4) {
    std::fprintf(stderr, "unexpected AV1 sequence header\n");
    std::exit(1);
  }
  for (int bit = 18; bit < 23; ++bit) avif[payload + bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
  return avif;
}

// The pattern as a camera stores it for the orientation: turned back, so that the
// orientation brings it upright.
Bgra TurnedBack(int x, int y) { return Colour(kWidth - 1 - y, x); }  // stored 16 x 24, turned 90 cw
Bgra MirroredBack(int x, int y) { return Colour(kWidth - 1 - x, y); }

void MakeHeif() {
  const struct {
    const char* folder;
    const char* extension;
    heif_compression_format format;
  } kinds[] = {{"heic", "heic", heif_compression_HEVC}, {"avif", "avif", heif_compression_AV1}};
  for (const auto& kind : kinds) {
    const std::string prefix = std::string(kind.folder) + "/";
    const std::string dot = std::string(".") + kind.extension;
    const Bytes good = EncodeHeif(kind.format, kWidth, kHeight, false, Colour);
    Save(prefix + "rgb" + dot, good);
    Save(prefix + "alpha" + dot, EncodeHeif(kind.format, kWidth, kHeight, true, ColourWithOpacity));
    Save(prefix + "rotated" + dot, EncodeHeif(kind.format, kHeight, kWidth, false, TurnedBack,
                                              heif_orientation_rotate_90_cw));
    Save(prefix + "mirrored" + dot, EncodeHeif(kind.format, kWidth, kHeight, false, MirroredBack,
                                               heif_orientation_flip_horizontally));
    Bytes badHeader = good;
    badHeader[5] ^= 0x5A;  // in the 'ftyp' box's type
    Save(prefix + "truncated" + dot, Bytes(good.begin(), good.begin() + good.size() / 2));
    Save(prefix + "bad-header" + dot, badHeader);
    Save(prefix + "lying-size" + dot, WithLyingSize(good));
  }
  Save("heic/huge-grid.heic", HugeGridHeic());
  Save("avif/lying-canvas.avif", LyingCanvasAvif());
  Save("avif/lying-stream.avif",
       WithLyingStream(EncodeHeif(heif_compression_AV1, kWidth, kHeight, false, Colour)));
  // A photo with the 12 x 8 thumbnail a phone stores beside it.
  Save("heic/thumbnail.heic", EncodeHeif(heif_compression_HEVC, kWidth, kHeight, false, Colour,
                                         heif_orientation_normal, 12));
}

// ---- SVG ----------------------------------------------------------------------------

std::string Hex(const Bgra& p) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", p.r, p.g, p.b);
  return text;
}

void SaveText(const std::string& name, const std::string& text) {
  Save(name, Bytes(text.begin(), text.end()));
}

// The pattern as one square a pixel, edges on pixel edges: drawn at its natural size,
// each pixel is exactly its square's colour.
std::string PatternSvg(bool withOpacity) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
                    "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Bgra p = withOpacity ? ColourWithOpacity(x, y) : Colour(x, y);
      svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
             "\" width=\"1\" height=\"1\" fill=\"" + Hex(p) + "\"";
      if (withOpacity) svg += " fill-opacity=\"" + std::to_string(p.a / 255.0) + "\"";
      svg += "/>\n";
    }
  return svg + "</svg>\n";
}

void MakeSvg() {
  const std::string good = PatternSvg(false);
  SaveText("svg/rgb.svg", good);
  SaveText("svg/alpha.svg", PatternSvg(true));
  // The logo of the sharpness test: a white disc on a blue square, see-through around,
  // its size given by the viewBox alone; at 96 x 128 the square's edges fall on pixel
  // edges.
  SaveText("svg/logo.svg",
           "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 32\">\n"
           "<rect x=\"3\" y=\"3\" width=\"18\" height=\"26\" fill=\"#1478e6\"/>\n"
           "<circle cx=\"12\" cy=\"16\" r=\"7\" fill=\"#ffffff\"/>\n</svg>\n");
  SaveText("svg/truncated.svg", good.substr(0, good.size() / 2));
  SaveText("svg/bad-header.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\"" +
                                     good.substr(good.find(" height")).replace(0, 1, "<"));
  SaveText("svg/lying-size.svg",
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"-60000\" height=\"0\"/>\n");
  // Entities that double ten times over nine levels: a billion "lol"s from a kilobyte.
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY lol \"lol\">\n";
  for (int level = 1; level <= 9; ++level) {
    laughs += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i)
      laughs += "&lol" + (level > 1 ? std::to_string(level - 1) : std::string()) + ";";
    laughs += "\">\n";
  }
  SaveText("svg/billion-laughs.svg",
           laughs + "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"128\">"
                    "<text y=\"20\">&lol9;</text></svg>\n");
  // References to a file outside the drawing and to a network address.
  SaveText("svg/passwd-image.svg",
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"128\">"
           "<image href=\"/etc/passwd\" width=\"96\" height=\"128\"/></svg>\n");
  SaveText("svg/passwd-xlink.svg",
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
           " width=\"96\" height=\"128\"><image xlink:href=\"file:///etc/passwd\" width=\"96\""
           " height=\"128\"/></svg>\n");
  SaveText("svg/passwd-entity.svg",
           "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY secret SYSTEM \"/etc/passwd\">]>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"128\">"
           "<text y=\"20\">&secret;</text></svg>\n");
  SaveText("svg/network-use.svg",
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"128\">"
           "<use href=\"http://127.0.0.1:9/logo.svg#a\"/>"
           "<rect width=\"9\" height=\"9\" style=\"fill: url(http://127.0.0.1:9/p.svg#g)\"/></svg>\n");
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
  MakeHeif();
  MakeSvg();
  return 0;
}
