// Fuzz target: arbitrary bytes through TBitmap::LoadFromStream. A refusal is an
// exception of the program; a crash, a leak or an out-of-bounds access is a finding.
// What loads must also save and draw.
#include <cstddef>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream stream;
  if (size > 0) stream.WriteBuffer(data, static_cast<int64_t>(size));
  stream.SetPosition(0);
  TBitmap bitmap;
  try {
    bitmap.LoadFromStream(stream);
  } catch (const Exception&) {
    return 0;
  }
  // Touch what was loaded: every pixel of a small picture, a save, a format change.
  if (static_cast<int64_t>(bitmap.Width()) * bitmap.Height() <= 4096) {
    volatile uint32_t sum = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) sum = sum + ColorValue(bitmap.Canvas().Pixel(x, y));
    TMemoryStream saved;
    bitmap.SaveToStream(saved);
    bitmap.SetPixelFormat(TPixelFormat::pf8bit);
  }
  return 0;
}
