/*
 * Renders a vector drawing at the requested size and swaps it in for the main picture.
 * DrawPictureAtSize checks the size before it reads the file, and PlacementOf turns the fit into
 * an offset and a scale per axis for the drawing step. Alpha and key colour are settled on a local
 * picture, so the caller's picture is touched only by the last statement.
 */
#include "resample/drawn_resize.h"

#include <algorithm>
#include <memory>

#include "picture_formats/picture_files.h"
#include "platform/sysutils.h"
#include "resample/resize_command.h"
#include "resample/transparency.h"

namespace {

// Where the fit puts the document's natural box in a width x height picture.
SvgPlacement PlacementOf(const SvgDocument& document, int width, int height, PictureFit fit) {
  const double naturalWidth = document.NaturalWidth(), naturalHeight = document.NaturalHeight();
  switch (fit) {
    case PictureFit::Crop: {
      // The larger ratio covers both sides and the overhang is split evenly: a 100 x 50 drawing in
      // 200 x 200 gets scale 4 and offset -100, 0.
      const double scale = std::max(width / naturalWidth, height / naturalHeight);
      return {(width - naturalWidth * scale) / 2, (height - naturalHeight * scale) / 2, scale,
              scale};
    }
    case PictureFit::Pad: {
      // The part a padded raster of the natural pixel size covers, so both pad alike.
      const PictureSize natural = document.PixelSize();
      const TRect area = PadRect(natural.width, natural.height, width, height);
      // The scales come from the whole-pixel rectangle, so the two axes may differ slightly.
      return {static_cast<double>(area.Left), static_cast<double>(area.Top),
              area.Width() / naturalWidth, area.Height() / naturalHeight};
    }
    case PictureFit::Stretch: break;
  }
  return {0, 0, width / naturalWidth, height / naturalHeight};
}

}  // namespace

bool DrawnAtResizeSize(const std::string& fileName) {
  return PictureFileKindOf(fileName) == PictureFileKind::Svg;
}

PictureFit DefaultFitFor(const std::string& fileName) {
  return DrawnAtResizeSize(fileName) ? PictureFit::Pad : PictureFit::Stretch;
}

void DrawPictureAtSize(const std::string& fileName, TBitmap& mainPicture,
                       std::string_view widthText, std::string_view heightText, PictureFit fit,
                       std::optional<KeyColour> keyColour) {
  const int height = StrToInt(heightText);
  const int width = StrToInt(widthText);
  if (const std::string refusal = ResizeSizeRefusal(width, height); !refusal.empty())
    throw Exception(refusal);
  const std::unique_ptr<SvgDocument> document = ReadSvgFile(fileName);
  TBitmap drawn;
  document->Draw(drawn, width, height, PlacementOf(*document, width, height, fit));
  // Padding keeps its alpha even when the drawing happens to fill the whole size opaquely.
  if (fit == PictureFit::Pad)
    drawn.SetAlphaFormat(TAlphaFormat::afDefined);
  else
    DropOpaqueAlpha(drawn);
  if (keyColour) MakeKeyColourSeeThrough(drawn, keyColour->red, keyColour->green, keyColour->blue);
  mainPicture.Exchange(drawn);
}
