/*
 * Links three lists so that a drive leads to a folder and a folder to its files. Control runs down
 * by direct calls: the combo box calls SetDrive on the folder list, whose SetDirectory checks the
 * folder, makes it the process's current one and hands it to the file list. News runs back up
 * through DirectoryChanged, by which the combo box follows a folder chosen elsewhere. Paths are
 * kept in DOS form and turned into host paths when the disk is read. The links are plain pointers
 * that may be null.
 */
#include "platform/ui/filectrls.h"

#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/dospath.h"
#include "platform/system.h"
#include "platform/ui/application.h"
#include "platform/ui/filemask.h"

namespace fs = std::filesystem;

namespace {

enum class EntryKind { File, Folder };

// The names in a host folder of one kind, sorted without regard to case. A folder that
// cannot be read gives no names.
std::vector<std::string> ReadNames(const std::string& hostFolder, EntryKind kind,
                                   const std::string& mask) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(hostFolder, fs::directory_options::skip_permission_denied, ec);
  // With an error code, neither the constructor nor increment throws: a failure midway ends the
  // loop and keeps the names found so far.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // Kept apart from ec, so an entry whose type cannot be read (a broken link, say) counts as
    // neither kind and is skipped without ending the loop.
    std::error_code typeError;
    const bool isFolder = it->is_directory(typeError);
    const bool isFile = it->is_regular_file(typeError);
    std::string name = it->path().filename().string();
    // The mask applies to files alone; Fill passes an empty one for folders.
    if (kind == EntryKind::Folder ? isFolder : (isFile && MatchesMask(name, mask))) {
      names.push_back(std::move(name));
    }
  }
  // A host folder may hold both "README" and "Readme". The second comparison gives such pairs a
  // fixed order, whatever order the disk lists them in.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = LowerCase(a), lb = LowerCase(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

QString Shown(const std::string& name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

// The folders from the drive root down to path: "c:\", "c:\a", "c:\a\b".
std::vector<std::string> PathChain(const std::string& path) {
  std::vector<std::string> chain;
  std::string current = path;
  while (true) {
    chain.push_back(current);
    const std::string parent = ExtractFileDir(current);
    // The climb ends at a folder that is its own parent or has none; without this test the loop
    // would not leave the root.
    if (parent == current || parent.empty()) break;
    current = ExcludeTrailingBackslash(parent);
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

}  // namespace

// ---- TFileListBox ----------------------------------------------------------------------

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Mouse, keys and setCurrentRow all arrive here, so SelectionChanged is the one place that turns
  // a new row into signals.
  connect(this, &QListWidget::currentRowChanged, this, [this] { SelectionChanged(); });
}

void TFileListBox::SetMask(const std::string& mask) {
  mask_ = mask;
  Update();
}

void TFileListBox::SetDirectory(const std::string& directory) {
  directory_ = directory;
  Update();
}

void TFileListBox::Update() {
  // Emptying and refilling the list can fire currentRowChanged while rows and names_ disagree. The
  // flag mutes SelectionChanged meanwhile, and listeners get a single Change once both match.
  reading_ = true;
  names_ = directory_.empty() ? std::vector<std::string>{}
                              : ReadNames(DosToHostPath(directory_), EntryKind::File, mask_);
  clear();
  for (const std::string& name : names_) addItem(Shown(name));
  setCurrentRow(-1);
  reading_ = false;
  emit Change();
}

std::string TFileListBox::Text() const {
  std::string text;
  for (const std::string& name : names_) {
    text += name;
    text += "\r\n";
  }
  return text;
}

void TFileListBox::SetItemIndex(int index) {
  // An index past the end clears the selection: with 3 entries, 3 becomes -1.
  setCurrentRow(index < Count() ? index : -1);
}

std::string TFileListBox::FileName() const {
  const int index = currentRow();
  if (index < 0 || index >= Count()) return {};
  // Rows and names_ share one order, so the row serves as index. The name comes from names_, not
  // from the item's text, and so keeps its exact bytes.
  return IncludeTrailingBackslash(directory_) + names_[index];
}

void TFileListBox::SelectionChanged() {
  if (reading_) return;
  // repaint() draws at once, where update() would only queue the drawing until after the handlers
  // below had started.
  viewport()->repaint();
  emit Change();
  // Losing the selection is a Change but not a Click.
  if (currentRow() >= 0) emit Click();
}

void TFileListBox::mousePressEvent(QMouseEvent* event) {
  // Read before the base class moves the current row. A press on another entry is reported by
  // SelectionChanged during that call, and the comparison with this value prevents a second Click.
  const int before = currentRow();
  QListWidget::mousePressEvent(event);
  // A click on the entry that is already selected changes no selection, but is a
  // click all the same: the file may have changed since.
  const QListWidgetItem* clicked = itemAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && clicked && row(clicked) == before &&
      currentRow() == before) {
    emit Click();
  }
}

