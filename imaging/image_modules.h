// Start and end of the image modules.
//
// Start, in this order: the five default palettes, the picture format list, TDibGraphic
// registered with the platform picture container for the clipboard format CF_BITMAP,
// then TBitmapGraphic registered for "BMP" ("Bitmap file").
// End: TDibGraphic and every class derived from it unregistered from the platform
// picture container, the format list and the default palettes freed.
//
// Nothing of this runs from static initialisers. Calls nest: only the first start and
// the matching last end do the work, so a program and its tests may each hold a guard.
#pragma once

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
