// Fuzz target for one picture decoder, chosen at build time (VEXILO_FUZZ_KIND): the
// targets fuzz_png, fuzz_jpeg, fuzz_gif, fuzz_webp, fuzz_heic, fuzz_avif and fuzz_svg. Arbitrary bytes are decoded
// whole and with a small resize hint (JPEG's scaled decoding); a refusal is an
// exception of the program, a crash, leak or out-of-bounds access a finding. What
// decodes must be a complete 32-bit picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "picture_formats/picture_files.h"
#include "platform/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int hint : {0, 1}) {
    TBitmap bitmap;
    try {
      DecodePicture(PictureFileKind::VEXILO_FUZZ_KIND, {data, size}, bitmap, hint, hint);
    } catch (const Exception&) {
      continue;
    }
    if (bitmap.PixelFormat() != TPixelFormat::pf32bit || bitmap.Empty()) std::abort();
    volatile uint32_t sum = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) sum = sum + bitmap.ScanLine(y)[4 * x + 3];
  }
  return 0;
}
