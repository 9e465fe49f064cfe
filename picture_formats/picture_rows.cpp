#include "picture_formats/picture_rows.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "picture_formats/bmp_alpha.h"
#include "picture_formats/picture_files.h"
#include "picture_formats/picture_limits.h"
#include "picture_formats/picture_start.h"
#include "picture_formats/png_decoder.h"
#include "platform/bmp_io.h"
#include "platform/streams.h"
#include "platform/sysutils.h"

namespace {

// The rows of a BMP in file order, each band handed over once its rows
// are all read: from the top band down, or for a bottom-up file from the bottom band up.
void ReadBmpBands(bmp::RowReader& reader, PictureRowSink& sink) {
  const int width = reader.Width(), height = reader.Height();
  TBitmap format;
  {
    const std::unique_ptr<GdiBitmap> band = reader.NewBand(std::min(height, kPictureBandRows));
    format.AssignHandle(band.get());
  }
  sink.Begin(width, height, format);
  const int bands = (height + kPictureBandRows - 1) / kPictureBandRows;
  for (int i = 0; i < bands; ++i) {
    const int first = (reader.TopDown() ? i : bands - 1 - i) * kPictureBandRows;
    const int count = std::min(kPictureBandRows, height - first);
    TBitmap& band = sink.Band();
    for (int k = 0; k < count; ++k) reader.ReadRow(band.ScanLine(reader.TopDown() ? k : count - 1 - k));
    sink.BandRead(first, count);
  }
  reader.Finish();
}

bool ReadBmpRows(const std::string& fileName, PictureRowSink& sink) {
  TFileStream stream(fileName, TFileStream::Mode::OpenRead);
  // A declared alpha mask is taken from the whole picture (bmp_alpha.h).
  uint8_t head[14 + 124];
  const int64_t headBytes = stream.Read(head, sizeof head);
  if (BmpAlphaMask({head, static_cast<size_t>(std::max<int64_t>(headBytes, 0))}) != 0) return false;
  stream.SetPosition(0);
  const std::unique_ptr<bmp::RowReader> reader = bmp::RowReader::Open(stream);
  ReadBmpBands(*reader, sink);
  return true;
}

bool ReadPngRows(const std::string& fileName, PictureRowSink& sink) {
  TFileStream stream(fileName, TFileStream::Mode::OpenRead);
  // Judged from its start as a whole reading judges it, with the same refusals.
  CheckPictureFile(stream, PictureFileKind::Png);
  return DecodePngRows(stream, sink);
}

}  // namespace

bool ReadPictureRows(const std::string& fileName, PictureRowSink& sink) {
  switch (PictureFileKindOf(fileName)) {
    case PictureFileKind::Bmp: return ReadBmpRows(fileName, sink);
    case PictureFileKind::Png: return ReadPngRows(fileName, sink);
    default: return false;
  }
}
