// TBitmapGraphic: the TDibGraphic that reads and writes BMP files.
//
// Registered for the extension "BMP" at the image modules' start, so the platform
// picture container makes one for every ".bmp" it loads.
//
// Reading: the BMP decoder (imaging/bmp_decoder.h) fills the pixel memory directly
// (1, 4, 8 and 24 bits, uncompressed or RLE); whatever it refuses or fails on is read
// by the platform bitmap and imported (Assign). The resolution is taken from offsets
// 38 and 42 of the file on both paths.
//
// Writing: always an uncompressed, bottom-up BMP with a 40-byte info header, the
// palette's entries as colour table, and the pixel memory as it is.
#pragma once

#include "imaging/dib_graphic.h"

class TBitmapGraphic : public TDibGraphic {
 public:
  static const TGraphicClassInfo& StaticClass();
  TGraphicClass ClassType() const override { return &StaticClass(); }

  // Writes the BMP file at the stream's position: 14-byte file header, 40-byte info
  // header, 4 * palette count bytes of colour table (none for imfRgb24), pixel memory.
  void SaveToStream(TStream& stream) override;

  // Reads the BMP file that starts at the stream's position; number is not used.
  // Exceptions of the fallback (the platform bitmap's) reach the caller.
  void ReadFrame(TStream& stream, int number) override;

  // Which path the last ReadFrame took; for tests and diagnostics.
  enum class ReadPath { None, Decoder, Fallback };
  ReadPath LastReadPath() const { return lastReadPath_; }
  // The message of the decoder's failure when the fallback ran, else empty.
  const std::string& LastDecoderError() const { return lastDecoderError_; }

 private:
  // The stages of ReadFrame.
  void ReadWithDecoder(TStream& stream);
  void DecodeIntoPixelMemory(TStream& stream, bool& pixelsUndefined);
  void ReadWithPlatformBitmap(TStream& stream);

  ReadPath lastReadPath_ = ReadPath::None;
  std::string lastDecoderError_;
};