void TFileListBox::SetNotice(const std::string& notice) {
  if (notice_ == notice) return;
  notice_ = notice;
  viewport()->update();
}

void TFileListBox::paintEvent(QPaintEvent* event) {
  // The entries stay in the list beneath a notice, so clearing it shows them again without reading
  // the disk.
  if (notice_.empty()) {
    QListWidget::paintEvent(event);
    return;
  }
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(viewport()->rect().adjusted(3, 2, -3, -2), Qt::TextWordWrap | Qt::AlignTop,
                   Shown(notice_));
}

// ---- TDirectoryListBox -------------------------------------------------------------------

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // Copied out of the item first: SetDirectory refills the list, which deletes the item.
    const std::string path = item->data(Qt::UserRole).toByteArray().toStdString();
    Guard([&] { SetDirectory(path); });
  });
  Guard([this] {
    // No file list is linked yet; SetFileList hands the folder over later.
    if (!SetDirectory(GetCurrentDir())) SetDirectory("c:\\");
  });
}

bool TDirectoryListBox::SetDirectory(const std::string& path) {
  // SetDrive passes a reference into lastOnDrive_, so path is read here, before that map is
  // written below.
  const std::string host = DosToHostPath(path);
  std::error_code ec;
  if (!fs::is_directory(host, ec)) return false;
  // Through the host path and back: the names as they are on disk, "." and ".."
  // resolved, the drive letter in lower case.
  const std::string dos =
      ExcludeTrailingBackslash(HostToDosPath(fs::path(host).lexically_normal().string()));
  // Nothing in this object has changed so far, so a refusal leaves the old folder on show.
  if (!SetCurrentDir(dos)) return false;
  directory_ = dos;
  // Drive() reads directory_, so this must follow the assignment.
  lastOnDrive_[Drive()] = directory_;
  Fill();
  // The file list moves before the signal goes out, so a DirectoryChanged handler finds both lists
  // at the new folder.
  if (fileList_) fileList_->SetDirectory(directory_);
  emit DirectoryChanged();
  return true;
}

char TDirectoryListBox::Drive() const {
  return directory_.empty() ? 'c' : LowerCase(directory_.substr(0, 1))[0];
}

void TDirectoryListBox::SetDrive(char drive) {
  drive = LowerCase(std::string(1, drive))[0];
  // Drive() answers 'c' even when no folder is shown, hence the test for empty: otherwise a first
  // request for c: would be ignored.
  if (!directory_.empty() && drive == Drive()) return;
  const auto last = lastOnDrive_.find(drive);
  // The remembered folder may have gone since; the root is then tried instead.
  if (last != lastOnDrive_.end() && SetDirectory(last->second)) return;
  SetDirectory(std::string(1, drive) + ":\\");
}

void TDirectoryListBox::SetFileList(TFileListBox* fileList) {
  fileList_ = fileList;
  if (fileList_) fileList_->SetDirectory(directory_);
}

