// The TDibGraphic classes of the picture files besides BMP: TPngGraphic, TJpegGraphic,
// TGifGraphic, TWebpGraphic, THeicGraphic, TAvifGraphic and TSvgGraphic, registered at the image modules' start so that the
// platform picture container reads those files too.
//
// Reading: the picture_formats decoder of the class's format, then the colours into an
// imfRgb24 image. The opacity is dropped here: the picture container shows colours;
// what needs the opacity loads the file with LoadPictureFile.
#pragma once

#include "imaging/dib_graphic.h"
#include "picture_formats/picture_files.h"

class TPictureFileGraphic : public TDibGraphic {
 public:
  // Decodes the file from the stream's position to its end; number is not used (the
  // first frame of an animation is read). The decoder's EInvalidGraphic passes on.
  void ReadFrame(TStream& stream, int number) override;

 protected:
  explicit TPictureFileGraphic(PictureFileKind kind) : kind_(kind) {}

 private:
  PictureFileKind kind_;
};

class TPngGraphic : public TPictureFileGraphic {
 public:
  TPngGraphic() : TPictureFileGraphic(PictureFileKind::Png) {}
  static const TGraphicClassInfo& StaticClass();
  TGraphicClass ClassType() const override { return &StaticClass(); }
};

class TJpegGraphic : public TPictureFileGraphic {
 public:
  TJpegGraphic() : TPictureFileGraphic(PictureFileKind::Jpeg) {}
  static const TGraphicClassInfo& StaticClass();
  TGraphicClass ClassType() const override { return &StaticClass(); }
};

class TGifGraphic : public TPictureFileGraphic {
 public:
  TGifGraphic() : TPictureFileGraphic(PictureFileKind::Gif) {}
  static const TGraphicClassInfo& StaticClass();
  TGraphicClass ClassType() const override { return &StaticClass(); }
};

class TWebpGraphic : public TPictureFileGraphic {
 public:
  TWebpGraphic() : TPictureFileGraphic(PictureFileKind::Webp) {}
  static const TGraphicClassInfo& StaticClass();
  TGraphicClass ClassType() const override { return &StaticClass(); }
};

class THeicGraphic : public TPictureFileGraphic {
 public:
  THeicGraphic() : TPictureFileGraphic(PictureFileKind::Heic) {}
  static const TGraphicClassInfo& StaticClass();
  TGraphicClass ClassType() const override { return &StaticClass(); }
};

class TAvifGraphic : public TPictureFileGraphic {
 public:
  TAvifGraphic() : TPictureFileGraphic(PictureFileKind::Avif) {}
  static const TGraphicClassInfo& StaticClass();
  TGraphicClass ClassType() const override { return &StaticClass(); }
};

class TSvgGraphic : public TPictureFileGraphic {
 public:
  TSvgGraphic() : TPictureFileGraphic(PictureFileKind::Svg) {}
  static const TGraphicClassInfo& StaticClass();
  TGraphicClass ClassType() const override { return &StaticClass(); }
};
