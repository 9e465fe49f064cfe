#include "colour/best_palette.h"

#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "imaging/dib_graphic.h"
#include "platform/sysutils.h"

namespace {

// The library's objects, released whatever happens.
struct AttrDeleter {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
};
struct ImageDeleter {
  void operator()(liq_image* p) const { liq_image_destroy(p); }
};
struct ResultDeleter {
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};

[[noreturn]] void Fail(const std::string& what, liq_error error) {
  throw EVazodereError("The best palette could not be made: " + what + " (libimagequant error " +
                       IntToStr(static_cast<int>(error)) + ")");
}

void Check(liq_error error, const char* what) {
  if (error != LIQ_OK) Fail(what, error);
}

// The picture as red, green, blue, alpha bytes, rows from the top, fully opaque.
std::vector<liq_color> RgbaOf(const TDibGraphic& image) {
  const int width = image.Width(), height = image.Height();
  std::vector<liq_color> pixels(static_cast<size_t>(width) * height);
  liq_color* out = pixels.data();
  for (int y = 0; y < height; ++y) {
    if (image.Format() == ImageFormat::imfRgb24) {  // the row as stored: blue, green, red
      const uint8_t* p = image.ScanLine(y);
      for (int x = 0; x < width; ++x, p += 3) *out++ = liq_color{p[2], p[1], p[0], 255};
    } else {
      for (int x = 0; x < width; ++x) {
        const ColorWord c = image.GetPixel(x, y);
        *out++ = liq_color{RedOf(c), GreenOf(c), BlueOf(c), 255};
      }
    }
  }
  return pixels;
}

// The library's speed, 1 (slowest, best) to 10. Measured at 96 x 128 on this project's
// machines (bench_colour BM_BestPalette, one thread): speed 1 takes 55-95 ms, 4 about
// 35-50 ms, 6 about 20-25 ms, 8 about 10 ms. 6 is the slowest that stays within the
// 30 ms a build may spend on it; it keeps the contrast maps that weigh edges and noise.
constexpr int kSpeed = 6;

}  // namespace

void ReduceToBestPalette(TDibGraphic& image, int wanted, bool dither) {
  ImageFormat format;
  switch (wanted) {
    case 16: format = ImageFormat::imfPalette4; break;
    case 256: format = ImageFormat::imfPalette8; break;
    default: throw EVazodereError("The best palette holds 16 or 256 colours, not " + IntToStr(wanted));
  }
  const int width = image.Width(), height = image.Height();
  if (image.Empty() || width < 1 || height < 1)
    throw EVazodereError("The best palette could not be made: the picture is empty");

  const std::vector<liq_color> rgba = RgbaOf(image);
  // One thread: a logo is too small to gain from more, and the same picture must give
  // the same bytes in the window and the terminal whatever the machine.
  omp_set_num_threads(1);
  std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
  if (!attr) Fail("no memory for its settings", LIQ_OUT_OF_MEMORY);
  Check(liq_set_max_colors(attr.get(), wanted - 1), "colour count");
  Check(liq_set_speed(attr.get(), kSpeed), "speed");
  Check(liq_set_quality(attr.get(), 0, 100), "quality");  // never refuse a picture

  std::unique_ptr<liq_image, ImageDeleter> input(
      liq_image_create_rgba(attr.get(), rgba.data(), width, height, 0));
  if (!input) Fail("the picture was not taken", LIQ_INVALID_POINTER);
  liq_result* rawResult = nullptr;
  Check(liq_image_quantize(input.get(), attr.get(), &rawResult), "quantizing");
  std::unique_ptr<liq_result, ResultDeleter> result(rawResult);
  Check(liq_set_dithering_level(result.get(), dither ? 1.0f : 0.0f), "dithering level");

  std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
  Check(liq_write_remapped_image(result.get(), input.get(), indices.data(), indices.size()),
        "mapping the pixels");
  const liq_palette* colours = liq_get_palette(result.get());

  PaletteRecord palette{};
  palette.palVersion = kPaletteVersion;
  palette.palNumEntries = static_cast<uint16_t>(wanted);
  const int own = std::min<int>(static_cast<int>(colours->count), wanted - 1);
  for (int i = 0; i < own; ++i)
    palette.palPalEntry[i] = PALETTEENTRY{colours->entries[i].r, colours->entries[i].g,
                                          colours->entries[i].b, 0};
  palette.palPalEntry[wanted - 1] = PALETTEENTRY{0, 0, 255, 0};

  const int xDpi = image.XDpi(), yDpi = image.YDpi();
  image.NewImage(width, height, format, &palette, static_cast<uint16_t>(xDpi),
                 static_cast<uint16_t>(yDpi));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = indices.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) image.SetPixelIndex(x, y, row[x]);
  }
}
