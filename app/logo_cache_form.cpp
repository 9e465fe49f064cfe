/*
 * Lists the logos of a cache file and lets the user view, export, remove or copy the MD5 of the
 * selected ones. OpenCache reads a file into model_, which the list shows and the handlers query;
 * a row number is also the index into the cache's entries. A non-empty cachePath_ means that a
 * cache is open. After opening, a timer checks the entries in small batches while the summary line
 * follows the progress. Selecting rows fills the details and the big view, and a removal reads the
 * file again.
 */
#include "app/logo_cache_form.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <filesystem>

#include "app/logo_cache_model.h"
#include "decal/decal_keeping.h"
#include "decal/steam_game_search.h"
#include "hpk/cache_edit.h"
#include "hpk/cache_logo.h"
#include "hpk/cache_places.h"
#include "platform/dospath.h"
#include "platform/user_folders.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"

TLogoCacheform* LogoCacheform = nullptr;

namespace {

constexpr int kBigSide = 256;          // the big view's room for the largest logo
constexpr int kInspectedPerTick = 64;  // entries checked at a time while the window is idle

template <class Control>
Control* Place(Control* control, int left, int top, int w, int h) {
  control->setGeometry(left, top, w, h);
  return control;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Rows count from 0 and names from 1: row 0 is "entry 1".
std::string EntryName(int row) { return "entry " + std::to_string(row + 1); }

std::string Logos(size_t count) {
  return std::to_string(count) + (count == 1 ? " logo" : " logos");
}

// "cstrike/custom.hpk" for a cache in a mod folder, else the whole path.
std::string ShortName(const std::string& hostPath) {
  const std::filesystem::path path(hostPath);
  return (path.parent_path().filename() / path.filename()).string();
}

}  // namespace

TLogoCacheform::TLogoCacheform() {
  LogoCacheform = this;
  SetCaption("Logo cache");
  SetOuterSize(1000, 540, false);
  SetScreenCenter(true);
  QWidget* client = Client();

  Label1 = Place(new QLabel(QStringLiteral("Cache:"), client), 8, 12, 44, 13);
  cachecombo = new QComboBox(client);
  openbutton = new QPushButton(QStringLiteral("&Open..."), client);
  summarylabel = new QLabel(client);
  model_ = new LogoCacheModel(Window());
  entrylist = new QTreeView(client);
  entrylist->setModel(model_);
  entrylist->setRootIsDecorated(false);
  entrylist->setUniformRowHeights(true);  // the view then asks only for the rows in view
  entrylist->setAlternatingRowColors(true);
  entrylist->setSelectionBehavior(QAbstractItemView::SelectRows);
  entrylist->setSelectionMode(QAbstractItemView::ExtendedSelection);
  entrylist->setIconSize(QSize(kThumbnailSide, kThumbnailSide));
  entrylist->header()->setStretchLastSection(true);
  // Room for the 32 hexadecimal digits of an MD5; in a fixed-pitch font one letter measures them
  // all.
  const int md5Width =
      QFontMetrics(QFontDatabase::systemFont(QFontDatabase::FixedFont)).horizontalAdvance(QString(32, 'f'));
  const int widths[] = {kThumbnailSide + 44, md5Width + 16, 60, 70, 80};
  for (int column = 0; column < 5; ++column) entrylist->setColumnWidth(column, widths[column]);
  bigpanel = new TPanel(client);
  bigpanel->SetBevels(TPanel::Bevel::None, TPanel::Bevel::Lowered);
  bigimage = Place(new QLabel(bigpanel), 2, 2, kBigSide + 4, kBigSide + 4);
  bigimage->setAlignment(Qt::AlignCenter);
  detailslabel = new QLabel(client);
  detailslabel->setWordWrap(true);
  detailslabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  detailslabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statuslabel = new QLabel(client);
  statuslabel->setWordWrap(true);
  exportbutton = new QPushButton(QStringLiteral("&Export..."), client);
  removebutton = new QPushButton(QStringLiteral("&Remove..."), client);
  copybutton = new QPushButton(QStringLiteral("Copy &MD5"), client);
  closebutton = new QPushButton(QStringLiteral("&Close"), client);

  // The list takes what the big view and the buttons leave.
  SetSizeable([this](int w, int h) {
    // The right column is 264 wide and ends 6 pixels before the edge. At a width of 990 it starts
    // at 720 and the list spans 8 to 712. List and details both end 40 pixels above the bottom,
    // clear of the buttons, which stand 81 apart: 75 wide with a gap of 6.
    const int side = w - kBigSide - 14;
    cachecombo->setGeometry(56, 8, w - 56 - 91, 21);
    openbutton->setGeometry(w - 83, 7, 75, 23);
    summarylabel->setGeometry(8, 34, w - 16, 15);
    entrylist->setGeometry(8, 54, side - 16, h - 54 - 40);
    bigpanel->setGeometry(side, 54, kBigSide + 8, kBigSide + 8);
    detailslabel->setGeometry(side, 54 + kBigSide + 14, kBigSide + 8, h - kBigSide - 108);
    statuslabel->setGeometry(8, h - 34, w - 4 * 81 - 16, 30);
    const int buttons[] = {w - 4 * 81, w - 3 * 81, w - 2 * 81, w - 81};
    QPushButton* row[] = {exportbutton, removebutton, copybutton, closebutton};
    for (int i = 0; i < 4; ++i) row[i]->setGeometry(buttons[i], h - 32, 75, 25);
  });

  // An interval of 0 fires whenever the event loop has nothing else to do, so the checks run in
  // between the user's input. OpenCache starts the timer.
  idleInspection_ = new QTimer(Window());
  idleInspection_->setInterval(0);

  QWidget* w = Window();
  Connect(openbutton, &QPushButton::clicked, w, [this] { openbuttonClick(); });
  Connect(exportbutton, &QPushButton::clicked, w, [this] { exportbuttonClick(); });
  Connect(removebutton, &QPushButton::clicked, w, [this] { removebuttonClick(); });
  Connect(copybutton, &QPushButton::clicked, w, [this] { copybuttonClick(); });
  Connect(closebutton, &QPushButton::clicked, w, [this] { Close(); });
  // The activated signal comes from the user's choice and not from setCurrentIndex, so
  // AddCacheChoice can move the box without opening a file. Choosing the open cache again does not
  // reread it.
  Connect(cachecombo, &QComboBox::activated, w, [this] {
    const std::string chosen = cachecombo->currentData().toString().toStdString();
    if (chosen != cachePath_) OpenCache(chosen);
  });
  Connect(entrylist->selectionModel(), &QItemSelectionModel::selectionChanged, w,
          [this] { SelectionChanged(); });
  // A model reset empties the selection without a selectionChanged signal, so the details and
  // buttons are brought up to date from here.
  Connect(model_, &QAbstractItemModel::modelReset, w, [this] { SelectionChanged(); });
  Connect(idleInspection_, &QTimer::timeout, w, [this] { InspectWhileIdle(); });
  // Nothing is selected yet; this first call disables the three buttons that need a selection.
  SelectionChanged();
}

// Clears the global pointer so that it does not outlive the window.
TLogoCacheform::~TLogoCacheform() { LogoCacheform = nullptr; }

// Adds a path once and makes it the current choice. The full path is kept as item data because two
// caches can share a short name such as "cstrike/custom.hpk".
void TLogoCacheform::AddCacheChoice(const std::string& hostPath) {
  const QString path = Text(hostPath);
  if (cachecombo->findData(path) < 0) cachecombo->addItem(Text(ShortName(hostPath)), path);
  cachecombo->setCurrentIndex(cachecombo->findData(path));
  cachecombo->setItemData(cachecombo->currentIndex(), path, Qt::ToolTipRole);
}

// An open cache stays open on later calls. Otherwise the first cache found is opened, or the user
// is asked for one.
void TLogoCacheform::ShowFor(const std::string& gameFolder) {
  gameFolder_ = gameFolder.empty() ? std::string() : DosToHostPath(gameFolder);
  const std::vector<std::string> caches =
      gameFolder_.empty() ? std::vector<std::string>() : FindLogoCaches(gameFolder_);
  for (const std::string& cache : caches) AddCacheChoice(cache);
  if (cachePath_.empty()) {
    if (!caches.empty())
      OpenCache(caches.front());
    else
      openbuttonClick();
  }
  // Still empty after a cancelled dialog or a file that could not be read; the window is then not
  // shown by this call.
  if (!cachePath_.empty()) Show();
}

// The dialog starts beside the open cache, else in the game folder, else in the home folder. A
// cancelled dialog leaves the open cache as it is.
void TLogoCacheform::openbuttonClick() {
  const std::string start = !cachePath_.empty()    ? HostFolderOf(cachePath_)
                            : !gameFolder_.empty() ? gameFolder_
                                                   : HomeFolder();
  const std::string chosen = Dialogs().OpenFile("Open logo cache", start,
                                                "Logo caches (*.hpk *.HPK);;All files (*)");
  if (!chosen.empty()) OpenCache(chosen);
}

// The old cache is given up before the new file is read, so a failure ends with no cache open
// rather than with a mix of both. Since cachePath_ is emptied first, hostPath must not refer to
// it.
void TLogoCacheform::OpenCache(const std::string& hostPath) {
  idleInspection_->stop();
  cachePath_.clear();
  model_->Clear();
  statuslabel->clear();
  try {
    auto bytes = std::make_unique<CacheFileBytes>(hostPath);
    // Reading has to come before the move, which hands the bytes over to the model together with
    // the entries found in them.
    LogoCache cache = ReadLogoCache(*bytes, hostPath);
    model_->SetCache(std::move(bytes), std::move(cache));
  } catch (const Exception& error) {
    ShowSummary();
    ShowWarning(MessageWithReason(error));
    return;
  }
  // Set only after the read has succeeded, since ShowFor and others take a non-empty path as an
  // open cache.
  cachePath_ = hostPath;
  AddCacheChoice(hostPath);
  ShowSummary();
  if (model_->rowCount() > 0) entrylist->setCurrentIndex(model_->index(0, 0));
  idleInspection_->start();
}

// Each tick checks one batch and then refreshes the summary: 200 entries are covered in four
// batches of at most 64. A true result from InspectSome stops the timer.
void TLogoCacheform::InspectWhileIdle() {
  if (!model_->HasCache() || model_->InspectSome(kInspectedPerTick)) idleInspection_->stop();
  ShowSummary();
}

// Builds a line such as "/g/custom.hpk: 3 logos, 5120 bytes, 1 broken (checking 2 of 3)". The
// words "all sound" wait until every entry has been checked and none is broken.
void TLogoCacheform::ShowSummary() {
  if (!model_->HasCache()) {
    summarylabel->setText(QStringLiteral("No logo cache is open."));
    return;
  }
  const LogoCache& cache = model_->Cache();
  std::string text = cachePath_ + ": " + Logos(cache.entries.size()) + ", " +
                     std::to_string(cache.fileBytes) + " bytes";
  const size_t checked = static_cast<size_t>(model_->InspectedCount());
  if (model_->BrokenCount() > 0) text += ", " + std::to_string(model_->BrokenCount()) + " broken";
  if (checked < cache.entries.size())
    text += " (checking " + std::to_string(checked) + " of " + std::to_string(cache.entries.size()) + ")";
  else if (model_->BrokenCount() == 0)
    text += ", all sound";
  for (const std::string& warning : cache.warnings) text += "; " + warning;
  summarylabel->setText(Text(text));
  summarylabel->setToolTip(Text(text));
}

// Qt does not promise the rows in list order, so they are sorted: callers rely on front() being
// the topmost one and work from top to bottom.
std::vector<int> TLogoCacheform::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : entrylist->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TLogoCacheform::SelectionChanged() {
  const std::vector<int> rows = SelectedRows();
  exportbutton->setEnabled(!rows.empty());
  removebutton->setEnabled(!rows.empty());
  copybutton->setEnabled(!rows.empty());
  bigimage->clear();
  if (rows.empty()) {
    detailslabel->clear();
    return;
  }
  // Describes the current row if it is among the selected ones, else the topmost selected one. A
  // Ctrl+click can deselect the current row while others stay selected: with rows 2 and 5 selected
  // and 3 current, row 2 is shown.
  const int row = entrylist->currentIndex().isValid() &&
                          std::count(rows.begin(), rows.end(), entrylist->currentIndex().row())
                      ? entrylist->currentIndex().row()
                      : rows.front();
  const CacheEntry& entry = model_->Cache().entries[static_cast<size_t>(row)];
  const EntryVerdict& verdict = model_->Verdict(row);
  std::string details = "Entry " + std::to_string(row + 1) + " of " +
                        std::to_string(model_->rowCount()) + ": \"" + entry.record.Name() +
                        "\", player " + std::to_string(entry.record.Player()) + "\nMD5 " +
                        Md5Hex(entry.record.Md5()) + "\n" + std::to_string(entry.length) + " bytes";
  if (verdict.Ok())
    details += std::string(verdict.colour ? ", colour, " : ", one-colour, ") +
               std::to_string(verdict.width) + " x " + std::to_string(verdict.height);
  else
    details += "\nbroken: " + verdict.brokenRule;
  for (const std::string& warning : verdict.warnings) details += "\nwarning: " + warning;
  if (rows.size() > 1) details += "\n" + std::to_string(rows.size()) + " logos selected";
  detailslabel->setText(Text(details));
  const QImage look = model_->Look(row);
  if (look.isNull()) {
    bigimage->setText(QStringLiteral("broken"));
    return;
  }
  // Enlarges by whole steps so that pixels stay equal in size: 64 x 64 grows 4 times to 256 x 256,
  // and 96 x 64 grows 2 times to 192 x 128. Without the minimum of 1, a side above 256 would give
  // a factor of 0.
  const int steps = std::max(1, kBigSide / std::max(look.width(), look.height()));
  bigimage->setPixmap(QPixmap::fromImage(look.scaled(look.size() * steps)));
}

// Broken entries are skipped and reported together at the end, so one of them does not stop the
// rest. An exception from ExportCacheEntry does end the loop, before the status line is set. The
// chosen folder is remembered as the next starting point.
void TLogoCacheform::exportbuttonClick() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  const std::string start = !exportFolder_.empty() ? exportFolder_ : HomeFolder();
  const std::string folder = Dialogs().ChooseFolder("Export logos", start);
  if (folder.empty()) return;
  exportFolder_ = folder;
  int exported = 0;
  std::string refused;
  for (int row : rows) {
    const CacheEntry& entry = model_->Cache().entries[static_cast<size_t>(row)];
    if (!model_->Verdict(row).Ok()) {
      refused += "\n" + EntryName(row) + ": " + model_->Verdict(row).brokenRule;
      continue;
    }
    ExportCacheEntry(model_->Bytes(), entry, EntryName(row), folder, true);
    ++exported;
  }
  statuslabel->setText(Text("Exported " + Logos(static_cast<size_t>(exported)) + " to " + folder +
                            " (a WAD and a PNG each, named by MD5)."));
  if (!refused.empty()) ShowWarning("These entries are broken and were not exported:" + refused);
}

