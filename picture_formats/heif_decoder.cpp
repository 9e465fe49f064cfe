/*
 * Decodes HEIF pictures with libheif into 32-bit bitmaps, or tells what a preview would decode.
 * Each entry point makes an OpenFile and passes it to Open, which refuses unfit files before pixel
 * memory is taken and leaves the primary picture's handle in it. CoveringThumbnail may then offer
 * a smaller picture, and DecodeHandle decodes the chosen one and copies its rows. libheif reads
 * the caller's bytes in place, so they must outlive the OpenFile. Small owner structs release
 * libheif's objects, also when a refusal leaves by exception.
 */
#include "picture_formats/heif_decoder.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "picture_formats/heif_declared_sizes.h"
#include "picture_formats/decoded_picture.h"
#include "picture_formats/picture_limits.h"
#include "platform/sysutils.h"

namespace {

// The reasons end the sentence "<format> image is not valid: ...", so they start in lower case and
// have no full stop.
constexpr const char* SNoSignature = "it does not start with the HEIF signature";
constexpr const char* SDamaged = "its data is damaged";
constexpr const char* SPictureDamaged = "its picture data is damaged";
constexpr const char* SUnsupported = "it uses a feature the decoder does not support";
constexpr const char* SNoMemory = "there is not enough memory to decode it";
constexpr const char* SNoPicture = "it holds no picture";
constexpr const char* SAmbiguous = "it gives one of its items twice";
constexpr const char* SDerivedFromNoPicture = "it derives its picture from an item that is no picture";
constexpr const char* SLyingStream =
    "its picture data declares %d x %d pixels, larger than the %d x %d the file says";

// The reason the player reads for a libheif error, with libheif's own words after it.
std::string ReasonOf(const heif_error& error) {
  // Error codes without a case below keep this general reason.
  const char* reason = SDamaged;
  switch (error.code) {
    case heif_error_Unsupported_feature:
    case heif_error_Unsupported_filetype: reason = SUnsupported; break;
    case heif_error_Memory_allocation_error: reason = SNoMemory; break;
    case heif_error_Decoder_plugin_error: reason = SPictureDamaged; break;
    default: break;
  }
  if (error.message == nullptr || *error.message == '\0') return reason;
  return std::string(reason) + " (" + error.message + ")";
}

// Owners of libheif's objects, freed on every way out.
struct Context {
  // The allocation may yield null; Open checks that before the first use.
  heif_context* context = heif_context_alloc();
  ~Context() { heif_context_free(context); }
};
// Can be moved, so that CoveringThumbnail can return one, but not copied: two owners would release
// the same handle twice. A moved-from Handle holds null.
struct Handle {
  heif_image_handle* handle = nullptr;
  Handle() = default;
  Handle(Handle&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { heif_image_handle_release(handle); }
};
struct Image {
  heif_image* image = nullptr;
  ~Image() { heif_image_release(image); }
};
struct DecodingOptions {
  heif_decoding_options* options = heif_decoding_options_alloc();
  ~DecodingOptions() { heif_decoding_options_free(options); }
};

// A HEIF file starts with its 'ftyp' box: a 32-bit size, then the type.
bool HasSignature(std::span<const uint8_t> bytes) {
  // Twelve bytes cover the box's size, its type and the main brand. The brand is not looked at, so
  // HEIC and AVIF files pass alike.
  return bytes.size() >= 12 && std::memcmp(bytes.data() + 4, "ftyp", 4) == 0;
}

// Undoes premultiplied colours: c * 255 / a, rounded; a see-through pixel keeps 0.
void Unpremultiply(uint8_t* pixel) {
  const unsigned alpha = pixel[3];
  // Full alpha leaves the colours as they are. Otherwise a stored 64 at alpha 128 becomes (64 *
  // 255 + 64) / 128 = 128. A colour above its alpha, such as 200 at 100, would give 510 and is
  // held at 255; alpha 0 is taken apart to avoid dividing by it.
  if (alpha == 255) return;
  for (int k = 0; k < 3; ++k)
    pixel[k] = alpha == 0 ? 0
                          : static_cast<uint8_t>(
                                std::min(255u, (pixel[k] * 255u + alpha / 2) / alpha));
}

// The file's container read and its primary picture's handle, the size checked.
struct OpenFile {
  // Members are destroyed in reverse order, so the handle is released before the context it came
  // from is freed.
  Context context;
  Handle primary;
};

// The order goes from cheap to costly: signature, declared sizes, libheif's own parsing, then the
// size checks on the handle. The caller owns file, so whatever was opened before a refusal is
// freed as the caller unwinds.
void Open(std::string_view format, std::span<const uint8_t> bytes, OpenFile& file) {
  if (!HasSignature(bytes)) RefusePicture(format, SNoSignature);
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    RefusePicture(format, SDamaged);
  // What libheif would trip over is refused before it reads the file.
  const DeclaredSizes declared = LargestDeclaredSize(bytes);
  if (declared.ambiguous) RefusePicture(format, SAmbiguous);
  if (declared.derivedFromNoPicture) RefusePicture(format, SDerivedFromNoPicture);
  if (file.context.context == nullptr) throw EOutOfMemory(SOutOfMemory);
  // Set before the file is read, so that the limit already holds while libheif parses it.
  heif_context_set_maximum_image_size_limit(file.context.context,
                                            static_cast<int>(picture::kMaxPictureSide));
  // The context keeps pointing into bytes after this call, and later decoding reads from there.
  heif_error error = heif_context_read_from_memory_without_copy(file.context.context, bytes.data(),
                                                                bytes.size(), nullptr);
  if (error.code != heif_error_Ok) RefusePicture(format, ReasonOf(error));
  error = heif_context_get_primary_image_handle(file.context.context, &file.primary.handle);
  if (error.code != heif_error_Ok) RefusePicture(format, ReasonOf(error));
  if (file.primary.handle == nullptr) RefusePicture(format, SNoPicture);
  // The size the container declares, before libheif takes memory for the pixels; the
  // transforms may turn it a quarter, which the limits do not mind.
  CheckPictureSize(format, heif_image_handle_get_ispe_width(file.primary.handle),
                   heif_image_handle_get_ispe_height(file.primary.handle));
  // Checked apart from the size above because the transforms can change it, for instance by
  // cropping or turning.
  CheckPictureSize(format, heif_image_handle_get_width(file.primary.handle),
                   heif_image_handle_get_height(file.primary.handle));
  // No picture of the file (canvas, tiles, alpha, thumbnails) is larger than the
  // primary one, turned either way; a size saying otherwise would have libheif or the
  // decoder take memory for it.
  const int width = heif_image_handle_get_ispe_width(file.primary.handle);
  const int height = heif_image_handle_get_ispe_height(file.primary.handle);
  const PictureSize stream = declared.largest;
  // Long side is compared with long side and short with short, so a 3000 x 4000 stream fits a 4000
  // x 3000 file. 4000 x 3500 is refused for its short side. When no size was found, 0 x 0 passes.
  if (std::max(stream.width, stream.height) > std::max(width, height) ||
      std::min(stream.width, stream.height) > std::min(width, height))
    RefusePicture(format, Format(SLyingStream, {static_cast<long long>(stream.width),
                                                static_cast<long long>(stream.height),
                                                static_cast<long long>(width),
                                                static_cast<long long>(height)}));
}

// The size after the file's transforms, as the picture is shown, unlike the 'ispe' size that Open
// compares with.
PictureSize SizeOf(const heif_image_handle* handle) {
  return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

// The smallest thumbnail at least the box's size, upright; nothing if none is.
Handle CoveringThumbnail(const heif_image_handle* primary, int boxWidth, int boxHeight) {
  Handle chosen;
  const int count = heif_image_handle_get_number_of_thumbnails(primary);
  // Without a real box there is nothing to cover, so the empty handle sends the caller to the
  // primary picture.
  if (count <= 0 || boxWidth <= 0 || boxHeight <= 0) return chosen;
  std::vector<heif_item_id> ids(static_cast<size_t>(count));
  heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
  for (const heif_item_id id : ids) {
    Handle thumbnail;
    // A thumbnail that cannot be opened is passed over rather than failing the file, since the
    // primary picture can still serve.
    if (heif_image_handle_get_thumbnail(primary, id, &thumbnail.handle).code != heif_error_Ok)
      continue;
    const PictureSize size = SizeOf(thumbnail.handle);
    if (size.width < boxWidth || size.height < boxHeight ||
        !picture::PictureSizeAllowed(size.width, size.height))
      continue;
    // For a 200 x 200 box, 160 x 120 was dropped above, and 320 x 240 beats 640 x 480 by area. On
    // equal areas the earlier one stays. The products are 64-bit because two large sides can
    // overflow an int.
    if (chosen.handle == nullptr || int64_t{size.width} * size.height <
                                        int64_t{SizeOf(chosen.handle).width} * SizeOf(chosen.handle).height)
      std::swap(chosen.handle, thumbnail.handle);
  }
  return chosen;
}

// The picture of handle, decoded with its transforms into bitmap.
void DecodeHandle(std::string_view format, const heif_image_handle* handle, TBitmap& bitmap) {
  const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
  const bool premultiplied = alpha && heif_image_handle_is_premultiplied_alpha(handle);
  DecodingOptions options;
  if (options.options == nullptr) throw EOutOfMemory(SOutOfMemory);
  // Pictures with more than 8 bits a channel are brought down to 8, as the copy below takes one
  // byte for each channel.
  options.options->convert_hdr_to_8bit = 1;
  Image decoded;
  const heif_error error =
      heif_decode_image(handle, &decoded.image, heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                        options.options);
  if (error.code != heif_error_Ok) RefusePicture(format, ReasonOf(error));
  // Taken from the decoded image and not from the handle, so the loops below match the plane that
  // is really there.
  const int width = heif_image_get_width(decoded.image, heif_channel_interleaved);
  const int height = heif_image_get_height(decoded.image, heif_channel_interleaved);
  // The bytes from one row to the next, which can exceed width * channels when rows are padded;
  // rows must therefore be found by stride.
  int stride = 0;
  const uint8_t* plane =
      heif_image_get_plane_readonly(decoded.image, heif_channel_interleaved, &stride);
  if (plane == nullptr) RefusePicture(format, SPictureDamaged);

  NewDecodedPicture(bitmap, format, width, height, kDataNotJudged);
  const int channels = alpha ? 4 : 3;
  bool transparent = false;
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = plane + static_cast<size_t>(y) * static_cast<size_t>(stride);
    uint8_t* to = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x, from += channels, to += 4) {
      // libheif gives R, G, B while the bitmap keeps B, G, R, A, so the first and third bytes
      // change places.
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      to[3] = alpha ? from[3] : 255;
      // Has to come after the alpha is stored, since it is read from to[3].
      if (premultiplied) Unpremultiply(to);
      // Judged by the pixels: an alpha channel that is 255 throughout still gives an opaque
      // picture.
      transparent |= to[3] != 255;
    }
  }
  SetPictureTransparency(bitmap, transparent);
}

}  // namespace

