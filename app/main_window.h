// The main window TMainform. It owns the program's state for the whole run (the
// game folder, the loaded file's path, the program's folder), the main picture
// (fullimage, shown) and the working picture (tempimage, hidden, the file as loaded),
// and the hidden line lists log, script, batch and Memo1.
//
// A build ("&Make WAD") leaves the 256-colour raster image of the build in tempimage,
// which then no longer holds the picture as loaded. So that "&Resize" still works from
// the loaded picture after a build, the window keeps that picture aside when a build
// first replaces it, and resizes from it while tempimage holds no platform bitmap.
//
// The picture a build is made from is the main picture as Load and Resize left it (the
// picture to build), never a build's output. The full view (fullimage) shows it; with a
// one-colour logo chosen, its one-colour look (the tint, the picture's levels as
// opacity); after a build, the logo built (for a one-colour logo, its look), until the
// picture or the logo's settings change. While the full view shows anything else, the
// picture to build is kept aside. A build whose entered size is not the picture's
// resizes to it first, as "&Resize" would.
//
// Controls sit at the pixel places of the window definition; handlers carry the names
// of their control and event and run inside the application's guard, so a failure
// ends the command and goes to the error display.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/preview_reader.h"
#include "app/ingame_look_window.h"
#include "decal/decal_keeping.h"
#include "decal/game_edition.h"
#include "decal/logo_colours.h"
#include "decal/make_wad.h"
#include "decal/mono_logo.h"
#include "picture_formats/picture_files.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "platform/ui/form.h"
#include "resample/load_command.h"
#include "resample/picture_fit.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TImage;
class TLabel;
class TPanel;
class TStatusBar;

// Status bar panels by index.
enum StatusPanel { spImageSize = 0, spFilter = 1, spTime = 2, spState = 3 };

class TMainform : public TForm {
 public:
  TMainform();
  ~TMainform() override;

  // ---- Controls ----
  TPanel* loadfilepanel;
  TDriveComboBox* DriveComboBox;
  TDirectoryListBox* DirectoryListBox;
  TFileListBox* FileListBox;
  TPanel* previewpanel;
  TImage* previewimage;
  QLabel* imagesize;
  QPushButton* loadbitmapbutton;
  QPushButton* lookbutton;  // opens the in-game look (TLookform)

  TPanel* Panel1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label1;
  QLineEdit* width;
  QLineEdit* height;
  QComboBox* widthcombo;
  QComboBox* heightcombo;
  TLabel* Label7;
  QPushButton* bestsizebutton;  // "Best si&ze": the entries take the best logo size

  TPanel* fullviewpanel;
  TImage* fullimage;
  TImage* tempimage;
  // The hidden multi-line lists: batch lines, lump-script template, activity log and
  // the copy line.
  TStringList batch;
  TStringList script;
  TStringList log;
  TStringList Memo1;

  TPanel* Panel4;
  QPushButton* resizebutton;
  QPushButton* locatebutton;
  QPushButton* makewadbutton;
  QPushButton* Helpbutton;
  QPushButton* fgabutton;
  QPushButton* exitbutton;
  QLabel* Label11;
  QRadioButton* r1;
  QRadioButton* r2;
  QRadioButton* r3;
  QRadioButton* r4;
  QRadioButton* r5;
  QRadioButton* r6;
  QRadioButton* r7;
  QLabel* Label12;
  QCheckBox* cs;
  QCheckBox* tfc;
  QCheckBox* save;
  QCheckBox* hl;       // "Half-Life": the valve folder, Half-Life itself
  QFrame* Bevel1;
  QLabel* Label15;           // "Other games:"
  QListWidget* othergames;   // the located install's other games, each with a box

  TPanel* infopanel;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label9;
  QLabel* Label10;
  QLabel* Label13;      // "Game edition:"
  QLabel* editionlabel; // the edition builds are made for and the file they write
  QLabel* Label14;      // "Last build:"
  QLabel* buildlabel;   // how many logo files the last build made

  TStatusBar* StatusBar;

