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
#include "platform/sysutils.h"

namespace {

constexpr const char* kFormat = "SVG";
constexpr const char* STooLargeFile = "the file is larger than %d MB, more than a logo needs";
constexpr const char* STooManyElements =
    "it holds more than %d elements, more than a logo needs";
constexpr const char* SExternalEntity = "it declares an entity read from another file";
constexpr const char* SEntityMarkup =
    "it declares an entity holding markup or other entities (an expansion bomb)";
constexpr const char* SNoSize = "it gives neither a size nor a viewBox";
constexpr const char* SNoPixels = "it declares a picture without pixels";
constexpr const char* SOutsideReference =
    "it refers to \"%s\" outside the drawing, which Vexilo does not load";
constexpr const char* SStyleImport = "its style imports another file, which Vexilo does not load";
constexpr const char* SDrawingFailed = "it could not be drawn (%s)";
constexpr const char* SNoMemory = "there is not enough memory to draw it";

// The most pixels drawn at once: larger pictures are drawn in bands of rows, and the
// widest band cairo takes.
constexpr int64_t kBandPixels = int64_t{1} << 24;
constexpr int kMaxBandWidth = 32767;

bool StartsName(uint8_t c) { return std::isalpha(c) || c == '_' || c == ':'; }

// Start tags in the file: '<' before a name. Comments and text may hold a few more,
// never fewer, since entities cannot add markup (RefuseEntityTricks).
int64_t CountElements(std::string_view text) {
  int64_t count = 0;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
    if (at + 1 < text.size() && StartsName(static_cast<uint8_t>(text[at + 1]))) ++count;
  return count;
}

// Every <!ENTITY declaration must be an internal one whose value is plain text.
void RefuseEntityTricks(std::string_view text) {
  for (size_t at = text.find("<!ENTITY"); at != std::string_view::npos;
       at = text.find("<!ENTITY", at + 1)) {
    const size_t quote = text.find_first_of("\"'>", at);
    if (quote == std::string_view::npos || text[quote] == '>') RefusePicture(kFormat, SExternalEntity);
    const std::string_view head = text.substr(at, quote - at);
    if (head.find("SYSTEM") != std::string_view::npos || head.find("PUBLIC") != std::string_view::npos)
      RefusePicture(kFormat, SExternalEntity);
    const size_t end = text.find(text[quote], quote + 1);
    if (end == std::string_view::npos) return;  // the parser reports the damage
    const std::string_view value = text.substr(quote + 1, end - quote - 1);
    if (value.find_first_of("<&%") != std::string_view::npos) RefusePicture(kFormat, SEntityMarkup);
  }
}

// A reference that stays inside the document: a fragment of it or data written in it.
bool InsideReference(std::string_view value) {
  const size_t start = value.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return true;
  value.remove_prefix(start);
  if (value.front() == '#') return true;
  if (value.size() < 5) return false;
  std::string scheme(value.substr(0, 5));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "data:";
}

[[noreturn]] void RefuseOutsideReference(std::string_view value) {
  constexpr size_t kShown = 60;
  std::string shown(value.substr(0, kShown));
  if (value.size() > kShown) shown += "...";
  RefusePicture(kFormat, Format(SOutsideReference, {shown}));
}

// Every href (xlink:href, xi:include's too) and url() must stay inside the document.
// librsvg loads nothing outside a document read from memory anyway; refusing says so
// to the player, whose logo would otherwise miss a part without a word.
void RefuseOutsideReferences(std::string_view text) {
  for (size_t at = text.find("href"); at != std::string_view::npos; at = text.find("href", at + 4)) {
    if (at > 0 && !std::isspace(static_cast<unsigned char>(text[at - 1])) && text[at - 1] != ':')
      continue;
    size_t next = text.find_first_not_of(" \t\r\n", at + 4);
    if (next == std::string_view::npos || text[next] != '=') continue;
    next = text.find_first_not_of(" \t\r\n", next + 1);
    if (next == std::string_view::npos || (text[next] != '"' && text[next] != '\'')) continue;
    const size_t end = text.find(text[next], next + 1);
    const std::string_view value = text.substr(next + 1, end == std::string_view::npos
                                                             ? std::string_view::npos
                                                             : end - next - 1);
    if (!InsideReference(value)) RefuseOutsideReference(value);
  }
  for (size_t at = text.find("url("); at != std::string_view::npos; at = text.find("url(", at + 4)) {
    std::string_view value = text.substr(at + 4, 256);
    value = value.substr(0, value.find(')'));
    const size_t quote = value.find_first_not_of(" \t\r\n\"'");
    if (!InsideReference(quote == std::string_view::npos ? "" : value.substr(quote)))
      RefuseOutsideReference(value);
  }
  if (text.find("@import") != std::string_view::npos) RefusePicture(kFormat, SStyleImport);
}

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
    for (int k = 0; k < 3; ++k)
      to[k] = alpha == 0 ? 0
                         : static_cast<uint8_t>(
                               std::min(255u, (from[k] * 255u + alpha / 2) / alpha));
  }
  return transparent;
}

}  // namespace

