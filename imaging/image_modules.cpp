/*
 * Holds the nesting count and the format list in one shared state. The outermost start makes the
 * default palettes before it registers the picture classes, and registration is refused while the
 * count is zero. The last end and a failed start share one teardown.
 */
#include "imaging/image_modules.h"

#include <algorithm>
#include <cctype>

#include "palettes/default_palettes.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/dib_graphic.h"
#include "imaging/picture_file_graphic.h"
#include "platform/sysutils.h"

namespace {

struct ModuleState {
  int starts = 0;  // nesting depth of StartImageModules
  std::vector<ImageFileFormat> formats;
};

// Built on the first call, so it does not depend on the order of static initialisation.
ModuleState& State() {
  static ModuleState state;
  return state;
}

std::string UpperCase(std::string text) {
  // toupper is undefined for negative values, hence the unsigned char parameter.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

void Teardown() {
  TPicture::UnregisterGraphicClass(&TDibGraphic::StaticClass());
  State().formats.clear();
  FreeDefaultPalettes();
}

}  // namespace

void RegisterImageFileFormat(const std::string& extension, const std::string& description,
                             TGraphicClass graphicClass) {
  if (State().starts == 0) throw EVazodereError("Internal error: image modules not started");
  // The container goes first: if it throws, the list gains no entry.
  TPicture::RegisterFileFormat(extension, description, graphicClass);
  State().formats.push_back({UpperCase(extension), graphicClass});
}

const std::vector<ImageFileFormat>& ImageFileFormats() { return State().formats; }

void StartImageModules() {
  // The count rises before the work because RegisterImageFileFormat throws while it is zero.
  if (State().starts++ > 0) return;
  try {
    CreateDefaultPalettes();
    State().formats.clear();
    RegisterImageFileFormat("BMP", "Bitmap file", &TBitmapGraphic::StaticClass());
    RegisterImageFileFormat("PNG", "PNG picture", &TPngGraphic::StaticClass());
    RegisterImageFileFormat("JPG", "JPEG picture", &TJpegGraphic::StaticClass());
    RegisterImageFileFormat("JPEG", "JPEG picture", &TJpegGraphic::StaticClass());
    RegisterImageFileFormat("GIF", "GIF picture", &TGifGraphic::StaticClass());
    RegisterImageFileFormat("WEBP", "WebP picture", &TWebpGraphic::StaticClass());
    RegisterImageFileFormat("HEIC", "HEIC picture", &THeicGraphic::StaticClass());
    RegisterImageFileFormat("HEIF", "HEIC picture", &THeicGraphic::StaticClass());
    RegisterImageFileFormat("AVIF", "AVIF picture", &TAvifGraphic::StaticClass());
    RegisterImageFileFormat("SVG", "SVG drawing", &TSvgGraphic::StaticClass());
  } catch (...) {
    // A start that fails halfway is undone whole, and the zero count lets a later start run
    // everything again.
    Teardown();
    State().starts = 0;
    throw;
  }
}

void EndImageModules() {
  if (State().starts == 0) return;
  if (--State().starts > 0) return;
  Teardown();
}
