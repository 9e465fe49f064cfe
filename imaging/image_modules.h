// Start and end of the image modules.
//
// Start, in this order: the five default palettes, the picture format list, then
// TBitmapGraphic registered for "BMP" ("Bitmap file"), and the picture file classes
// (picture_file_graphic.h) for "PNG", "JPG", "JPEG", "GIF" and "WEBP".
// End: TDibGraphic and every class derived from it unregistered from the platform
// picture container, the format list and the default palettes freed.
//
// Nothing of this runs from static initialisers. Calls nest: only the first start and
// the matching last end do the work, so a program and its tests may each hold a guard.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics.h"

// One entry of the image modules' format list.
struct ImageFileFormat {
  std::string extension;  // upper case, without dot
  TGraphicClass graphicClass;
};

// Registers graphicClass with the platform picture container for the extension (which
// stores it in lower case), then records (upper-case extension, class) in the format
// list. Only between start and end (EVazodereError otherwise).
void RegisterImageFileFormat(const std::string& extension, const std::string& description,
                             TGraphicClass graphicClass);

// The format list, in order of registration; empty outside start and end.
const std::vector<ImageFileFormat>& ImageFileFormats();

void StartImageModules();
void EndImageModules();

// Holds the image modules started for its lifetime.
class ImageModules {
 public:
  ImageModules() { StartImageModules(); }
  ~ImageModules() { EndImageModules(); }
  ImageModules(const ImageModules&) = delete;
  ImageModules& operator=(const ImageModules&) = delete;
};
