// What an SVG document must not hold, checked on its text before librsvg parses it:
// each of these would cost far more time and memory than a logo needs, or have a part
// of the logo missing without a word.
//   - an entity read from another file, or one holding markup or other entities (the
//     way entity expansion bombs grow);
//   - a reference outside the document: an href that is not a fragment (#id) or an
//     embedded picture, a url() that is not a fragment, a style @import;
//   - an embedded picture (a data: href) that is not a PNG or JPEG of at most
//     kMaxSvgEmbeddedSide pixels a side, as its header says: librsvg's picture loaders
//     take memory for whatever size a picture declares, and an embedded SVG document
//     would escape these very checks;
//   - a filter primitive whose drawing time grows with its radius or kernel without
//     bound (feMorphology, feConvolveMatrix), or noise of more than
//     kMaxSvgNoiseOctaves octaves (feTurbulence);
//   - more than kMaxSvgElements elements.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int kMaxSvgElements = 20000;
inline constexpr int kMaxSvgEmbeddedSide = 4096;
inline constexpr int kMaxSvgNoiseOctaves = 10;

// What drawing the document costs a pixel, roughly: each element may cover it once, a
// filter applied (a blur, a shadow) some thousand times over.
struct SvgDrawingCost {
  int64_t elements = 0;
  int64_t filterUses = 0;
  int64_t PerPixel() const { return elements + 1000 * filterUses; }
};

// Raises EInvalidGraphic "SVG image is not valid: <reason>" for the first thing found;
// else gives the drawing's cost.
SvgDrawingCost CheckSvgText(std::string_view text);
