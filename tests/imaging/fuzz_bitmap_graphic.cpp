// Fuzz target: arbitrary bytes read as a BMP file through TBitmapGraphic (both the
// decoder and the platform fallback). A clean exception is a fine outcome; a crash, an
// out-of-bounds access or a leak is not. A picture that was read is also written back
// and sampled pixel by pixel.
#include <cstddef>
#include <cstdint>

#include "imaging/bitmap_graphic.h"
#include "imaging/image_modules.h"
#include "platform/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ImageModules modules;
  TMemoryStream stream;
  stream.Write(data, static_cast<int64_t>(size));
  stream.SetPosition(0);
  TBitmapGraphic image;
  try {
    image.LoadFromStream(stream);
  } catch (const Exception&) {
    return 0;
  }
  if (image.Empty()) return 0;
  // A few pixels along the diagonal and the corners, in every format.
  uint32_t sum = 0;
  const int w = image.Width(), h = image.Height();
  for (int i = 0; i < 64; ++i) {
    const int x = static_cast<int>(static_cast<int64_t>(w - 1) * i / 63);
    const int y = static_cast<int>(static_cast<int64_t>(h - 1) * i / 63);
    sum += ColorWordValue(image.GetPixel(x, y));
    image.SetPixel(x, y, static_cast<ColorWord>(sum & 0xFFFFFF));
  }
  if (static_cast<int64_t>(image.RowSize()) * h <= (16 << 20)) {
    TMemoryStream written;
    image.SaveToStream(written);
  }
  return 0;
}
