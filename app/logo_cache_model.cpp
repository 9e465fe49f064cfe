/*
 * Feeds the list view with rows worked out on demand: data() asks Verdict() for the checks and
 * Thumbnail() for the picture, Thumbnail() goes through Look(), and Look() asks Verdict() first,
 * so one stored verdict serves both text and picture. InspectSome() fills the same store ahead of
 * the view. Const methods write the mutable stores without a lock, so calls have to stay on one
 * thread. SetCache() replaces the bytes, the entries and what was derived from them together.
 */
#include "app/logo_cache_model.h"

#include <QBrush>
#include <QColor>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "hpk/cache_logo.h"

namespace {

// Thumbnails kept at once: many screens' worth, a few megabytes.
constexpr int kThumbnailsKept = 1024;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QPixmap BrokenThumbnail() {
  QPixmap pixmap(kThumbnailSide, kThumbnailSide);
  pixmap.fill(QColor(240, 240, 240));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(200, 0, 0), 3));
  const int m = 10, s = kThumbnailSide - 1;
  painter.drawLine(m, m, s - m, s - m);
  painter.drawLine(s - m, m, m, s - m);
  painter.setPen(QPen(QColor(200, 0, 0), 1));
  painter.drawRect(0, 0, s, s);
  return pixmap;
}

}  // namespace

LogoCacheModel::LogoCacheModel(QObject* parent) : QAbstractTableModel(parent) {
  thumbnails_.setMaxCost(kThumbnailsKept);
}

void LogoCacheModel::SetCache(std::unique_ptr<CacheBytes> bytes, LogoCache cache) {
  beginResetModel();
  bytes_ = std::move(bytes);
  cache_ = std::move(cache);
  // One empty slot per entry: Verdict() uses the same row for this list and for the entries.
  verdicts_.assign(cache_.entries.size(), std::nullopt);
  nextToInspect_ = 0;
  inspected_ = broken_ = thumbnailsDrawn_ = 0;
  // Thumbnails are keyed by row number alone, so a kept one would otherwise show beside another
  // cache's logo.
  thumbnails_.clear();
  endResetModel();
}

void LogoCacheModel::Clear() { SetCache(nullptr, LogoCache{}); }

// Fills the slot on the first call and counts it once, which keeps inspected_ and broken_ in step
// with the slots. at() throws for a row outside the cache before bytes_ is touched. The reference
// holds until the next SetCache().
const EntryVerdict& LogoCacheModel::Verdict(int row) const {
  std::optional<EntryVerdict>& verdict = verdicts_.at(static_cast<size_t>(row));
  if (!verdict) {
    verdict = InspectCacheEntry(*bytes_, cache_.entries[static_cast<size_t>(row)]);
    ++inspected_;
    if (!verdict->Ok()) ++broken_;
  }
  return *verdict;
}

// Spends count on unchecked rows alone: with count 2 and row 0 already shown, rows 1 and 2 are
// checked and the next call starts at row 3.
bool LogoCacheModel::InspectSome(int count) {
  for (; nextToInspect_ < verdicts_.size() && count > 0; ++nextToInspect_) {
    const size_t row = nextToInspect_;
    if (verdicts_[row]) continue;
    Verdict(static_cast<int>(row));
    --count;
    // The rows already shown keep their text; their verdict may now differ.
    emit dataChanged(index(static_cast<int>(row), SidesColumn),
                     index(static_cast<int>(row), CheckColumn));
  }
  return inspected_ == static_cast<int>(verdicts_.size());
}

QImage LogoCacheModel::Look(int row) const {
  if (!Verdict(row).Ok()) return {};
  const LookPicture look = DrawCacheEntry(*bytes_, cache_.entries[static_cast<size_t>(row)],
                                          "entry " + std::to_string(row + 1));
  // The stride is given because these rows are packed at three bytes a pixel, while QImage by
  // default expects rows padded to four bytes. Until copied, the image borrows look's memory,
  // which ends with this call.
  return QImage(look.rgb.data(), look.width, look.height, look.width * 3, QImage::Format_RGB888)
      .copy();  // the picture's pixels go with it
}

QPixmap LogoCacheModel::Thumbnail(int row) const {
  if (const QPixmap* kept = thumbnails_.object(row)) return *kept;
  ++thumbnailsDrawn_;
  QPixmap thumbnail;
  const QImage look = Look(row);
  if (look.isNull()) {
    thumbnail = BrokenThumbnail();
  } else {
    // Small logos grow by whole steps, so that their pixels stay sharp; large ones shrink
    // smoothly to fit.
    const int steps = kThumbnailSide / std::max(look.width(), look.height());
    // A 16 x 16 logo gives 48 / 16 = 3 steps and fills the square, 32 x 32 gives 1 and keeps its
    // size, and 64 x 32 gives 0 and shrinks to 48 x 24.
    thumbnail = QPixmap::fromImage(
        steps >= 1 ? look.scaled(look.size() * steps)
                   : look.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation));
  }
  // The cache owns this copy and may evict it. The default cost of 1 makes the maximum cost a
  // number of thumbnails.
  thumbnails_.insert(row, new QPixmap(thumbnail));
  return thumbnail;
}

int LogoCacheModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(cache_.entries.size());
}

int LogoCacheModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant LogoCacheModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !bytes_) return {};
  const int row = index.row();
  const CacheEntry& entry = cache_.entries[static_cast<size_t>(row)];
  if (role == Qt::DecorationRole && index.column() == NumberColumn) return Thumbnail(row);
  if (role == Qt::TextAlignmentRole)
    return index.column() == BytesColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                         : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  if (role == Qt::FontRole && index.column() == Md5Column)
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Verdict() stands last in the condition, so a request for another role or column does not start
  // a check here.
  if (role == Qt::ForegroundRole && index.column() == CheckColumn && !Verdict(row).Ok())
    return QBrush(QColor(200, 0, 0));
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case NumberColumn: return row + 1;
    case Md5Column: return Text(Md5Hex(entry.record.Md5()));
    case BytesColumn: return static_cast<qulonglong>(entry.length);
    case SidesColumn: {
      const EntryVerdict& verdict = Verdict(row);
      return verdict.Ok() ? QStringLiteral("%1 x %2").arg(verdict.width).arg(verdict.height)
                          : QString();
    }
    case KindColumn: {
      const EntryVerdict& verdict = Verdict(row);
      return !verdict.Ok() ? QString() : verdict.colour ? QStringLiteral("colour")
                                                        : QStringLiteral("one-colour");
    }
    case CheckColumn: {
      const EntryVerdict& verdict = Verdict(row);
      return verdict.Ok() ? QStringLiteral("ok") : Text("broken: " + verdict.brokenRule);
    }
    default: return {};
  }
}

QVariant LogoCacheModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kTitles[ColumnCount] = {"#", "MD5", "Bytes", "Sides", "Kind", "Check"};
  return section >= 0 && section < ColumnCount ? QString::fromUtf8(kTitles[section]) : QVariant();
}