  QMenu* File1;
  QAction* Look1;  // "&In-game look...": the same as lookbutton
  QAction* LogoCache1;  // "Open &logo cache...": the logo cache window (TLogoCacheform)
  QAction* Open1;  // the desktop's file dialog for a picture
  QAction* Exit1;
  QMenu* Info1;
  QAction* Help1;
  QAction* FAG1;
  QAction* About1;
  QMenu* Game1;              // the edition a build is made for
  QAction* EditionAuto1;     // found from the located game folder
  QAction* EditionSteam1;
  QAction* EditionOriginal1;
  QAction* SetupCheck1;      // "&Check my logo setup...": the setup check window
  // "H&elp", the last menu ("&Help" is the Help button's letter): the player's guide.
  QMenu* Help2;
  QAction* Guide1;           // "&Player's guide", also F1
  // The logo's colours (decal/logo_colours.h): three exclusive checkable items,
  // "&Reduced colours" checked at start.
  QMenu* Colours1;
  QAction* ReducedColours1;
  QAction* ClassicColours1;
  QAction* BestPalette1;
  // One-colour logos (decal/mono_logo.h), in the same exclusive group: the submenu
  // "&One colour" with the game menu's nine colours, then "&Other colour..." (the colour
  // chooser). Checking one of them makes the build a one-colour logo.
  QMenu* OneColour1;
  std::vector<QAction*> TintItems;  // in the order of kMenuTints
  QAction* OtherTint1;
  // Checkable, outside the group: a one-colour build also writes "logos\vexilo.bmp" into
  // each mod folder for the game's own menu (decal/menu_logo.h).
  QAction* MenuLogo1;
  // The picture: its best size, how it meets a size of another shape (three exclusive
  // items, stretch checked at start), a colour made see-through, the alpha threshold.
  QMenu* Picture1;
  QAction* BestSize1;
  QAction* FitStretch1;
  QAction* FitCrop1;
  QAction* FitPad1;
  QAction* KeyColour1;
  QAction* NoKeyColour1;
  QAction* AlphaThreshold1;

  // ---- Handlers ----
  void FormCreate();
  void FileListBoxClick();
  // Browses to a picture file given by its host path (the program's argument, as a file
  // manager opens a picture with it) and selects it, so the preview shows it; false
  // when its folder or the file is not there.
  bool ShowPictureFile(const std::string& hostPath);
  void loadbitmapbuttonClick();
  void exitbuttonClick();
  void Exit1Click();
  void locatebuttonClick();
  void HelpbuttonClick();
  void fgabuttonClick();
  void Help1Click();
  void FAG1Click();
  void About1Click();
  void widthChange();
  void heightChange();
  void widthcomboChange();
  void heightcomboChange();
  void r1Click();
  void r2Click();
  void r3Click();
  void r4Click();
  void r5Click();
  void r6Click();
  void r7Click();
  void resizebuttonClick();
  void makewadbuttonClick();
  void EditionChosen(EditionChoice choice);
  void Open1Click();
  void bestsizebuttonClick();
  void FitChosen(PictureFit fit);
  void KeyColour1Click();
  void NoKeyColour1Click();
  void AlphaThreshold1Click();
  // A picture file dropped on the window or chosen in the file dialog (host path):
  // browsed to and loaded as "&Load Bitmap" does.
  void OpenPictureFile(const std::string& hostPath);

  // Bits per pixel of the picture to build by its pixel format (device-dependent and
  // custom give 0).
  int FullImageBitsPerPixel();
  // The filter-table row of the first checked filter button, r1 to r7; 0 when none is.
  int SelectedFilterIndex() const;
  // The edition a build is made for: the menu's choice applied to the located folder.
  GameEdition CurrentEdition() const;
  // Shows the edition and its file, and colours the pixel total by its budget.
  void ShowEdition();
  // The locator confirmed dosFolder: it is the game folder from now on, its edition and
  // other games shown, and kept for the next run.
  void GameLocated(const std::string& dosFolder);
  // True while the game folder is the one found in the Steam folders at start.
  bool GameFoundAtStart() const { return gameFoundAtStart; }
  // The colours the "Colours" menu has checked.
  LogoColours ChosenColours() const;
  // A colour logo, or a one-colour logo in the tint the "Colours" menu has checked.
  LogoKind ChosenKind() const;
  LogoTint ChosenTint() const;
  // True while the full view shows the logo the last build made (until a Load, a Resize
  // or a change of the logo's settings); BuiltLogo is that logo.
  bool ShowsBuiltLogo() const { return builtLogo.has_value(); }
  const IndexedLogo& BuiltLogo() const { return *builtLogo; }
  // The picture a build is made from: the main picture as Load and Resize left it.
  TBitmap& PictureToBuild();
  void LookClick();
  void LogoCache1Click();
  void OtherTintClick();
  void SetupCheck1Click();
  void Guide1Click();
  // Lists the other games of the located install (none before a folder is located),
  // keeping the ticks of the games listed before and those remembered.
  void ShowOtherGames();
  // The destinations the boxes tick, in the order of their WADs: "cstrike", "tfc",
  // "valve", then the other games.
  std::vector<std::string> TickedDestinations() const;

  // Read access to the private state.
  bool GetGameDirLocated() const { return GameDirLocated; }
  const std::string& GetGameDir() const { return GameDir; }
  const std::string& GetBitmapFileName() const { return BitmapFileName; }
  const std::string& GetProgramDir() const { return ProgramDir; }
  PictureFit GetFit() const { return chosenFit; }
  const std::optional<KeyColour>& GetKeyColour() const { return keyColour; }
  int GetAlphaThreshold() const { return alphaThreshold; }

 protected:
  void FormShow() override;

