// The entries of an open logo cache as the rows of the logo cache window's list: the
// number with the thumbnail, MD5, bytes, sides, kind and the rules' verdict.
//
// Nothing is read ahead of need: an entry is checked when its row is first shown (or by
// InspectSome while the window is idle), and its thumbnail, the logo as the game draws
// it at the in-game look's defaults (hpk/cache_logo.h), is drawn when its row first
// comes into view and kept in a bounded cache. A cache of 32768 logos opens as fast as
// one of ten.
#pragma once

#include <QAbstractTableModel>
#include <QCache>
#include <QPixmap>
#include <memory>
#include <optional>
#include <vector>

#include "hpk/logo_cache.h"

// The side of the square a thumbnail fits into, in pixels.
inline constexpr int kThumbnailSide = 48;

class LogoCacheModel : public QAbstractTableModel {
 public:
  enum Column { NumberColumn, Md5Column, BytesColumn, SidesColumn, KindColumn, CheckColumn,
                ColumnCount };

  explicit LogoCacheModel(QObject* parent = nullptr);

  // Shows a cache read from bytes (the model keeps both); Clear shows none.
  void SetCache(std::unique_ptr<CacheBytes> bytes, LogoCache cache);
  void Clear();
  bool HasCache() const { return bytes_ != nullptr; }
  const LogoCache& Cache() const { return cache_; }
  const CacheBytes& Bytes() const { return *bytes_; }

  // The entry's verdict, found now when it was not yet.
  const EntryVerdict& Verdict(int row) const;
  // Checks up to count entries not checked yet; true once every entry is.
  bool InspectSome(int count);
  int InspectedCount() const { return inspected_; }
  int BrokenCount() const { return broken_; }

  // The logo as the game draws it, at one screen pixel a logo pixel; a null image for a
  // broken entry.
  QImage Look(int row) const;
  // The row's thumbnail: the look fitted into kThumbnailSide, or a crossed-out square
  // for a broken entry.
  QPixmap Thumbnail(int row) const;
  // Thumbnails drawn since the cache was set (each row's at most once while cached).
  int ThumbnailsDrawn() const { return thumbnailsDrawn_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::unique_ptr<CacheBytes> bytes_;
  LogoCache cache_;
  mutable std::vector<std::optional<EntryVerdict>> verdicts_;
  size_t nextToInspect_ = 0;  // InspectSome's place: every row before it is checked
  mutable int inspected_ = 0;
  mutable int broken_ = 0;
  mutable QCache<int, QPixmap> thumbnails_;
  mutable int thumbnailsDrawn_ = 0;
};
