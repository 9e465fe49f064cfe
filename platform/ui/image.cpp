#include "platform/ui/image.h"

#include <algorithm>
#include <cstdint>

#include <QPainter>
#include <cstring>

TImage::TImage(QWidget* parent) : QWidget(parent) {
  picture_.OnChange = [this] { Invalidate(); };
}

// The callback holds this; cleared here, it cannot reach a widget that is being taken apart.
TImage::~TImage() { picture_.OnChange = nullptr; }

void TImage::SetStretch(bool stretch) {
  if (stretch_ == stretch) return;
  stretch_ = stretch;
  Invalidate();
}

void TImage::SetCenter(bool center) {
  if (center_ == center) return;
  center_ = center;
  Invalidate();
}

void TImage::Repaint() {
  Invalidate();
  repaint();
}

void TImage::Invalidate() {
  cacheValid_ = false;
  update();
}

void TImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The cache has the old size. Qt paints after a resize by itself, so no update() is needed.
  cacheValid_ = false;
}

QRect TImage::PictureRect() const {
  const TGraphic* graphic = picture_.Graphic();
  if (!graphic || graphic->Empty()) return {};
  // Stretching wins over centring. A centred picture larger than the box gets a negative edge: 31
  // wide in a box of 20 gives -11 / 2 = -5, and Render clips the overhang.
  if (stretch_) return rect();
  const int w = graphic->Width();
  const int h = graphic->Height();
  if (!center_) return {0, 0, w, h};
  // Integer halves truncated towards zero, as the platform centres.
  return {(width() - w) / 2, (height() - h) / 2, w, h};
}

namespace {

// The light and dark squares behind a see-through picture, as image programs show it.
constexpr int kCheckSide = 8;
constexpr uint32_t kLightCheck = 255, kDarkCheck = 204;

}  // namespace

void TImage::ShowOverChecks(const TBitmap& bitmap, const QRect& target, const QRect& shown) {
  const int bw = bitmap.Width(), bh = bitmap.Height();
  // The opacity of the very pixel whose colour the picture drew there: the one under the
  // centre of the box pixel, as the platform's stretch picks it.
  const auto under = [](int64_t offset, int64_t from, int64_t to) {
    return static_cast<int>((2 * offset + 1) * from / (2 * to));
  };
  for (int y = shown.top(); y <= shown.bottom(); ++y) {
    const int sy = under(y - target.top(), bh, target.height());
    const uint8_t* row = bitmap.ScanLine(std::clamp(sy, 0, bh - 1));
    auto* dst = reinterpret_cast<uint32_t*>(cache_.scanLine(y));
    for (int x = shown.left(); x <= shown.right(); ++x) {
      const int sx = under(x - target.left(), bw, target.width());
      const uint32_t a = row[4 * std::clamp(sx, 0, bw - 1) + 3];
      const uint32_t check = ((x / kCheckSide + y / kCheckSide) & 1) ? kDarkCheck : kLightCheck;
      uint32_t out = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (dst[x] >> shift) & 0xFF;
        out |= ((c * a + check * (255 - a) + 127) / 255) << shift;
      }
      dst[x] = out;
    }
  }
}

void TImage::Render() {
  // Set first, so a picture that is empty or fails to draw is not tried again at each paint; the
  // null cache then paints nothing.
  cacheValid_ = true;
  cache_ = QImage();
  TGraphic* graphic = picture_.Graphic();
  const QRect target = PictureRect();
  if (!graphic || target.isEmpty() || width() <= 0 || height() <= 0) return;

  // A 32-bit top-level bitmap the size of the box; the picture draws itself into it,
  // clipped to the box.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width();
  info.bmiHeader.biHeight = height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP surface = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!surface) {
    DeleteDC(dc);
    return;
  }
  HGDIOBJ old = SelectObject(dc, surface);
  try {
    // The canvas ends with the try block, before the device context it draws on is deleted.
    TCanvas canvas(dc);
    graphic->Draw(canvas, TRect{target.left(), target.top(), target.left() + target.width(),
                                target.top() + target.height()});
  } catch (...) {
    // A picture that cannot draw itself shows nothing; painting never raises.
    SelectObject(dc, old);
    DeleteObject(surface);
    DeleteDC(dc);
    return;
  }
  // A bitmap must not be deleted while selected into a device context. Its pixels stay readable
  // until DeleteObject below.
  SelectObject(dc, old);

  // Copy out the covered part; rows of the bitmap are bottom-up, pixels B, G, R, x.
  const QRect shown = target.intersected(rect());
  cache_ = QImage(width(), height(), QImage::Format_ARGB32);
  // Whatever the picture does not cover stays transparent and lets the background through.
  cache_.fill(Qt::transparent);
  for (int y = shown.top(); y <= shown.bottom(); ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(surface->Row(y));
    auto* dst = reinterpret_cast<uint32_t*>(cache_.scanLine(y));
    // The fourth byte of a BI_RGB pixel carries no alpha, so each copied pixel is made opaque
    // here.
    for (int x = shown.left(); x <= shown.right(); ++x) dst[x] = src[x] | 0xFF000000u;
  }
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(graphic);
      bitmap != nullptr && bitmap->HasAlpha())
    ShowOverChecks(*bitmap, target, shown);
  DeleteObject(surface);
  DeleteDC(dc);
}

QImage TImage::Rendered() {
  if (!cacheValid_) Render();
  return cache_;
}

void TImage::paintEvent(QPaintEvent*) {
  if (!cacheValid_) Render();
  if (cache_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, cache_);
}
