/*
 * Decodes the first frame of a GIF held in memory into a 32-bit bitmap the size of the GIF's
 * screen. DecodeGif lets giflib pull bytes through ReadBytes, skips to the first image descriptor,
 * checks the sizes, then builds a table of ready pixels and copies the frame row by row.
 * GifInput's position is shared between the reader and the error path, which uses it to tell a
 * truncated file from a damaged one. Failures leave by exception, and OpenGif then closes the
 * giflib handle.
 */
#include "picture_formats/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "picture_formats/decoded_picture.h"
#include "picture_formats/picture_start.h"
#include "platform/sysutils.h"

namespace {

constexpr const char* kFormat = "GIF";
constexpr const char* SNoFrame = "it holds no picture";
constexpr const char* SNoColours = "it has no colour table";
constexpr const char* STruncated = "the file is truncated";
// See-through pixels: white, alpha 0 (B, G, R, A as a 32-bit pixel stores them).
constexpr uint32_t kSeeThrough = 0x00FFFFFF;

struct GifInput {
  const uint8_t* data;
  size_t size;
  size_t position;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int count) {
  auto* input = static_cast<GifInput*>(gif->UserData);
  // The position never passes the size, so the subtraction cannot wrap. At the end of the data the
  // count returned is short, which giflib takes as a failed read.
  const size_t taken = std::min(static_cast<size_t>(count), input->size - input->position);
  std::memcpy(out, input->data + input->position, taken);
  input->position += taken;
  return static_cast<int>(taken);
}

// giflib names the part it failed to read; when the bytes ran out, that is the reason.
[[noreturn]] void RefuseWithError(int error, const GifInput& input) {
  const bool exhausted = input.position == input.size;
  RefusePicture(kFormat, exhausted || error == D_GIF_ERR_READ_FAILED ? STruncated
                                                                      : GifErrorString(error));
}

// It must be declared after the GifInput it refers to, so that it is destroyed first. Check reads
// gif->Error and so needs an open handle.
struct OpenGif {
  const GifInput& input;
  GifFileType* gif = nullptr;
  ~OpenGif() {
    if (gif) DGifCloseFile(gif, nullptr);
  }
  void Check(int result) const {
    if (result == GIF_ERROR) RefuseWithError(gif->Error, input);
  }
};

// Reads records up to the first image descriptor; returns the transparent index of its
// graphic control extension, or -1.
int ReadUpToFirstFrame(const OpenGif& file) {
  int transparentIndex = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    file.Check(DGifGetRecordType(file.gif, &record));
    if (record == IMAGE_DESC_RECORD_TYPE) return transparentIndex;
    if (record == TERMINATE_RECORD_TYPE) RefusePicture(kFormat, SNoFrame);
    if (record != EXTENSION_RECORD_TYPE) continue;
    int code = 0;
    GifByteType* block = nullptr;
    file.Check(DGifGetExtension(file.gif, &code, &block));
    // The first byte of a block is its length, and a graphic control block has four data bytes. If
    // several precede the frame, the last valid one counts; one without transparency sets the
    // index back to -1.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
      GraphicsControlBlock control{};
      if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        transparentIndex = control.TransparentColor;
    }
    while (block) file.Check(DGifGetExtensionNext(file.gif, &block));
  }
}

// The frame's colours as 32-bit pixels; indices beyond the table are black.
std::vector<uint32_t> FramePalette(const GifFileType& gif, int transparentIndex) {
  // The frame's own table goes before the screen's. The image descriptor must have been read
  // already, since that fills gif.Image.
  const ColorMapObject* map = gif.Image.ColorMap ? gif.Image.ColorMap : gif.SColorMap;
  if (!map || !map->Colors) RefusePicture(kFormat, SNoColours);
  // A pixel index is one byte, so 256 entries make every lookup in range even when the file's
  // table is shorter.
  std::vector<uint32_t> palette(256, 0xFF000000);
  for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
    const GifColorType& c = map->Colors[i];
    // Red 255, green 128, blue 0 becomes 0xFFFF8000, stored in memory as 00 80 FF FF.
    palette[i] = 0xFF000000 | (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
  }
  if (transparentIndex >= 0 && transparentIndex < 256) palette[transparentIndex] = kSeeThrough;
  return palette;
}

// The order in which an interlaced frame's rows arrive: four passes.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> order;
  order.reserve(static_cast<size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  // For a height of 10 the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9.
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
  return order;
}

}  // namespace

void DecodeGif(std::span<const uint8_t> bytes, TBitmap& bitmap) {
  CheckPictureSignature(PictureFileKind::Gif, bytes);
  GifInput input{bytes.data(), bytes.size(), 0};
  OpenGif file{input};
  int error = 0;
  file.gif = DGifOpen(&input, ReadBytes, &error);
  // There is no handle to ask here, so the reason comes from the separate error variable.
  if (!file.gif) RefuseWithError(error, input);

  const int transparentIndex = ReadUpToFirstFrame(file);
  file.Check(DGifGetImageDesc(file.gif));
  const GifImageDesc frame = file.gif->Image;
  // The frame is checked apart from the screen because it may be the larger of the two, and the
  // line buffer and row order are sized by it.
  CheckPictureSize(kFormat, frame.Width, frame.Height);
  int64_t screenWidth = file.gif->SWidth, screenHeight = file.gif->SHeight;
  // Without a usable screen size, the screen is taken to reach just to the frame's far edges: left
  // 10 and width 100 give 110.
  if (screenWidth < 1 || screenHeight < 1) {
    screenWidth = int64_t{frame.Left} + frame.Width;
    screenHeight = int64_t{frame.Top} + frame.Height;
  }
  CheckPictureSize(kFormat, screenWidth, screenHeight);
  CheckCanvasHoldsFrame(kFormat, screenWidth, screenHeight, frame.Width, frame.Height);
  const std::vector<uint32_t> palette = FramePalette(*file.gif, transparentIndex);
  NewDecodedPicture(bitmap, kFormat, screenWidth, screenHeight,
                    PictureDataBytes(PictureFileKind::Gif, bytes));

  const bool covers = frame.Left == 0 && frame.Top == 0 && frame.Width >= screenWidth &&
                      frame.Height >= screenHeight;
  // The new bitmap's pixels are undefined, so those the frame will not reach must be set here.
  if (!covers)
    for (int y = 0; y < bitmap.Height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(bitmap.ScanLine(y));
      std::fill(row, row + bitmap.Width(), kSeeThrough);
    }
  // A frame 50 wide at left 80 on a screen of 100 shows 20 columns; at left 120 it shows none.
  const int visibleWidth =
      static_cast<int>(std::clamp<int64_t>(screenWidth - frame.Left, 0, frame.Width));
  std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
  for (int frameRow : RowOrder(frame.Height, frame.Interlace)) {
    // Rows outside the screen are still read, because the compressed rows can only be taken in
    // sequence.
    file.Check(DGifGetLine(file.gif, line.data(), frame.Width));
    const int64_t y = int64_t{frame.Top} + frameRow;
    if (y >= screenHeight || visibleWidth == 0) continue;
    auto* row = reinterpret_cast<uint32_t*>(bitmap.ScanLine(static_cast<int>(y))) + frame.Left;
    for (int x = 0; x < visibleWidth; ++x) row[x] = palette[line[static_cast<size_t>(x)]];
  }
  const bool transparent = transparentIndex >= 0 || !covers;
  SetPictureTransparency(bitmap, transparent);
}
