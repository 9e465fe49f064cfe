#include "app/resources/jpeg_picture.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

#include "platform/graphics.h"
#include "platform/sysutils.h"

namespace {

// The library reports fatal errors through a callback that must not return; we jump
// back out of the decoder, then raise once the library's state is cleaned up.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnFatalError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

void OnMessage(j_common_ptr, int) {}  // warnings are not shown to anyone

}  // namespace

namespace {

// The decoder proper. The picture lives in the caller's frame: locals of the function
// that calls setjmp and change after it would hold indeterminate values after the jump.
void DecodeInto(const uint8_t* data, size_t size, RgbPicture& picture) {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnFatalError;
  errors.base.emit_message = OnMessage;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    throw Exception(std::string("JPEG picture: ") + errors.message);
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  const size_t stride = static_cast<size_t>(picture.width) * 3;
  picture.rgb.resize(stride * static_cast<size_t>(picture.height));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = picture.rgb.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

}  // namespace

RgbPicture DecodeJpeg(const uint8_t* data, size_t size) {
  RgbPicture picture;
  DecodeInto(data, size, picture);
  return picture;
}

void CopyToBitmap(const RgbPicture& picture, TBitmap& bitmap) {
  bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  bitmap.SetWidth(picture.width);
  bitmap.SetHeight(picture.height);
  const size_t stride = static_cast<size_t>(picture.width) * 3;
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* in = picture.rgb.data() + stride * static_cast<size_t>(y);
    uint8_t* out = bitmap.ScanLine(y);
    for (int x = 0; x < picture.width; ++x, in += 3, out += 3) {
      out[0] = in[2];  // rows of the bitmap hold blue, green, red
      out[1] = in[1];
      out[2] = in[0];
    }
  }
}