// file stays alive until the decoding is over, because the handle and the bytes behind it are used
// up to then.
void DecodeHeif(std::string_view format, std::span<const uint8_t> bytes, TBitmap& bitmap) {
  OpenFile file;
  Open(format, bytes, file);
  DecodeHandle(format, file.primary.handle, bitmap);
}

// An empty thumbnail handle means that none covers the box, and the primary picture is decoded
// instead. The returned size is the primary's in both cases, so it can differ from the bitmap's: a
// 4000 x 3000 photo may come back as a 320 x 240 bitmap.
HeifPreview DecodeHeifPreview(std::string_view format, std::span<const uint8_t> bytes,
                              int boxWidth, int boxHeight, TBitmap& bitmap) {
  OpenFile file;
  Open(format, bytes, file);
  const Handle thumbnail = CoveringThumbnail(file.primary.handle, boxWidth, boxHeight);
  DecodeHandle(format, thumbnail.handle ? thumbnail.handle : file.primary.handle, bitmap);
  return {SizeOf(file.primary.handle), thumbnail.handle != nullptr};
}

// Goes through the same Open and CoveringThumbnail as DecodeHeifPreview, so both make the same
// choice for the same box. As no pixels are decoded, damage in the picture data does not show
// here, and a plan is no promise that decoding will succeed.
std::optional<HeifPreview> PlanHeifPreview(std::span<const uint8_t> bytes, int boxWidth,
                                           int boxHeight) {
  try {
    OpenFile file;
    // The format name only goes into the message of an exception that is dropped below.
    Open("HEIF", bytes, file);
    const Handle thumbnail = CoveringThumbnail(file.primary.handle, boxWidth, boxHeight);
    return HeifPreview{SizeOf(file.primary.handle), thumbnail.handle != nullptr};
  } catch (const Exception&) {
    return std::nullopt;
  }
}
