// Fuzz target fuzz_picture_rows: arbitrary bytes, as a PNG or a BMP file by their first
// bytes, read in rows (ReadPictureRows) and whole (LoadPictureFile). Where the rows
// reading takes the file, both must give the same: the same format and rows, or the
// same refusal. A difference aborts; so does a crash, leak or out-of-bounds access.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "picture_formats/picture_files.h"
#include "picture_formats/picture_rows.h"
#include "platform/sysutils.h"

namespace {

// What a reading gave: its refusal, or the format and every row's bytes.
struct Reading {
  std::string refusal;
  int bitCount = 0;
  TPixelFormat format = TPixelFormat::pfDevice;
  TAlphaFormat alpha = TAlphaFormat::afIgnored;
  std::vector<std::vector<uint8_t>> rows;
  bool operator==(const Reading&) const = default;
};

std::vector<uint8_t> UsedBytes(const TBitmap& bitmap, int y) {
  const uint8_t* row = bitmap.ScanLine(y);
  return {row, row + (static_cast<size_t>(bitmap.Width()) * bitmap.BitCount() + 7) / 8};
}

std::string RefusalOf(const Exception& e) { return std::string(typeid(e).name()) + e.Message(); }

class Collected : public PictureRowSink {
 public:
  void Begin(int, int height, const TBitmap& format) override {
    band_.Assign(&format);
    reading.bitCount = format.BitCount();
    reading.format = format.PixelFormat();
    reading.alpha = format.AlphaFormat();
    reading.rows.resize(static_cast<size_t>(height));
  }
  TBitmap& Band() override { return band_; }
  void BandRead(int first, int count) override {
    for (int k = 0; k < count; ++k) reading.rows.at(static_cast<size_t>(first + k)) = UsedBytes(band_, k);
  }
  Reading reading;

 private:
  TBitmap band_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* extension = nullptr;
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) extension = ".png";
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') extension = ".bmp";
  if (extension == nullptr) return 0;
  char name[] = "/tmp/vexilo-fuzz-rows-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) return 0;
  const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
  ::close(fd);
  const std::string file = std::string(name) + extension;
  if (!written || std::rename(name, file.c_str()) != 0) {
    std::remove(name);
    return 0;
  }

  Collected rows;
  bool taken = true;
  try {
    taken = ReadPictureRows(file, rows);
  } catch (const Exception& e) {
    rows.reading = Reading{RefusalOf(e)};
  }
  if (taken) {
    Reading whole;
    try {
      TBitmap bitmap;
      LoadPictureFile(file, bitmap);
      whole.bitCount = bitmap.BitCount();
      whole.format = bitmap.PixelFormat();
      whole.alpha = bitmap.AlphaFormat();
      for (int y = 0; y < bitmap.Height(); ++y) whole.rows.push_back(UsedBytes(bitmap, y));
    } catch (const Exception& e) {
      whole = Reading{RefusalOf(e)};
    }
    if (!(whole == rows.reading)) std::abort();
  }
  std::remove(file.c_str());
  return 0;
}
