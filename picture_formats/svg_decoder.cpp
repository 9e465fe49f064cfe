/*
 * Turns an SVG document into straight-alpha 32-bit pixels with librsvg and cairo. The constructor
 * checks the bytes, parses them and settles the natural size and the cost a pixel; PixelSize
 * derives from these the size for a load. Draw does the rendering, band by band into the bitmap's
 * rows, and DrawStretched and DecodeSvg both end in it. Each failure goes through RefusePicture,
 * and the code after such a call relies on its not returning.
 */
#include "picture_formats/svg_decoder.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "picture_formats/picture_limits.h"
#include "picture_formats/svg_checks.h"
#include "platform/sysutils.h"

namespace {

constexpr const char* kFormat = "SVG";
constexpr const char* STooLargeFile = "the file is larger than %d MB, more than a logo needs";
constexpr const char* SNoSize = "it gives neither a size nor a viewBox";
constexpr const char* SNoPixels = "it declares a picture without pixels";
constexpr const char* SDrawingFailed = "it could not be drawn (%s)";
constexpr const char* SNoMemory = "there is not enough memory to draw it";

// The most pixels drawn at once: larger pictures are drawn in bands of rows, and the
// widest band cairo takes.
constexpr int64_t kBandPixels = int64_t{1} << 24;
constexpr int kMaxBandWidth = 32767;

// Owns one band's cairo objects, so that a refusal in the middle of a drawing still releases them.
// Either pointer may be null.
struct Surface {
  cairo_surface_t* surface = nullptr;
  cairo_t* cairo = nullptr;
  ~Surface() {
    if (cairo) cairo_destroy(cairo);
    if (surface) cairo_surface_destroy(surface);
  }
};

// Cairo's premultiplied pixels (B, G, R, A in memory) as straight colours.
bool CopyStraight(const uint8_t* from, uint8_t* to, int width) {
  bool transparent = false;
  for (int x = 0; x < width; ++x, from += 4, to += 4) {
    const unsigned alpha = from[3];
    to[3] = static_cast<uint8_t>(alpha);
    if (alpha == 255) {
      std::memcpy(to, from, 3);
      continue;
    }
    transparent = true;
    // Undoes the premultiplication, rounded to nearest: a stored 64 at alpha 128 gives (64 * 255 +
    // 64) / 128 = 128. Alpha 0 must not reach the division, and the cap at 255 keeps a colour
    // above its alpha from wrapping round in the byte.
    for (int k = 0; k < 3; ++k)
      to[k] = alpha == 0 ? 0
                         : static_cast<uint8_t>(
                               std::min(255u, (from[k] * 255u + alpha / 2) / alpha));
  }
  return transparent;
}

}  // namespace

// A file of exactly the limit passes. The shift by 20 turns the limit into the 32 of the message.
void CheckSvgFileBytes(int64_t bytes) {
  if (bytes > kMaxSvgFileBytes)
    RefusePicture(kFormat, Format(STooLargeFile, {static_cast<long long>(kMaxSvgFileBytes >> 20)}));
}

// Keeps the librsvg type out of the header. As handle_ is a complete member before the
// constructor's body runs, a refusal there still releases the parsed document.
struct SvgDocument::Handle {
  RsvgHandle* handle = nullptr;
  ~Handle() {
    if (handle) g_object_unref(handle);
  }
};

SvgDocument::SvgDocument(std::span<const uint8_t> bytes) : handle_(std::make_unique<Handle>()) {
  CheckSvgFileBytes(static_cast<int64_t>(bytes.size()));
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // At least 1, since PixelSize divides by it. As an example, 200 elements and 2 filter uses cost
  // 2200.
  costPerPixel_ = std::max<int64_t>(1, CheckSvgText(text).PerPixel());

  // No base file or URL: librsvg then resolves no reference outside the document.
  GError* error = nullptr;
  handle_->handle = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error);
  if (handle_->handle == nullptr) {
    std::string reason = error ? error->message : "its data is damaged";
    if (error) g_error_free(error);
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) reason.pop_back();
    RefusePicture(kFormat, reason);
  }
  // Set before the size is asked for, because lengths in physical units depend on it: 1in becomes
  // 96 pixels.
  rsvg_handle_set_dpi(handle_->handle, 96.0);
  gdouble width = 0, height = 0;
  // Fails when width and height cannot be turned into pixels by themselves, as with percentages.
  // The viewBox then gives the size, one unit counting as one pixel.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_->handle, &width, &height)) {
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength lengthWidth{}, lengthHeight{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle_->handle, &hasWidth, &lengthWidth, &hasHeight,
                                         &lengthHeight, &hasViewBox, &viewBox);
    if (!hasViewBox) RefusePicture(kFormat, SNoSize);
    width = viewBox.width;
    height = viewBox.height;
  }
  // Written as !(width > 0) so that NaN is refused too.
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
    RefusePicture(kFormat, SNoPixels);
  naturalWidth_ = width;
  naturalHeight_ = height;
}

