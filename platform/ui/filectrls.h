// The linked drive, folder and file lists, over the DOS drives of platform/dospath.
//
// TDriveComboBox lists the drives, each with what it holds ("c: (Vexilo files)",
// "h: (home)", "z: (/)") and its host folder as the tip; choosing one shows that drive
// in the linked folder list, at the folder it last showed there (its root at first).
// TDirectoryListBox shows the current folder's path, one line per folder from the
// drive root down, and then its subfolders; activating a line (double click or Enter)
// goes there. Typing selects the next line whose folder name starts with the typed
// letters (the lines' indentation is not part of the name). The folder it shows is made the process's current folder (SetCurrentDir),
// and the linked file list follows it.
// TFileListBox lists the files of its folder whose names match its mask (several
// patterns may be separated by ";", letter case ignored), sorted without regard to case,
// names as they are on disk. It signals Change each time it reads its folder anew and
// each time its selection changes, and Click when an entry is selected (by mouse, keys
// or SetItemIndex) and when the selected entry is clicked again. The new selection is
// painted before either signal, so a box a handler shows appears over the list as it
// now is. After a new read nothing is selected.
//
// Folders are DOS paths without a trailing separator, except the root of a drive ("c:\").
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <map>
#include <string>
#include <vector>

class TFileListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TFileListBox(QWidget* parent);

  std::string Mask() const { return mask_; }
  void SetMask(const std::string& mask);  // reads the folder anew
  std::string Directory() const { return directory_; }
  void SetDirectory(const std::string& directory);  // reads the folder anew
  // Reads the folder anew.
  void Update();

  int Count() const { return static_cast<int>(names_.size()); }
  const std::string& Item(int index) const { return names_.at(index); }
  // The whole text: every entry followed by CR LF.
  std::string Text() const;

  int ItemIndex() const { return currentRow(); }
  // Selects an entry as the user would (-1 for none); signals Change and Click.
  void SetItemIndex(int index);
  // The selected entry's full path (the folder and its name joined by a separator),
  // empty when nothing is selected.
  std::string FileName() const;

  // A text shown in place of the entries (empty: the entries show).
  void SetNotice(const std::string& notice);
  std::string Notice() const { return notice_; }

 signals:
  void Change();
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void SelectionChanged();

  std::string mask_ = "*.*";
  std::string directory_;
  std::string notice_;
  std::vector<std::string> names_;
  bool reading_ = false;
};

class TDirectoryListBox : public QListWidget {
  Q_OBJECT

 public:
  // Starts at the process's current folder.
  explicit TDirectoryListBox(QWidget* parent);

  std::string Directory() const { return directory_; }
  // Shows a folder (DOS or host path, any letter case): makes it current, lists it and
  // hands it to the linked file list. A folder that does not exist changes nothing and
  // gives false.
  bool SetDirectory(const std::string& path);
  char Drive() const;
  // Shows a drive at the folder this list last showed on it (its root at first).
  void SetDrive(char drive);

  void SetFileList(TFileListBox* fileList);
  TFileListBox* FileList() const { return fileList_; }

  // The folder each line stands for, top to bottom.
  std::string LinePath(int line) const;

  void keyboardSearch(const QString& search) override;

 signals:
  void DirectoryChanged();

 private:
  void Fill();

  std::string directory_;
  std::map<char, std::string> lastOnDrive_;
  TFileListBox* fileList_ = nullptr;
  QString typed_;           // the letters typed so far
  qint64 lastTypedAt_ = 0;  // milliseconds, QDateTime's clock
};

class TDriveComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TDriveComboBox(QWidget* parent);

  char Drive() const;
  // Chooses a drive as the user would: the linked folder list shows it.
  void SetDrive(char drive);
  // Links the folder list; the combo box then also follows the list's drive.
  void SetDirList(TDirectoryListBox* dirList);

 private:
  void ShowDrive(char drive);

  TDirectoryListBox* dirList_ = nullptr;
};