// Gathers quick typing into a prefix and looks for it around the list. "p" and "r" within the
// keyboard interval search for "pr"; after a pause a letter starts a new prefix.
void TDirectoryListBox::keyboardSearch(const QString& search) {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  const bool goesOn = now - lastTypedAt_ <= QApplication::keyboardInputInterval();
  lastTypedAt_ = now;
  // The same letter again steps to the next name with it; other letters add up.
  if (goesOn && !(typed_.size() == 1 && search == typed_)) {
    typed_ += search;
  } else {
    typed_ = search;
  }
  if (count() == 0) return;
  const bool stepping = typed_.size() == 1;
  const int start = std::max(currentRow(), 0);
  for (int step = stepping ? 1 : 0; step <= count(); ++step) {
    const int line = (start + step) % count();
    const QString name = item(line)->text().trimmed();
    if (name.startsWith(typed_, Qt::CaseInsensitive)) {
      // This moves the selection only; the folder changes when the line is activated.
      setCurrentRow(line);
      scrollToItem(item(line));
      return;
    }
  }
}

std::string TDirectoryListBox::LinePath(int line) const {
  const QListWidgetItem* it = item(line);
  return it ? it->data(Qt::UserRole).toByteArray().toStdString() : std::string{};
}

// Each line shows an indented label and carries its full path as user data, which activation and
// LinePath read. For "c:\a\b" the path lines have depths 0 to 2 and the subfolders depth 3, six
// spaces in.
void TDirectoryListBox::Fill() {
  clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  const auto add = [this](const QIcon& icon, const std::string& label, const std::string& path,
                          int depth) {
    auto* line = new QListWidgetItem(icon, QString(depth * 2, QLatin1Char(' ')) + Shown(label));
    line->setData(Qt::UserRole, QByteArray::fromStdString(path));
    addItem(line);
  };
  const std::vector<std::string> chain = PathChain(directory_);
  int depth = 0;
  for (const std::string& folder : chain) {
    add(open, depth == 0 ? folder : ExtractFileName(folder), folder, depth);
    ++depth;
  }
  // Must come before the subfolders are added: the last line is still the shown folder itself.
  setCurrentRow(count() - 1);
  for (const std::string& name : ReadNames(DosToHostPath(directory_), EntryKind::Folder, {})) {
    add(closed, name, IncludeTrailingBackslash(directory_) + name, depth);
  }
}

// ---- TDriveComboBox ------------------------------------------------------------------------

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
  // Each drive is named with what it holds, and its host folder is its tip: the
  // player sees where drive c: really is.
  for (char drive : AvailableDrives()) {
    addItem(QString(QLatin1Char(drive)) + QStringLiteral(": (") + Shown(DriveDescription(drive)) +
                QLatin1Char(')'),
            QVariant(static_cast<int>(drive)));
    setItemData(count() - 1, Shown(DriveHostRoot(drive)), Qt::ToolTipRole);
  }
  // activated fires for the user's choice, not for setCurrentIndex, so ShowDrive cannot start
  // another change of folder.
  connect(this, &QComboBox::activated, this,
          [this](int index) { Guard([&] { SetDrive(static_cast<char>(itemData(index).toInt())); }); });
}

char TDriveComboBox::Drive() const {
  return currentIndex() < 0 ? 'c' : static_cast<char>(currentData().toInt());
}

void TDriveComboBox::ShowDrive(char drive) {
  const int index = findData(static_cast<int>(drive));
  // A letter that is not in the list leaves the choice as it was.
  if (index >= 0 && index != currentIndex()) {
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
  }
}

void TDriveComboBox::SetDrive(char drive) {
  ShowDrive(drive);
  // When the list moves, its DirectoryChanged calls ShowDrive again, which then finds the drive
  // already chosen.
  if (dirList_) dirList_->SetDrive(drive);
}

void TDriveComboBox::SetDirList(TDirectoryListBox* dirList) {
  dirList_ = dirList;
  if (!dirList_) return;
  ShowDrive(dirList_->Drive());
  connect(dirList_, &TDirectoryListBox::DirectoryChanged, this,
          [this] { ShowDrive(dirList_->Drive()); });
}
