// The logo cache window, for server admins: every logo a mod folder's custom.hpk holds,
// each as a thumbnail drawn as the game draws it, with its MD5, size and kind; the
// selected one larger; Export (its WAD and its picture, named by MD5), Remove (after a
// question, with a backup of the cache first) and Copy MD5 (for ban lists). A broken
// entry shows as broken, with the rule it breaks. The reading, checking, drawing and
// removing are the core's (hpk/), the same code as `vexilo-make hpk`.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/form.h"

class LogoCacheModel;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QTreeView;
class TPanel;

// After a removal; the last %s is the backup, or the backup folder when it already held
// a copy of the same bytes.
inline constexpr const char* SCacheRemoved = "Removed %s; a copy of the old cache is in %s.";
inline constexpr const char* SCacheRemovedAll =
    "Removed every logo, so the cache is deleted; a copy of it is in %s.";

class TLogoCacheform : public TForm {
 public:
  TLogoCacheform();
  ~TLogoCacheform() override;

  QLabel* Label1;          // "Cache:"
  QComboBox* cachecombo;   // the game's caches and the ones opened
  QPushButton* openbutton;  // the desktop's file dialog for any cache
  QLabel* summarylabel;    // the cache's file, logos, bytes and broken ones
  QTreeView* entrylist;
  TPanel* bigpanel;
  QLabel* bigimage;      // the selected logo as the game draws it, enlarged by whole steps
  QLabel* detailslabel;  // the selected entry's record and verdict
  QLabel* statuslabel;   // what the last command did
  QPushButton* exportbutton;
  QPushButton* removebutton;
  QPushButton* copybutton;
  QPushButton* closebutton;

  // Lists the caches of the game folder (a DOS or host path; empty when none is
  // located), opens the first when none is open yet, or asks for a file when the game
  // has none, then shows the window (unless nothing was opened).
  void ShowFor(const std::string& gameFolder);
  // Opens a cache file (host path); a cache the reader refuses is named in a warning
  // and the window shows none.
  void OpenCache(const std::string& hostPath);
  const std::string& CachePath() const { return cachePath_; }
  LogoCacheModel& Model() { return *model_; }

  void openbuttonClick();
  void exportbuttonClick();
  void removebuttonClick();
  void copybuttonClick();

  // The selected rows, in the list's order.
  std::vector<int> SelectedRows() const;

 private:
  void SelectionChanged();
  void ShowSummary();
  void InspectWhileIdle();
  void AddCacheChoice(const std::string& hostPath);

  LogoCacheModel* model_;
  QTimer* idleInspection_;
  std::string cachePath_;
  std::string gameFolder_;  // host path, for the file dialog
  std::string exportFolder_;
};

extern TLogoCacheform* LogoCacheform;
