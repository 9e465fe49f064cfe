// Fuzz target: arbitrary bytes as a picture file of every extension Vexilo reads, through
// LoadPictureFile (whole, and with a resize hint) and LoadPicturePreview, the file paths
// of the window and vexilo-make: the first bytes judged before the rest, the BMP reader
// and each decoder. A refusal is an exception of the program; a crash, a leak or an
// out-of-bounds access is a finding. What loads must be a picture of the size it says.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "picture_formats/picture_files.h"
#include "platform/sysutils.h"

namespace {

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

void Touch(const TBitmap& bitmap) {
  if (bitmap.Empty()) std::abort();
  volatile uint8_t sum = 0;
  for (int y = 0; y < bitmap.Height(); ++y) sum = sum + bitmap.ScanLine(y)[0];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string stem = "/tmp/fuzz_picture_load." + std::to_string(::getpid());
  for (const char* extension : {"bmp", "png", "jpg", "gif", "webp", "heic", "avif", "svg"}) {
    const std::string path = stem + "." + extension;
    WriteFile(path, data, size);
    for (int hint : {0, 3}) {
      TBitmap bitmap;
      try {
        LoadPictureFile(path, bitmap, hint, hint);
        Touch(bitmap);
      } catch (const Exception&) {
      }
    }
    TBitmap preview;
    try {
      const PicturePreview read = LoadPicturePreview(path, 8, 8, preview);
      Touch(preview);
      if (read.size.width < preview.Width() || read.size.height < preview.Height()) std::abort();
    } catch (const Exception&) {
    }
    std::remove(path.c_str());
  }
  return 0;
}
