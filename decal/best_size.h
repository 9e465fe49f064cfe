// The logo size that fits a picture best: "Best size" in the window, `--size auto` in
// vexilo-make.
#pragma once

#include "decal/game_edition.h"

struct DecalSize {
  int width = 0;
  int height = 0;
  bool operator==(const DecalSize&) const = default;
};

// Among the sizes the edition takes (sides 16, 32, ..., 256, pixels within its budget),
// the one whose shape is nearest the picture's: the smallest |log(w/h) - log(W/H)|, the
// larger area on a tie, the wider on a tie of both. A picture with a side below 1 counts
// as square.
DecalSize BestDecalSize(int pictureWidth, int pictureHeight, GameEdition edition);
