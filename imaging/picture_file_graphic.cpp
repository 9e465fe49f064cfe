/*
 * Decodes a picture file into a temporary bitmap with four bytes a pixel, then packs the three
 * colour bytes into this object's own 24-bit image. The classes differ only in their kind and
 * class info.
 */
#include "imaging/picture_file_graphic.h"

#include "picture_formats/picture_start.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Each instantiation has its own static info, so the returned address stays the same for a class.
template <class Graphic>
const TGraphicClassInfo& ClassInfo(const char* name) {
  static const TGraphicClassInfo info{
      name, &TDibGraphic::StaticClass(),
      []() -> std::unique_ptr<TGraphic> { return std::make_unique<Graphic>(); }};
  return info;
}

}  // namespace

const TGraphicClassInfo& TPngGraphic::StaticClass() { return ClassInfo<TPngGraphic>("TPngGraphic"); }
const TGraphicClassInfo& TJpegGraphic::StaticClass() {
  return ClassInfo<TJpegGraphic>("TJpegGraphic");
}
const TGraphicClassInfo& TGifGraphic::StaticClass() { return ClassInfo<TGifGraphic>("TGifGraphic"); }
const TGraphicClassInfo& TWebpGraphic::StaticClass() {
  return ClassInfo<TWebpGraphic>("TWebpGraphic");
}

const TGraphicClassInfo& THeicGraphic::StaticClass() {
  return ClassInfo<THeicGraphic>("THeicGraphic");
}
const TGraphicClassInfo& TAvifGraphic::StaticClass() {
  return ClassInfo<TAvifGraphic>("TAvifGraphic");
}
const TGraphicClassInfo& TSvgGraphic::StaticClass() { return ClassInfo<TSvgGraphic>("TSvgGraphic"); }

void TPictureFileGraphic::ReadFrame(TStream& stream, int /*number*/) {
  TBitmap picture;
  DecodePicture(kind_, PictureFileBytes(stream, kind_).Bytes(), picture);
  const int width = picture.Width(), height = picture.Height();
  // Runs after decoding, so a decoder exception leaves the previous image in place. The new memory
  // is not cleared, so the loop must write whole rows.
  NewImageForOverwrite(width, height, ImageFormat::imfRgb24, nullptr, 0, 0);
  const size_t colourBytes = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = picture.ScanLine(y);
    uint8_t* to = ScanLine(y);
    for (int x = 0; x < width; ++x, from += 4, to += 3) std::memcpy(to, from, 3);
    // Clears the row padding: width 5 has 15 colour bytes in a 16-byte row, leaving one.
    std::memset(ScanLine(y) + colourBytes, 0, static_cast<size_t>(RowSize()) - colourBytes);
  }
}