 private:
  void CreateControls();
  void ConnectHandlers();
  void SizeEntryChanged(QLineEdit* changed, QLineEdit* other);
  void ShowImageSizePanel();
  // What r1Click ... r7Click share: the filter panel names the row's filter.
  void FilterChosen(int row);
  // The picture "&Resize" samples from: tempimage's bitmap, or the loaded picture kept
  // aside once a build has replaced it.
  const TBitmap& ResizeSource();
  // The picture a resize to newWidth x newHeight samples from: ResizeSource, or for a
  // JPEG that this size lets be read at a reduced scale, the file read so, as
  // vexilo-make reads it for the size: both then resize the very same picture.
  const TBitmap& ResizeSourceFor(int newWidth, int newHeight);
  // Reads the loaded file again, as "&Load Bitmap" did (after the key colour changed).
  void ReloadPicture();
  // Keeps the picture folder, the game folder and the ticked destinations for the next
  // run.
  void RememberPlaces();
  // Ticks the destinations remembered from the last run (Counter-Strike on a first run).
  void TickRememberedDestinations(const std::optional<std::vector<std::string>>& remembered);
  // Takes the game in the player's Steam folders as located, when there is one.
  void TakeSteamGame();
  // Resizes the picture to build to the entered size, as "&Resize" does after its
  // checks: the status bar, the resize labels, the log; the picture is unchanged and the
  // state panel "Idle" again when it fails.
  void ResizePictureToBuild();
  // Shows the picture to build in the full view, or its one-colour look; the built logo
  // is no longer shown.
  void ShowPictureToBuild();
  // "&Make WAD" in its steps. PrepareBuild: the picture and the entered size checked,
  // the picture resized to it, the picture to build in the full view; false after a
  // refusal. BuildState, BuildView: what MakeWad reads of the window and tells it.
  // ShowBuiltLogo: the full view shows the logo built.
  struct BuildNews;
  bool PrepareBuild();
  MakeWadState BuildState();
  MakeWadView BuildView(const DecalBoxes& boxes, BuildNews& news);
  void ShowBuiltLogo(LogoKind kind);
  // After a build: the whole of what it did and left, in an information box, or in a
  // warning box when anything went wrong or nothing was kept.
  void ShowBuildResult(const std::vector<std::string>& lines, bool allWell);
  // The info panel's "Last build:" row: how many of the logo files were made, every line
  // of the report in its tip.
  void ShowBuildSummary(const std::vector<DecalDestination>& destinations,
                        const DecalReport& report);

  EditionChoice editionChoice = EditionChoice::Automatic;
  bool GameDirLocated = false;
  std::string GameDir;
  std::string BitmapFileName;
  std::string ProgramDir;
  PictureFit chosenFit = PictureFit::Stretch;
  bool fitChosenInMenu = false;  // until then the fit follows the picture (DefaultFitFor)
  std::optional<KeyColour> keyColour;
  int alphaThreshold = 50;

  // The main picture or the logo's colours changed: the in-game look follows.
  void LogoChanged();
  // What the in-game look is to show now.
  LookSubject LookSubjectNow();

  std::optional<IndexedLogo> builtLogo;  // while the full view shows it
  bool gameFoundAtStart = false;
  LogoTint otherTint = kMenuTints[0].tint;
  QAction* lastColoursItem = nullptr;  // checked again when the colour chooser is cancelled

  // The loaded picture, kept when a build replaces tempimage's bitmap; empty until then.
  TBitmap LoadedPicture;

  // Ticked other games that the located install does not hold (or not yet, before a
  // folder is located): kept, so that they are ticked again where they are listed.
  std::vector<std::string> unlistedOtherGames;
  // The picture to build while the full view shows something else; empty while the full
  // view shows it.
  TBitmap keptPicture;
  // The loaded JPEG read again at a reduced scale for a resize, and that scale's
  // denominator (0: none read); the loaded file's stamp when it was loaded.
  TBitmap scaledSource;
  int scaledDenominator = 0;
  FileStamp loadedStamp;

  // The file the preview shows and what reading it gave. "&Load Bitmap" takes the
  // picture from the preview when that is the whole picture of the file, unchanged since.
  struct PreviewedFile {
    std::string fileName;
    FileStamp stamp;
    PicturePreview read;
  };
  PreviewedFile previewed;
  bool PreviewHoldsWholePicture(const std::string& fileName) const;
  // A dropped file, read before the lists go to it; the preview takes it from here.
  PreviewedFile dropped;
  TBitmap droppedPicture;
  // A large picture without a reduced reading is read for the preview on a thread of
  // its own; PreviewRead shows it once read.
  std::unique_ptr<PreviewReader> previewReader;
  void PreviewRead(PreviewReader::Result& result);
  // The preview's size label and stretch, for the picture's own size.
  void ShowPreviewSize();
};

extern TMainform* Mainform;
