#include "cli/picture_options.h"

#include <algorithm>

#include "cli/commands.h"
#include "decal/best_size.h"
#include "platform/dospath.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "resample/drawn_resize.h"
#include "resample/resize_command.h"
#include "resample/row_resize.h"

PictureSteps PictureStepsOf(const ParsedArgs& parsed) {
  PictureSteps steps;
  steps.filter = &FilterNamed(parsed.Value("filter", std::string(FilterTable[kDefaultFilterRow].Name)));
  steps.resize = parsed.Has("size");
  const std::string size = parsed.Value("size", "");
  steps.autoSize = SameText(size, "auto");
  if (steps.resize && !steps.autoSize) {
    steps.size = ParseSizeText(size);
    RefuseEmptySize(steps.size);
  }
  if (parsed.Has("fit")) {
    const auto fit = PictureFitNamed(parsed.Value("fit", ""));
    if (!fit) throw UsageError("--fit takes stretch, crop or pad");
    steps.fit = *fit;
    steps.fitChosen = true;
  }
  if (parsed.Has("key-colour")) {
    const RgbText key = ParseColourText("key-colour", parsed.Value("key-colour", ""));
    steps.keyColour = KeyColour{key.red, key.green, key.blue};
  }
  return steps;
}

void LoadAndResize(const PictureSteps& steps, const std::string& fileName, TBitmap& mainPicture,
                   TBitmap& workingPicture, GameEdition edition) {
  if (!steps.resize) {
    LoadPicture(fileName, mainPicture, workingPicture, steps.keyColour);
    return;
  }
  // A picture drawn at any size (an SVG) is drawn straight at the size; read first only
  // when its own size chooses the size.
  const bool drawn = DrawnAtResizeSize(fileName);
  const PictureFit fit = steps.fitChosen ? steps.fit : DefaultFitFor(fileName);
  const auto sizeOf = [&](int width, int height) {
    if (!steps.autoSize) return PictureSize{StrToInt(steps.size.width), StrToInt(steps.size.height)};
    const DecalSize best = BestDecalSize(width, height, edition);
    return PictureSize{best.width, best.height};
  };
  // A stretch of a PNG or BMP from its rows as they are read, without the whole picture.
  if (!drawn && fit == PictureFit::Stretch &&
      LoadResizedPicture(fileName, mainPicture, workingPicture, steps.keyColour, sizeOf,
                         *steps.filter))
    return;
  SizeText size = steps.size;
  if (steps.autoSize || !drawn) {
    // A known size lets a JPEG be decoded no larger than the resize needs.
    const int hintWidth = steps.autoSize ? 0 : StrToInt(steps.size.width);
    const int hintHeight = steps.autoSize ? 0 : StrToInt(steps.size.height);
    LoadPictureToResize(fileName, mainPicture, workingPicture, steps.keyColour, hintWidth,
                        hintHeight);
  }
  if (steps.autoSize) {
    const DecalSize best = BestDecalSize(workingPicture.Width(), workingPicture.Height(), edition);
    size = {IntToStr(best.width), IntToStr(best.height)};
  }
  if (!drawn) {
    ResizePicture(workingPicture, mainPicture, size.width, size.height, *steps.filter, fit);
    return;
  }
  DrawPictureAtSize(fileName, mainPicture, size.width, size.height, fit, steps.keyColour);
  if (workingPicture.Empty()) workingPicture.Assign(&mainPicture);
}