// Defined here, where Handle is complete, as unique_ptr needs it to be for deleting.
SvgDocument::~SvgDocument() = default;

PictureSize SvgDocument::PixelSize() const {
  const double longer = std::max(naturalWidth_, naturalHeight_);
  double scale = longer > kMaxSvgNaturalSide ? kMaxSvgNaturalSide / longer : 1.0;
  const double pixels = naturalWidth_ * naturalHeight_ * scale * scale;
  const double affordable = static_cast<double>(kSvgNaturalDrawingBudget / costPerPixel_);
  // The square root is there because pixels grow with the square of the scale. An 8192 x 2048
  // document of cost 1000 is first halved to 4096 x 1024, or 4194304 pixels; 2147483 are
  // affordable, so the scale falls to about 0.358 and the result is 2931 x 733.
  if (pixels > affordable) scale *= std::sqrt(affordable / pixels);
  const auto side = [scale](double units) {
    // A very thin drawing keeps one pixel: a side that rounds to 0 becomes 1.
    return static_cast<int>(std::clamp(std::round(units * scale), 1.0, double{kMaxSvgNaturalSide}));
  };
  return {side(naturalWidth_), side(naturalHeight_)};
}

void SvgDocument::Draw(TBitmap& bitmap, int width, int height,
                       const SvgPlacement& placement) const {
  NewDecodedPicture(bitmap, kFormat, width, height, kDataNotJudged);
  const int bandWidth = std::min(width, kMaxBandWidth);
  // A picture 4096 wide gets bands of 4096 rows; one 40000 wide is split into columns of 32767 and
  // 7233, 512 rows each. The division and the clamp need width and height of at least 1.
  const int bandHeight =
      static_cast<int>(std::clamp<int64_t>(kBandPixels / bandWidth, 1, height));
  const RsvgRectangle viewport{0, 0, naturalWidth_, naturalHeight_};
  bool transparent = false;
  // librsvg is given the whole document again for each band, and the surface cuts off what lies
  // outside it.
  for (int top = 0; top < height; top += bandHeight)
    for (int left = 0; left < width; left += bandWidth) {
      const int w = std::min(bandWidth, width - left), h = std::min(bandHeight, height - top);
      Surface band;
      // A new image surface starts out fully transparent, which is what pixels the drawing leaves
      // alone keep.
      band.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      if (cairo_surface_status(band.surface) != CAIRO_STATUS_SUCCESS)
        RefusePicture(kFormat, SNoMemory);
      band.cairo = cairo_create(band.surface);
      // Translation comes before scaling, so the offsets count in pixels and not in document
      // units. For the band at left = 32767, picture column 32767 lands in column 0 of the
      // surface.
      cairo_translate(band.cairo, placement.left - left, placement.top - top);
      cairo_scale(band.cairo, placement.scaleX, placement.scaleY);
      GError* error = nullptr;
      if (!rsvg_handle_render_document(handle_->handle, band.cairo, &viewport, &error)) {
        const std::string reason = error ? error->message : "unknown";
        if (error) g_error_free(error);
        RefusePicture(kFormat, Format(SDrawingFailed, {reason}));
      }
      // Cairo must finish pending drawing before its memory is read directly. Its stride may be
      // larger than w * 4, so rows are stepped by the stride.
      cairo_surface_flush(band.surface);
      const uint8_t* pixels = cairo_image_surface_get_data(band.surface);
      const int stride = cairo_image_surface_get_stride(band.surface);
      // The results are joined with |=, which still calls CopyStraight for every row; a
      // short-circuiting || would stop copying after the first see-through one.
      for (int y = 0; y < h; ++y)
        transparent |= CopyStraight(pixels + static_cast<size_t>(y) * stride,
                                    bitmap.ScanLine(top + y) + static_cast<size_t>(left) * 4, w);
    }
  SetPictureTransparency(bitmap, transparent);
}

void SvgDocument::DrawStretched(TBitmap& bitmap, int width, int height) const {
  // The two scales are independent, so the shape is not kept: 200 x 100 units drawn at 400 x 400
  // get scales 2 and 4.
  Draw(bitmap, width, height, {0, 0, width / naturalWidth_, height / naturalHeight_});
}

void DecodeSvg(std::span<const uint8_t> bytes, TBitmap& bitmap) {
  const SvgDocument document(bytes);
  const PictureSize size = document.PixelSize();
  document.DrawStretched(bitmap, size.width, size.height);
}
