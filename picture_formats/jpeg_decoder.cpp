// libjpeg reports errors through its error manager, which here jumps back with
// longjmp. Each setjmp lives in a small function that holds nothing with a destructor;
// the C++ work (size checks, pixel memory) happens between those calls.
#include "picture_formats/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <vector>
// jpeglib.h wants size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "picture_formats/decoded_picture.h"
#include "picture_formats/picture_start.h"
#include "picture_formats/exif_orientation.h"
#include "platform/sysutils.h"

namespace {

constexpr const char* kFormat = "JPEG";
constexpr const char* SNotConverted = "its colours do not convert to 32 bits";
// Rows handed to the library per call: enough for its largest block row when scaled.
constexpr int kRowsPerRead = 16;

struct JpegErrors {
  jpeg_error_mgr manager;  // first: the library sees a pointer to it
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpWithMessage(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  errors->manager.format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// A warning is shown nowhere, but the end of the data before the end of the picture
// is a truncated file: the library would fill the rest with grey.
void JudgeWarning(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) JumpWithMessage(info);
}

void SayNothing(j_common_ptr) {}

bool CreateDecompressor(jpeg_decompress_struct* info, JpegErrors* errors) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_decompress(info);
  return true;
}

// multipleScans: a progressive (or otherwise multi-scan) file, whose every coefficient
// the library holds until the last scan, whatever the scale it decodes at.
bool ReadHeader(jpeg_decompress_struct* info, JpegErrors* errors, const uint8_t* data,
                size_t size, bool* multipleScans) {
  if (setjmp(errors->jump)) return false;
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  jpeg_save_markers(info, JPEG_APP0 + 1, 0xFFFF);  // Exif, for the orientation
  jpeg_read_header(info, TRUE);
  *multipleScans = jpeg_has_multiple_scans(info) != 0;
  return true;
}

// Scaled output size for the denominator and output colours.
bool PrepareOutput(jpeg_decompress_struct* info, JpegErrors* errors, unsigned denominator) {
  if (setjmp(errors->jump)) return false;
  const bool inked = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
  info->out_color_space = inked ? JCS_CMYK : JCS_EXT_BGRA;
  info->scale_num = 1;
  info->scale_denom = denominator;
  jpeg_calc_output_dimensions(info);
  return true;
}

// rows: one pointer per output row, top first.
bool ReadRows(jpeg_decompress_struct* info, JpegErrors* errors, JSAMPROW* rows) {
  if (setjmp(errors->jump)) return false;
  jpeg_start_decompress(info);
  while (info->output_scanline < info->output_height) {
    const JDIMENSION left = info->output_height - info->output_scanline;
    jpeg_read_scanlines(info, rows + info->output_scanline,
                        left < kRowsPerRead ? left : kRowsPerRead);
  }
  return true;
}

// C, M, Y, K in place to B, G, R, 255. Files with an Adobe marker store the
// samples inverted (255 = no ink), as nearly every CMYK JPEG does.
void InkToColour(uint8_t* row, int width, bool inverted) {
  for (int x = 0; x < width; ++x, row += 4) {
    int c = row[0], m = row[1], y = row[2], k = row[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    row[0] = static_cast<uint8_t>((y * k + 127) / 255);
    row[1] = static_cast<uint8_t>((m * k + 127) / 255);
    row[2] = static_cast<uint8_t>((c * k + 127) / 255);
    row[3] = 255;
  }
}

int OrientationOf(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
    const int orientation = ExifOrientation({marker->data, marker->data_length});
    if (orientation != 1) return orientation;
  }
  return 1;
}

struct Decompressor {
  jpeg_decompress_struct info{};
  bool created = false;
  ~Decompressor() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

}  // namespace

int JpegScaleDenominator(int width, int height, int hintWidth, int hintHeight) {
  if (hintWidth <= 0 || hintHeight <= 0) return 1;
  for (int denominator : {8, 4, 2}) {
    const int64_t scaledWidth = (int64_t{width} + denominator - 1) / denominator;
    const int64_t scaledHeight = (int64_t{height} + denominator - 1) / denominator;
    if (scaledWidth >= 2 * int64_t{hintWidth} && scaledHeight >= 2 * int64_t{hintHeight})
      return denominator;
  }
  return 1;
}

void DecodeJpeg(std::span<const uint8_t> bytes, TBitmap& bitmap, int hintWidth, int hintHeight,
                PictureSize* uprightSize) {
  CheckPictureSignature(PictureFileKind::Jpeg, bytes);
  JpegErrors errors{};
  Decompressor decompressor;
  jpeg_decompress_struct* info = &decompressor.info;
  info->err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpWithMessage;
  errors.manager.emit_message = JudgeWarning;
  errors.manager.output_message = SayNothing;
  if (!CreateDecompressor(info, &errors)) throw EOutOfMemory(SOutOfMemory);
  decompressor.created = true;

  bool multipleScans = false;
  if (!ReadHeader(info, &errors, bytes.data(), bytes.size(), &multipleScans))
    RefusePicture(kFormat, errors.message);
  // The size is judged before anything is decoded or allocated: the whole picture's
  // when the library will hold all of its coefficients, else the decoded one's below.
  const int64_t width = info->image_width, height = info->image_height;
  if (multipleScans)
    CheckPictureData(kFormat, width, height, bytes.size());
  else
    CheckPictureSize(kFormat, width, height);
  // The hint is for the picture as shown, turned upright.
  const int orientation = OrientationOf(*info);
  const bool quarter = OrientationTurnsQuarter(orientation);
  if (uprightSize != nullptr)
    *uprightSize = {static_cast<int>(quarter ? height : width),
                    static_cast<int>(quarter ? width : height)};
  const int denominator =
      JpegScaleDenominator(static_cast<int>(quarter ? height : width),
                           static_cast<int>(quarter ? width : height), hintWidth, hintHeight);
  if (!PrepareOutput(info, &errors, static_cast<unsigned>(denominator)))
    RefusePicture(kFormat, errors.message);
  NewDecodedPicture(bitmap, kFormat, info->output_width, info->output_height, bytes.size());
  if (info->output_components != 4) RefusePicture(kFormat, SNotConverted);

  std::vector<JSAMPROW> rows(info->output_height);
  for (JDIMENSION y = 0; y < info->output_height; ++y)
    rows[y] = bitmap.ScanLine(static_cast<int>(y));
  if (!ReadRows(info, &errors, rows.data())) RefusePicture(kFormat, errors.message);
  if (info->out_color_space == JCS_CMYK)
    for (JSAMPROW row : rows)
      InkToColour(row, static_cast<int>(info->output_width), info->saw_Adobe_marker != 0);
  SetPictureTransparency(bitmap, false);
  ApplyOrientation(bitmap, orientation);
}
