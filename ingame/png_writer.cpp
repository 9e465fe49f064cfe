/*
 * Encodes a picture into a string through libpng and passes the bytes to ReplaceFile only when
 * they are complete, so a failed encoding throws before the file is replaced.
 */
#include "ingame/png_writer.h"

#include <png.h>

#include <csetjmp>

#include "platform/file_replacement.h"
#include "platform/sysutils.h"

namespace {

// libpng may call this many times for one picture; the io pointer is the string given to
// png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// Needed although it does nothing: for a null flush function libpng falls back to its own, which
// expects a FILE.
void NoFlush(png_structp) {}

void Ignore(png_structp, png_const_charp) {}

}  // namespace

std::string EncodePng(const LookPicture& picture) {
  if (picture.width < 1 || picture.height < 1)
    throw EInvalidGraphic("Cannot encode an empty picture as PNG.");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Ignore);
  if (!png) throw EOutOfMemory(SOutOfMemory);
  png_infop info = png_create_info_struct(png);
  std::string out;
  // libpng reports its failures by a jump back here (it is C: no exception may cross it).
  if (!info || setjmp(png_jmpbuf(png))) {
    // Also reached when info could not be created; libpng accepts a null info here.
    png_destroy_write_struct(&png, &info);
    throw EOutOfMemory(SOutOfMemory);
  }
  {
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
      png_write_row(png, &picture.rgb[static_cast<size_t>(y) * picture.width * 3]);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  return out;
}

void WritePng(const std::string& fileName, const LookPicture& picture) {
  ReplaceFile(fileName, EncodePng(picture));
}
