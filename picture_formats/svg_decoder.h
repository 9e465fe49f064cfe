// SVG files, drawn with librsvg. An SVG has no pixel size of its own: it is drawn at
// the size it is needed at, its natural size (width and height, else its viewBox) for a
// load, the box's for a preview, a build's size straight for a resize.
//
// Only the document itself is read: external references (other files, network
// addresses) are never loaded, since the document is parsed from memory with no base
// location; and before librsvg sees it, the document is checked for what it must not
// hold (svg_checks.h), its file at most kMaxSvgFileBytes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "picture_formats/decoded_picture.h"
#include "platform/graphics.h"

inline constexpr int64_t kMaxSvgFileBytes = int64_t{32} << 20;

// Refuses an SVG file of more than kMaxSvgFileBytes, before it is read.
void CheckSvgFileBytes(int64_t bytes);
// A load draws the document at its natural size with at most this many pixels a side
// (the shape kept), and at most kSvgNaturalDrawingBudget / (its cost a pixel,
// svg_checks.h) pixels: a complex drawing is loaded smaller, so that loading stays
// quick. A resize draws it at any size asked.
inline constexpr int kMaxSvgNaturalSide = 4096;
inline constexpr int64_t kSvgNaturalDrawingBudget = int64_t{1} << 31;

// Where a drawing puts the document: its natural box (NaturalWidth x NaturalHeight
// units) mapped to the pixels from (left, top) with scaleX, scaleY pixels a unit.
struct SvgPlacement {
  double left = 0, top = 0;
  double scaleX = 1, scaleY = 1;
};

class SvgDocument {
 public:
  // Parses and checks the document; a refused or damaged one raises EInvalidGraphic
  // "SVG image is not valid: <reason>".
  explicit SvgDocument(std::span<const uint8_t> bytes);
  ~SvgDocument();
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  // The natural size, in CSS pixels at 96 per inch.
  double NaturalWidth() const { return naturalWidth_; }
  double NaturalHeight() const { return naturalHeight_; }
  // The natural size in whole pixels (at least 1), scaled down to kMaxSvgNaturalSide
  // on the longer side and to the drawing budget.
  PictureSize PixelSize() const;

  // bitmap becomes a pf32bit picture of width x height (checked against
  // picture_limits.h), see-through where the drawing leaves it, with the document
  // drawn as placed: straight (not premultiplied) colours, afDefined when any pixel is
  // not fully opaque.
  void Draw(TBitmap& bitmap, int width, int height, const SvgPlacement& placement) const;
  // Drawn whole, filling width x height.
  void DrawStretched(TBitmap& bitmap, int width, int height) const;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  double naturalWidth_ = 0, naturalHeight_ = 0;
  int64_t costPerPixel_ = 1;
};

// The document at its PixelSize.
void DecodeSvg(std::span<const uint8_t> bytes, TBitmap& bitmap);