void TLogoCacheform::removebuttonClick() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  const std::string what = rows.size() == 1
                               ? EntryName(rows[0]) + " (" +
                                     Md5Hex(model_->Cache().entries[static_cast<size_t>(rows[0])].record.Md5()) + ")"
                               : Logos(rows.size());
  if (!Dialogs().Confirm("Remove logos", "Remove " + what + " from " + cachePath_ +
                                             "?\n\nA copy of the cache is kept in " +
                                             DecalBackupFolder() + " first."))
    return;
  // Each reference pairs the entry's index with the MD5 shown for that row, taken from the cache
  // as it was when the user confirmed.
  std::vector<CacheEntryRef> refs;
  for (int row : rows)
    refs.push_back({static_cast<size_t>(row),
                    model_->Cache().entries[static_cast<size_t>(row)].record.Md5()});
  // A copy is needed because OpenCache receives its path by reference and empties cachePath_
  // before reading. If the removal below throws, the list still shows the cache as before.
  const std::string path = cachePath_;
  const CacheRemoval removal = RemoveCacheEntries(path, refs);
  const std::string backup =
      removal.backupPath.empty() ? DecalBackupFolder() : removal.backupPath;
  // There is no file left to read again, so the window goes back to the state without an open
  // cache.
  if (removal.fileDeleted) {
    idleInspection_->stop();
    cachePath_.clear();
    model_->Clear();
    ShowSummary();
    statuslabel->setText(Text(Format(SCacheRemovedAll, {backup})));
    return;
  }
  // The rows and offsets in the model no longer match the file, so it is read anew. This also
  // clears the status line, which is why the message is set afterwards.
  OpenCache(path);
  // Selects the entry that moved up into the first gap: after rows 3 and 4 of ten are removed, row
  // 3 again; after row 9, the new last row 8. An empty list gives -1 and selects nothing.
  const int next = std::min(rows.front(), model_->rowCount() - 1);
  if (next >= 0) entrylist->setCurrentIndex(model_->index(next, 0));
  statuslabel->setText(Text(Format(SCacheRemoved, {what, backup})));
}

// Puts the digests on the clipboard in list order, one a line with no line break after the last.
// Without a selection the clipboard keeps what it had.
void TLogoCacheform::copybuttonClick() {
  QStringList digests;
  for (int row : SelectedRows())
    digests << Text(Md5Hex(model_->Cache().entries[static_cast<size_t>(row)].record.Md5()));
  if (digests.isEmpty()) return;
  QGuiApplication::clipboard()->setText(digests.join(QLatin1Char('\n')));
  statuslabel->setText(QStringLiteral("Copied %1 to the clipboard.")
                           .arg(digests.size() == 1 ? QStringLiteral("the MD5")
                                                    : QStringLiteral("%1 MD5s").arg(digests.size())));
}
