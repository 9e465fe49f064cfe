// The colour quantizer: chooses the palette of a picture that is to be reduced to 16 or
// 256 colours.
//
// Colours are counted at 5 bits per channel (the colour key). The keys that occur more
// often than a threshold, which depends on how many distinct keys the picture has (and
// is lowered when too few keys pass it), become candidates, each as the lower corner of its cell (channels multiples of 8, so
// white becomes (248, 248, 248)). When more candidates pass than are wanted, a
// well-spread subset is picked (quantizer_selection.h): first the colour nearest to
// white, then again and again the one least crowded by those already picked.
//
// The quantizer only writes a palette record; mapping the pixels onto it is the image
// format transform's work (image_format_transform.h).
#pragma once

#include <cstdint>
#include <functional>

#include "palettes/color_word.h"
#include "palettes/palette_record.h"

class TDibGraphic;

// A colour key: 15 bits, red >> 3 in bits 0-4, green >> 3 in bits 5-9, blue >> 3 in
// bits 10-14. Ascending key order is blue slowest, then green, red fastest.
using ColorKey = uint16_t;
inline constexpr int kColorKeyCount = 32768;

constexpr ColorKey ColorKeyOf(ColorWord color) {
  return static_cast<ColorKey>((RedOf(color) >> 3) | ((GreenOf(color) >> 3) << 5) |
                               ((BlueOf(color) >> 3) << 10));
}
constexpr uint8_t KeyRedCell(ColorKey key) { return key & 31; }
constexpr uint8_t KeyGreenCell(ColorKey key) { return (key >> 5) & 31; }
constexpr uint8_t KeyBlueCell(ColorKey key) { return (key >> 10) & 31; }

// The candidate colour of a key: the lower corner of its cell (low three bits 0).
constexpr ColorWord ColorOfKey(ColorKey key) {
  return MakeColorWord(static_cast<uint8_t>(KeyRedCell(key) << 3),
                       static_cast<uint8_t>(KeyGreenCell(key) << 3),
                       static_cast<uint8_t>(KeyBlueCell(key) << 3));
}

// Receives the percentage of the selection done, 0 to 100, before each pick.
using QuantizeProgress = std::function<void(uint8_t percent)>;

// The wanted count is never more than a palette holds.
inline constexpr int MaxQuantizedColors = 256;

// How many pixels a key needs beyond which it becomes a candidate (a key passes when its
// count is greater than the threshold), by the number of distinct keys:
//   below 1250: 2; 1250-2499: 5; 2500-4999: 10; 5000-9999: 15; 10000 or more: 20.
int QuantizerThreshold(int distinctKeys);

// The threshold tried next when fewer keys pass than colours are wanted: the largest of
// 20, 15, 10, 5, 2, 1, 0 below threshold, or -1 below 0 (at 0 every occupied key passes).
int LowerQuantizerThreshold(int threshold);

// Fills palette with the colours chosen for image (read through Width, Height and
// GetPixel; any of the six formats). wanted above 256 is taken as 256.
//
// When fewer keys pass the threshold than colours are wanted, the candidates are taken
// again with LowerQuantizerThreshold, step by step, until enough pass or the threshold
// is 0. Where the table's threshold gives enough, the result is as without this step.
//
// The record is cleared, its version set to 0x300 and its count to the wanted number,
// even when fewer candidates pass (the picture has fewer occupied keys): the first
// min(wanted, candidates) entries hold the chosen colours (in key order when no
// selection was needed), the rest stay black with flags 0. progress (may be empty) hears of the selection only, not of the counting,
// and nothing when no selection is needed.
void QuantizeColors(const TDibGraphic& image, PaletteRecord& palette, uint16_t wanted,
                    const QuantizeProgress& progress);