struct SvgDocument::Handle {
  RsvgHandle* handle = nullptr;
  ~Handle() {
    if (handle) g_object_unref(handle);
  }
};

SvgDocument::SvgDocument(std::span<const uint8_t> bytes) : handle_(std::make_unique<Handle>()) {
  if (static_cast<int64_t>(bytes.size()) > kMaxSvgFileBytes)
    RefusePicture(kFormat, Format(STooLargeFile, {static_cast<long long>(kMaxSvgFileBytes >> 20)}));
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  RefuseEntityTricks(text);
  RefuseOutsideReferences(text);
  if (CountElements(text) > kMaxSvgElements)
    RefusePicture(kFormat, Format(STooManyElements, {static_cast<long long>(kMaxSvgElements)}));

  // No base file or URL: librsvg then resolves no reference outside the document.
  GError* error = nullptr;
  handle_->handle = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error);
  if (handle_->handle == nullptr) {
    std::string reason = error ? error->message : "its data is damaged";
    if (error) g_error_free(error);
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) reason.pop_back();
    RefusePicture(kFormat, reason);
  }
  rsvg_handle_set_dpi(handle_->handle, 96.0);
  gdouble width = 0, height = 0;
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
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
    RefusePicture(kFormat, SNoPixels);
  naturalWidth_ = width;
  naturalHeight_ = height;
}

SvgDocument::~SvgDocument() = default;

PictureSize SvgDocument::PixelSize() const {
  const double longer = std::max(naturalWidth_, naturalHeight_);
  const double scale = longer > kMaxSvgNaturalSide ? kMaxSvgNaturalSide / longer : 1.0;
  const auto side = [scale](double units) {
    return static_cast<int>(std::clamp(std::round(units * scale), 1.0, double{kMaxSvgNaturalSide}));
  };
  return {side(naturalWidth_), side(naturalHeight_)};
}

void SvgDocument::Draw(TBitmap& bitmap, int width, int height,
                       const SvgPlacement& placement) const {
  NewDecodedPicture(bitmap, kFormat, width, height);
  const int bandWidth = std::min(width, kMaxBandWidth);
  const int bandHeight =
      static_cast<int>(std::clamp<int64_t>(kBandPixels / bandWidth, 1, height));
  const RsvgRectangle viewport{0, 0, naturalWidth_, naturalHeight_};
  bool transparent = false;
  for (int top = 0; top < height; top += bandHeight)
    for (int left = 0; left < width; left += bandWidth) {
      const int w = std::min(bandWidth, width - left), h = std::min(bandHeight, height - top);
      Surface band;
      band.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      if (cairo_surface_status(band.surface) != CAIRO_STATUS_SUCCESS)
        RefusePicture(kFormat, SNoMemory);
      band.cairo = cairo_create(band.surface);
      cairo_translate(band.cairo, placement.left - left, placement.top - top);
      cairo_scale(band.cairo, placement.scaleX, placement.scaleY);
      GError* error = nullptr;
      if (!rsvg_handle_render_document(handle_->handle, band.cairo, &viewport, &error)) {
        const std::string reason = error ? error->message : "unknown";
        if (error) g_error_free(error);
        RefusePicture(kFormat, Format(SDrawingFailed, {reason}));
      }
      cairo_surface_flush(band.surface);
      const uint8_t* pixels = cairo_image_surface_get_data(band.surface);
      const int stride = cairo_image_surface_get_stride(band.surface);
      for (int y = 0; y < h; ++y)
        transparent |= CopyStraight(pixels + static_cast<size_t>(y) * stride,
                                    bitmap.ScanLine(top + y) + static_cast<size_t>(left) * 4, w);
    }
  SetPictureTransparency(bitmap, transparent);
}

void SvgDocument::DrawStretched(TBitmap& bitmap, int width, int height) const {
  Draw(bitmap, width, height, {0, 0, width / naturalWidth_, height / naturalHeight_});
}

void DecodeSvg(std::span<const uint8_t> bytes, TBitmap& bitmap) {
  const SvgDocument document(bytes);
  const PictureSize size = document.PixelSize();
  document.DrawStretched(bitmap, size.width, size.height);
}
