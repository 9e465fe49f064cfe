/*
 * Finds the orientation in the TIFF structure of an Exif block and moves a decoded picture's
 * pixels to match it. ExifOrientation answers 1 for what it cannot read, and ApplyOrientation does
 * nothing for 1, so damaged metadata leaves the picture as stored. Offsets come from the file and
 * are tested with TiffReader::Fits before they are followed.
 */
#include "picture_formats/exif_orientation.h"

#include <cstring>

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr size_t kExifLead = 6;  // "Exif\0\0"

struct TiffReader {
  std::span<const uint8_t> tiff;
  bool bigEndian;
  // Subtracts instead of adding, so a huge offset cannot wrap around: in 20 bytes, 4 bytes at 16
  // fit and 4 bytes at 17 do not. U16 and U32 do no checking themselves; callers must know that
  // the bytes are there.
  bool Fits(size_t at, size_t bytes) const { return at <= tiff.size() && bytes <= tiff.size() - at; }
  uint16_t U16(size_t at) const {
    return bigEndian ? static_cast<uint16_t>(tiff[at] << 8 | tiff[at + 1])
                     : static_cast<uint16_t>(tiff[at] | tiff[at + 1] << 8);
  }
  uint32_t U32(size_t at) const {
    return bigEndian ? uint32_t{U16(at)} << 16 | U16(at + 2) : U16(at) | uint32_t{U16(at + 2)} << 16;
  }
};

// Where stored pixel (sx, sy) of a width x height picture goes for each orientation,
// from the Exif definitions ("row 0 is the visual top/bottom/left/right, column 0 the
// visual left/right/top/bottom").
void TargetOf(int orientation, int sx, int sy, int width, int height, int& x, int& y) {
  switch (orientation) {
    case 2: x = width - 1 - sx, y = sy; break;
    case 3: x = width - 1 - sx, y = height - 1 - sy; break;
    case 4: x = sx, y = height - 1 - sy; break;
    case 5: x = sy, y = sx; break;
    // In a picture 4 wide and 3 high, stored pixel (0, 0) goes to (2, 0), the top right corner of
    // the 3 x 4 result.
    case 6: x = height - 1 - sy, y = sx; break;
    case 7: x = height - 1 - sy, y = width - 1 - sx; break;
    case 8: x = sy, y = width - 1 - sx; break;
    default: x = sx, y = sy; break;
  }
}

}  // namespace

int ExifOrientation(std::span<const uint8_t> app1) {
  // The 8 bytes after the lead are the TIFF header: byte order, the number 42 and the offset of
  // the first directory. Requiring them here is what lets the comparison and U32(4) below read
  // without a check.
  if (app1.size() < kExifLead + 8 || std::memcmp(app1.data(), "Exif\0\0", kExifLead) != 0) return 1;
  const TiffReader tiff{app1.subspan(kExifLead), app1[kExifLead] == 'M'};
  // The byte order was chosen from one letter; this confirms the whole mark and the 42 in that
  // order.
  if (std::memcmp(tiff.tiff.data(), tiff.bigEndian ? "MM\0*" : "II*\0", 4) != 0) return 1;
  const size_t directory = tiff.U32(4);
  if (!tiff.Fits(directory, 2)) return 1;
  const size_t entries = tiff.U16(directory);
  for (size_t i = 0; i < entries; ++i) {
    // A directory is a 2-byte count followed by 12-byte entries. With the directory at 8, entry 1
    // starts at 8 + 2 + 12 = 22.
    const size_t entry = directory + 2 + 12 * i;
    if (!tiff.Fits(entry, 12)) return 1;
    if (tiff.U16(entry) != kOrientationTag) continue;
    if (tiff.U16(entry + 2) != kShortType) return 1;
    // An entry holds tag, type, count and value at 0, 2, 4 and 8. A short value fills the first
    // two bytes of its 4-byte field in either byte order.
    const int orientation = tiff.U16(entry + 8);
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
  }
  return 1;
}

void ApplyOrientation(TBitmap& bitmap, int orientation) {
  if (orientation < 2 || orientation > 8 || bitmap.Empty()) return;
  const int width = bitmap.Width(), height = bitmap.Height();
  const bool quarter = OrientationTurnsQuarter(orientation);
  TBitmap turned;
  turned.SetPixelFormat(bitmap.PixelFormat());
  // The sides swap together with TargetOf's coordinates. Its mapping is one to one, so the loop
  // overwrites every undefined pixel of the new bitmap exactly once.
  turned.SetSizeForOverwrite(quarter ? height : width, quarter ? width : height);
  const int bytes = bitmap.BitCount() / 8;  // the decoders' 32-bit pictures
  for (int sy = 0; sy < height; ++sy) {
    const uint8_t* from = bitmap.ScanLine(sy);
    for (int sx = 0; sx < width; ++sx) {
      int x = 0, y = 0;
      TargetOf(orientation, sx, sy, width, height, x, y);
      std::memcpy(turned.ScanLine(y) + x * bytes, from + sx * bytes, static_cast<size_t>(bytes));
    }
  }
  // Has to be set before the exchange, after which turned holds the old picture.
  turned.SetAlphaFormat(bitmap.AlphaFormat());
  bitmap.Exchange(turned);
}
