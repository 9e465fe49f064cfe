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
//   - more than kMaxSvgElements elements.
#pragma once

#include <string_view>

inline constexpr int kMaxSvgElements = 20000;
inline constexpr int kMaxSvgEmbeddedSide = 4096;

// Raises EInvalidGraphic "SVG image is not valid: <reason>" for the first thing found.
void CheckSvgText(std::string_view text);
