// How vexilo-make loads and resizes a picture, shared by `resize` and `build`: the same
// steps as the window's Load and Resize, with the same settings as options.
//   --size WxH|auto   the new size; auto: the best size for the picture's shape
//   --filter NAME     the resize filter
//   --fit stretch|crop|pad
//   --key-colour RRGGBB  a colour that becomes see-through
#pragma once

#include <optional>
#include <string>

#include "cli/cli_args.h"
#include "decal/game_edition.h"
#include "resample/filters.h"
#include "resample/load_command.h"
#include "resample/picture_fit.h"

class TBitmap;

struct PictureSteps {
  bool resize = false;
  bool autoSize = false;
  SizeText size;  // when resize and not autoSize
  const FilterEntry* filter = nullptr;
  PictureFit fit = PictureFit::Stretch;
  bool fitChosen = false;  // --fit given; else the picture's DefaultFitFor
  std::optional<KeyColour> keyColour;
};

// The steps the options ask for; UsageError for a malformed value, RefusedError for a
// size of nothing.
PictureSteps PictureStepsOf(const ParsedArgs& parsed);

// Loads fileName into both pictures and resizes the main one when asked; --size auto
// takes the edition's best size for the loaded picture.
void LoadAndResize(const PictureSteps& steps, const std::string& fileName, TBitmap& mainPicture,
                   TBitmap& workingPicture, GameEdition edition);
