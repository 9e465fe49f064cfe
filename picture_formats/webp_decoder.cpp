/*
 * Decodes WebP data into a 32-bit bitmap with libwebp. DecodeWebp checks the signature and reads
 * the features, then takes one of two paths. A still picture is decoded directly into the bitmap's
 * own rows; an animated one has its first frame composed on the library's canvas and copied from
 * there. Library failures on the data become refusals with a readable reason.
 */
#include "picture_formats/webp_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>

#include "picture_formats/decoded_picture.h"
#include "picture_formats/picture_start.h"
#include "platform/sysutils.h"

namespace {

constexpr const char* kFormat = "WebP";
constexpr const char* STruncated = "the file is truncated";
constexpr const char* SDamaged = "its data is damaged";
constexpr const char* SNoMemory = "there is not enough memory to decode it";
constexpr const char* SUnsupported = "it uses a feature the decoder does not support";
constexpr const char* SAnimationDamaged = "its animation data is damaged";
constexpr const char* SFirstFrameDamaged = "its first frame is damaged";

// For failures only: VP8_STATUS_OK would fall to the default and read as damaged data.
const char* ReasonOf(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: return SNoMemory;
    case VP8_STATUS_UNSUPPORTED_FEATURE: return SUnsupported;
    case VP8_STATUS_NOT_ENOUGH_DATA: return STruncated;
    default: return SDamaged;
  }
}

// The pixel memory is bottom-up: the decoder is given it from the bottom row with
// flip set, which puts the picture's top row at ScanLine(0).
void DecodeStill(std::span<const uint8_t> bytes, WebPDecoderConfig& config, TBitmap& bitmap) {
  // config.input must already be filled by WebPGetFeatures.
  const int width = config.input.width, height = config.input.height;
  NewDecodedPicture(bitmap, kFormat, width, height,
                    PictureDataBytes(PictureFileKind::Webp, bytes));
  config.output.colorspace = MODE_BGRA;
  config.output.is_external_memory = 1;
  // The last row has the lowest address in bottom-up memory, so the buffer starts there and the
  // stride stays positive.
  config.output.u.RGBA.rgba = bitmap.ScanLine(height - 1);
  config.output.u.RGBA.stride = bitmap.RowSize();
  // Both factors are widened first, so that the product is not computed in int.
  config.output.u.RGBA.size = static_cast<size_t>(bitmap.RowSize()) * static_cast<size_t>(height);
  config.options.flip = 1;
  const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
  // Runs before the status is judged, so success and failure both release what the decoder holds.
  // The pixels stay, being marked as external memory.
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) RefusePicture(kFormat, ReasonOf(status));
  // Taken from the file's features and not from the pixels: a file with an alpha channel counts as
  // transparent even when each pixel is opaque.
  SetPictureTransparency(bitmap, config.input.has_alpha != 0);
}

// Releases the decoder on refusals as well; libwebp accepts null here.
struct AnimationDecoder {
  WebPAnimDecoder* decoder = nullptr;
  ~AnimationDecoder() { WebPAnimDecoderDelete(decoder); }
};

void DecodeFirstFrame(std::span<const uint8_t> bytes, TBitmap& bitmap) {
  // Only points at the caller's bytes, which must stay in place while the demuxer and the decoder
  // are in use.
  const WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) throw EOutOfMemory(SOutOfMemory);
  options.color_mode = MODE_BGRA;
  options.use_threads = 0;
  // The demuxer validates the container without decoding; a canvas too large for us
  // is refused below before a frame is decoded.
  WebPDemuxer* demuxer = WebPDemux(&data);
  if (!demuxer) RefusePicture(kFormat, SAnimationDamaged);
  const int64_t canvasWidth = WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_WIDTH);
  const int64_t canvasHeight = WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_HEIGHT);
  WebPIterator first;
  // Frames are numbered from 1; libwebp takes 0 to mean the last one.
  const bool hasFrame = WebPDemuxGetFrame(demuxer, 1, &first) != 0;
  const int64_t frameWidth = hasFrame ? first.width : 0, frameHeight = hasFrame ? first.height : 0;
  if (hasFrame) WebPDemuxReleaseIterator(&first);
  // The sizes are copied out and the demuxer freed before any refusal below, since no owner object
  // would free it when an exception passes.
  WebPDemuxDelete(demuxer);
  if (!hasFrame) RefusePicture(kFormat, SFirstFrameDamaged);
  // The library composes every frame onto a canvas of its own, whole: it is judged here,
  // before the library takes it.
  CheckCanvasHoldsFrame(kFormat, canvasWidth, canvasHeight, frameWidth, frameHeight);
  CheckPictureData(kFormat, canvasWidth, canvasHeight,
                   PictureDataBytes(PictureFileKind::Webp, bytes));

  AnimationDecoder animation;
  animation.decoder = WebPAnimDecoderNew(&data, &options);
  if (!animation.decoder) RefusePicture(kFormat, SAnimationDamaged);
  // Will point into memory of the decoder, so the rows have to be copied while animation is alive.
  uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(animation.decoder, &canvas, &timestamp))
    RefusePicture(kFormat, SFirstFrameDamaged);
  // Made only after the frame has decoded, so the refusals above leave bitmap untouched.
  NewDecodedPicture(bitmap, kFormat, canvasWidth, canvasHeight,
                    PictureDataBytes(PictureFileKind::Webp, bytes));
  // The canvas is top-down with no padding between rows, hence the plain width * 4 step.
  const size_t rowBytes = static_cast<size_t>(canvasWidth) * 4;
  bool transparent = false;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* from = canvas + static_cast<size_t>(y) * rowBytes;
    std::memcpy(bitmap.ScanLine(y), from, rowBytes);
    // Looks at each fourth byte, 3 and 7 in a row two pixels wide, until one is not 255. After
    // that the scan is skipped, but the remaining rows are still copied.
    for (size_t alpha = 3; alpha < rowBytes && !transparent; alpha += 4)
      transparent = from[alpha] != 255;
  }
  SetPictureTransparency(bitmap, transparent);
}

}  // namespace

void DecodeWebp(std::span<const uint8_t> bytes, TBitmap& bitmap) {
  CheckPictureSignature(PictureFileKind::Webp, bytes);
  WebPDecoderConfig config;
  // Has to come before WebPGetFeatures, which writes into config.input; initialising later would
  // wipe the features that DecodeStill reads.
  if (!WebPInitDecoderConfig(&config)) throw EOutOfMemory(SOutOfMemory);
  const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &config.input);
  if (status != VP8_STATUS_OK) RefusePicture(kFormat, ReasonOf(status));
  // WebPDecode does not take animated files, so these need the demuxer and animation decoder.
  if (config.input.has_animation)
    DecodeFirstFrame(bytes, bitmap);
  else
    DecodeStill(bytes, config, bitmap);
}
