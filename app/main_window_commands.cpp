// TMainform: the handlers. They read controls, call the platform and the library, and
// write controls; a user error ends a command with a warning box, a failure with an
// exception that the guard hands to the error display.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <filesystem>
#include <utility>

#include <algorithm>

#include "app/activity_log.h"
#include "app/guide_window.h"
#include "app/other_games.h"
#include "app/logo_cache_form.h"
#include "app/picture_file_mask.h"
#include "app/remembered_places.h"
#include "app/setup_window.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/game_locator_window.h"
#include "app/help_window.h"
#include "app/about_window.h"
#include "app/answers_window.h"
#include "app/ingame_look_window.h"
#include "decal/best_size.h"
#include "decal/decal_build.h"
#include "decal/make_wad.h"
#include "decal/decal_keeping.h"
#include "decal/game_edition.h"
#include "decal/game_folder.h"
#include "decal/steam_game_search.h"
#include "picture_formats/jpeg_decoder.h"
#include "picture_formats/picture_files.h"
#include "platform/dospath.h"
#include "platform/user_folders.h"
#include "platform/system.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/filectrls.h"
#include "platform/ui/image.h"
#include "resample/drawn_resize.h"
#include "resample/filters.h"
#include "resample/load_command.h"
#include "resample/resize_command.h"

namespace {

const QColor kTotalTooLarge(255, 0, 0);
const QColor kTotalFits(0, 128, 0);

std::string TextOf(const QLineEdit* entry) { return entry->text().toStdString(); }
std::string TextOf(const QLabel* label) { return label->text().toStdString(); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Sets an entry's text; true when that changed it. The caller then runs the entry's
// change handler directly, so that its failure ends the caller's command too.
bool SetEntryText(QLineEdit* entry, const std::string& text) {
  if (entry->text() == Q(text)) return false;
  const QSignalBlocker blocker(entry);
  entry->setText(Q(text));
  return true;
}

}  // namespace

void TMainform::FormCreate() {
  ProgramDir = ::ProgramDir();
  StatusBar->SetPanelText(spFilter, "Filter: " + std::string(FilterTable[kDefaultFilterRow].Name));
  // The folder list makes the folder it shows current, so "c:\" is current when the
  // locator is created next. Then it shows the folder of the last picture, or the home
  // folder on a first run; a game folder located in an earlier run is taken again
  // while it still holds the game.
  DirectoryListBox->SetDirectory("c:\\");
  const RememberedPlaces places = ReadRememberedPlaces();
  if (places.pictureFolder.empty() ||
      !DirectoryListBox->SetDirectory(HostToDosPath(places.pictureFolder)))
    DirectoryListBox->SetDirectory("h:\\");
  if (!places.gameFolder.empty() && HoldsGameProgram(places.gameFolder) &&
      FindGameFolderProblem(places.gameFolder) == GameFolderProblem::None) {
    GameDir = ExcludeTrailingBackslash(HostToDosPath(places.gameFolder));
    GameDirLocated = true;
  }
  TickRememberedDestinations(places.destinations);
  resizebutton->setEnabled(false);
  AppendStartupSection(log, ProgramDir);
  if (!GameDirLocated) TakeSteamGame();
  // After the Steam search, so that a game taken from it lists its other games too.
  ShowOtherGames();
  FillScriptTemplate(script);
  ShowEdition();
}

void TMainform::TakeSteamGame() {
  const std::string found = FindSteamGame(HomeFolder()).gameFolder;
  if (found.empty() || !HoldsGameProgram(found) ||
      FindGameFolderProblem(found) != GameFolderProblem::None)
    return;
  GameDir = ExcludeTrailingBackslash(HostToDosPath(found));
  GameDirLocated = true;
  gameFoundAtStart = true;
  const GameEdition edition = CurrentEdition();
  AppendGameFoundSection(log, found, GameDir,
                         std::string(EditionName(edition)) + ": " + DecalWadName(edition));
}

// The splash keeps this window disabled while it shows.
void TMainform::FormShow() { Form2->Show(); }

int TMainform::FullImageBitsPerPixel() {
  switch (PictureToBuild().PixelFormat()) {
    case TPixelFormat::pf1bit: return 1;
    case TPixelFormat::pf4bit: return 4;
    case TPixelFormat::pf8bit: return 8;
    case TPixelFormat::pf15bit: return 15;
    case TPixelFormat::pf16bit: return 16;
    case TPixelFormat::pf24bit: return 24;
    case TPixelFormat::pf32bit: return 32;
    case TPixelFormat::pfDevice:
    case TPixelFormat::pfCustom: return 0;
  }
  return 0;
}

int TMainform::SelectedFilterIndex() const {
  const QRadioButton* const filterButtons[] = {r1, r2, r3, r4, r5, r6, r7};
  for (int row = 0; row < kFilterCount; ++row) {
    if (filterButtons[row]->isChecked()) return row;
  }
  return 0;
}

void TMainform::ShowImageSizePanel() {
  StatusBar->SetPanelText(spImageSize, "Image size: " + TextOf(width) + " x " + TextOf(height) +
                                           " x " + IntToStr(FullImageBitsPerPixel()));
}

// ---- Browsing and loading ----------------------------------------------------------------

void TMainform::FileListBoxClick() {
  previewpanel->SetCaption("");
  const std::string file = FileListBox->FileName();
  TBitmap& preview = previewimage->Picture().Bitmap();
  previewReader->Drop();  // a reading in flight is of another file
  // The preview is read at a reduced scale where the format allows it: a picture of
  // many megapixels shows in a few milliseconds. One that must be read whole is read on
  // a thread of its own, the window answering meanwhile.
  if (!dropped.fileName.empty() && dropped.fileName == file) {
    previewed = std::exchange(dropped, {});
    preview.Exchange(droppedPicture);
    droppedPicture.Assign(nullptr);
  } else if (PreviewReadingTakesLong(file, previewimage->width(), previewimage->height())) {
    previewed = {};
    preview.Assign(nullptr);
    previewimage->Repaint();
    imagesize->setText(QStringLiteral("Size: reading..."));
    previewReader->Start(file, previewimage->width(), previewimage->height());
    return;
  } else {
    dropped = {};
    droppedPicture.Assign(nullptr);
    const FileStamp stamp = FileStampOf(file);
    const PicturePreview read =
        LoadPicturePreview(file, previewimage->width(), previewimage->height(), preview);
    previewed = {file, stamp, read};
  }
  ShowPreviewSize();
}

void TMainform::PreviewRead(PreviewReader::Result& result) {
  if (result.error) {
    imagesize->setText(QString());
    std::rethrow_exception(result.error);
  }
  previewimage->Picture().Bitmap().Exchange(result.picture);
  previewed = {result.fileName, result.stamp, result.read};
  ShowPreviewSize();
}

void TMainform::ShowPreviewSize() {
  const PictureSize size = previewed.read.size;
  imagesize->setText(Q("Size: " + IntToStr(size.width) + " x " + IntToStr(size.height)));
  previewimage->SetStretch(size.width > previewimage->width());
  previewimage->Repaint();
}

bool TMainform::PreviewHoldsWholePicture(const std::string& fileName) const {
  const TGraphic* shown = previewimage->Picture().Graphic();
  return previewed.read.whole && previewed.fileName == fileName && shown != nullptr &&
         !shown->Empty() && previewed.stamp == FileStampOf(fileName);
}

bool TMainform::ShowPictureFile(const std::string& hostPath) {
  const std::string dos = HostToDosPath(hostPath);
  if (!DirectoryListBox->SetDirectory(ExtractFileDir(dos))) return false;
  const std::string name = ExtractFileName(dos);
  for (int i = 0; i < FileListBox->Count(); ++i) {
    if (FileListBox->Item(i) == name) {
      FileListBox->SetItemIndex(i);
      return true;
    }
  }
  return false;
}

void TMainform::loadbitmapbuttonClick() {
  previewReader->Finish();  // the preview read on its own thread, shown now
  if (FileListBox->FileName().empty()) {
    ShowWarning(SSelectBitmapFirst);
    return;
  }
  TBitmap& preview = previewimage->Picture().Bitmap();
  if (preview.Height() == 0 || preview.Width() == 0) {
    ShowWarning(SEmptyBitmap);
    return;
  }
  width->setEnabled(true);
  height->setEnabled(true);
  widthcombo->setEnabled(true);
  heightcombo->setEnabled(true);
  BitmapFileName = FileListBox->FileName();
  loadedStamp = FileStampOf(BitmapFileName);
  if (!fitChosenInMenu) {  // an SVG keeps its shape unless a fit was chosen, as in vexilo-make
    chosenFit = DefaultFitFor(BitmapFileName);
    (chosenFit == PictureFit::Pad ? FitPad1 : FitStretch1)->setChecked(true);
  }
  TBitmap& working = tempimage->Picture().Bitmap();
  if (PreviewHoldsWholePicture(BitmapFileName)) {
    // Read already for the preview: not read again.
    TBitmap decoded;
    decoded.Assign(&preview);
    LoadDecodedPicture(decoded, fullimage->Picture().Bitmap(), working, keyColour);
  } else {
    LoadPicture(BitmapFileName, fullimage->Picture().Bitmap(), working, keyColour);
  }
  keptPicture.Assign(nullptr);    // the full view holds the new picture to build
  LoadedPicture.Assign(nullptr);  // tempimage holds the loaded picture again
  scaledSource.Assign(nullptr);
  scaledDenominator = 0;
  RememberPlaces();
  if (SetEntryText(width, IntToStr(working.Width()))) widthChange();
  if (SetEntryText(height, IntToStr(working.Height()))) heightChange();
  resizebutton->setEnabled(false);
  ShowImageSizePanel();
  AppendLoadedPictureSection(log, BitmapFileName, FullImageBitsPerPixel(), working.Width(),
                             working.Height());
  ShowPictureToBuild();
}

// ---- Size entry ----------------------------------------------------------------------------

void TMainform::SizeEntryChanged(QLineEdit* changed, QLineEdit* other) {
  resizebutton->setEnabled(true);
  if (changed->text().isEmpty() || other->text().isEmpty()) {
    Label7->SetColor(ButtonFaceColor());
    Label7->SetCaption("");
    return;
  }
  // The changed entry is converted first, as it was tested first: when both texts are
  // bad, the error names the one just changed. Two five-character entries can give
  // more than 32 bits ("99999" squared): the total is taken in 64 bits so that it never
  // wraps to a small or negative number.
  const long long changedValue = StrToInt(TextOf(changed));
  const long long total = changedValue * StrToInt(TextOf(other));
  Label7->SetCaption(IntToStr(total));
  Label7->SetColor(total > DecalPixelBudget(CurrentEdition()) ? kTotalTooLarge : kTotalFits);
}

// ---- Game edition ----------------------------------------------------------------------------

GameEdition TMainform::CurrentEdition() const {
  return ResolveEdition(editionChoice, GameDirLocated ? GameDir : std::string());
}

void TMainform::ShowEdition() {
  const GameEdition edition = CurrentEdition();
  const QString editionText = Q(std::string(EditionName(edition)) + ": " +
                                DecalWadName(edition) +
                                (gameFoundAtStart ? " (found in Steam)" : ""));
  editionlabel->setFont(FittingFont(infopanel->font(), editionText, editionlabel->width()));
  editionlabel->setText(editionText);
  editionlabel->setToolTip(
      Q((gameFoundAtStart ? "Half-Life was found in your Steam folders: " +
                                DosToHostPath(GameDir) + ". Locate Halflife chooses another.\n"
                          : std::string()) +
        "Builds write " + std::string(DecalWadName(edition)) + " and take at most " +
        IntToStr(DecalPixelBudget(edition)) + " pixels" +
        (editionChoice == EditionChoice::Automatic
             ? (GameDirLocated ? ", as found in the located game folder."
                               : "; locate the game to find its edition.")
             : ", as chosen in the Game menu.")));
  // The pixel total's colour follows the budget; its tip says that the sides count too.
  Label7->setToolTip(Q("Green within the " + IntToStr(DecalPixelBudget(edition)) +
                       " pixels the " + EditionName(edition) +
                       " edition takes, red above. Make WAD also needs sides of 16, 32, ..., 256."));
  bool ok = false;
  const long long total = Label7->Caption().empty() ? -1 : QString::fromStdString(Label7->Caption()).toLongLong(&ok);
  if (ok) Label7->SetColor(total > DecalPixelBudget(edition) ? kTotalTooLarge : kTotalFits);
}

void TMainform::EditionChosen(EditionChoice choice) {
  editionChoice = choice;
  ShowEdition();
}

void TMainform::widthChange() { SizeEntryChanged(width, height); }

void TMainform::heightChange() { SizeEntryChanged(height, width); }

void TMainform::widthcomboChange() {
  if (SetEntryText(width, widthcombo->currentText().toStdString())) widthChange();
}

void TMainform::heightcomboChange() {
  if (SetEntryText(height, heightcombo->currentText().toStdString())) heightChange();
}

void TMainform::FilterChosen(int row) {
  StatusBar->SetPanelText(spFilter, "Filter: " + std::string(FilterTable[row].Name));
}

void TMainform::r1Click() { FilterChosen(0); }
void TMainform::r2Click() { FilterChosen(1); }
void TMainform::r3Click() { FilterChosen(2); }
void TMainform::r4Click() { FilterChosen(3); }
void TMainform::r5Click() { FilterChosen(4); }
void TMainform::r6Click() { FilterChosen(5); }
void TMainform::r7Click() { FilterChosen(6); }

// ---- Resize ----------------------------------------------------------------------------------

void TMainform::resizebuttonClick() {
  if (TextOf(Label7) == "0") {
    ShowWarning(SZeroSize);
    return;
  }
  if (PictureToBuild().Empty()) {
    ShowWarning(SLoadBitmapFirst);
    return;
  }
  // A size no picture can have is refused before any memory is taken.
  const int newHeight = StrToInt(TextOf(height));
  const int newWidth = StrToInt(TextOf(width));
  if (const std::string refusal = ResizeSizeRefusal(newWidth, newHeight); !refusal.empty()) {
    ShowWarning(refusal);
    return;
  }
  ResizePictureToBuild();
  ShowPictureToBuild();
}

void TMainform::ResizePictureToBuild() {
  StatusBar->SetPanelText(spState, "Working...");
  StatusBar->RepaintNow();
  const FilterEntry& filter = FilterTable[SelectedFilterIndex()];
  const uint32_t t0 = GetTickCount();
  TBitmap& picture = PictureToBuild();
  try {
    // A drawing (an SVG) is drawn again at the size while its file is as it was loaded.
    if (DrawnAtResizeSize(BitmapFileName) && FileStampOf(BitmapFileName) == loadedStamp) {
      DrawPictureAtSize(BitmapFileName, picture, TextOf(width), TextOf(height), chosenFit,
                        keyColour);
    } else {
      const TBitmap& source = ResizeSourceFor(StrToInt(TextOf(width)), StrToInt(TextOf(height)));
      ResizePicture(source, picture, TextOf(width), TextOf(height), filter, chosenFit);
    }
  } catch (...) {
    StatusBar->SetPanelText(spState, "Idle");
    throw;
  }
  const uint32_t t1 = GetTickCount();
  const std::string elapsed = IntToStr(static_cast<uint32_t>(t1 - t0));
  StatusBar->SetPanelText(spState, "Idle");
  Label9->setText(Q(std::string(filter.Name) + "filter"));
  Label10->setText(Q(elapsed + " mS"));
  StatusBar->SetPanelText(spTime, "Time: " + elapsed + " mS");
  ShowImageSizePanel();
  AppendResizeSection(log, filter.Name, picture.Width(), picture.Height());
}

TBitmap& TMainform::PictureToBuild() {
  return keptPicture.Empty() ? fullimage->Picture().Bitmap() : keptPicture;
}

void TMainform::ShowPictureToBuild() {
  TBitmap& shown = fullimage->Picture().Bitmap();
  if (!keptPicture.Empty()) {
    shown.Exchange(keptPicture);
    keptPicture.Assign(nullptr);
  }
  builtLogo.reset();
  if (ChosenKind() == LogoKind::OneColour && !shown.Empty()) {
    TBitmap look;
    OneColourLookOf(OneColourLogoOf(shown, ChosenTint()), look);
    keptPicture.Exchange(shown);
    shown.Exchange(look);
  }
  fullimage->Repaint();
  LogoChanged();
}

// ---- Make WAD ----------------------------------------------------------------------------

const TBitmap& TMainform::ResizeSourceFor(int newWidth, int newHeight) {
  const TBitmap& loaded = ResizeSource();
  if (PictureFileKindOf(BitmapFileName) != PictureFileKind::Jpeg) return loaded;
  const int denominator =
      JpegScaleDenominator(loaded.Width(), loaded.Height(), newWidth, newHeight);
  // A file changed since it was loaded is not read again: the loaded picture is resized.
  if (denominator == 1 || FileStampOf(BitmapFileName) != loadedStamp) return loaded;
  if (scaledDenominator != denominator) {
    ReadWorkingPicture(BitmapFileName, scaledSource, keyColour, newWidth, newHeight);
    scaledDenominator = denominator;
  }
  return scaledSource;
}

const TBitmap& TMainform::ResizeSource() {
  TPicture& working = tempimage->Picture();
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(working.Graphic())) return *bitmap;
  if (!LoadedPicture.Empty()) return LoadedPicture;
  return working.Bitmap();
}

// What a build says, gathered for its result box: a warning box when nothing was kept, a
// file was not made, or the logo may not show as expected; else an information box. It
// goes into the log once the build ends, however it ends.
struct TMainform::BuildNews {
  BuildNews(TStringList& activityLog, bool anythingKept) : log(activityLog), allWell(anythingKept) {}
  ~BuildNews() { AppendBuildResultSection(log, lines); }
  BuildNews(const BuildNews&) = delete;
  BuildNews& operator=(const BuildNews&) = delete;

  void Problem(const std::string& line) {
    lines.push_back(line);
    allWell = false;
  }

  TStringList& log;
  std::vector<std::string> lines;
  std::vector<std::string> menuLogos;  // DOS paths, listed after everything else
  bool allWell;
};

bool TMainform::PrepareBuild() {
  if (PictureToBuild().Empty()) {
    ShowWarning(SLoadBitmapFirst);
    return false;
  }
  // The entered size is the size built: the picture is resized to it first when it is
  // not the picture's, once the size has passed the build's checks.
  const int newHeight = StrToInt(TextOf(height));
  const int newWidth = StrToInt(TextOf(width));
  if (const std::string refusal =
          MakeWadSizeRefusal(newWidth, newHeight, GameDirLocated, CurrentEdition());
      !refusal.empty()) {
    ShowWarning(refusal);
    return false;
  }
  if (newWidth != PictureToBuild().Width() || newHeight != PictureToBuild().Height())
    ResizePictureToBuild();

  // The build replaces the full view's picture by the logo: the picture to build goes
  // there, and stays kept for the next build.
  TBitmap& shown = fullimage->Picture().Bitmap();
  if (keptPicture.Empty())
    keptPicture.Assign(&shown);
  else
    shown.Assign(&keptPicture);
  return true;
}

MakeWadState TMainform::BuildState() {
  MakeWadState state{fullimage->Picture(),
                     tempimage->Picture(),
                     GameDirLocated,
                     GameDir,
                     ProgramDir,
                     {.cs = cs->isChecked(),
                      .tfc = tfc->isChecked(),
                      .save = save->isChecked(),
                      .hl = hl->isChecked(),
                      .edition = CurrentEdition(),
                      .mods = TickedOtherGames(*othergames)},
                     {script, batch, Memo1},
                     ChosenColours(),
                     alphaThreshold};
  state.kind = ChosenKind();
  state.tint = ChosenTint();
  state.menuLogo = MenuLogo1->isChecked();
  return state;
}

MakeWadView TMainform::BuildView(const DecalBoxes& boxes, BuildNews& news) {
  MakeWadView view;
  view.refuse = [](const std::string& message) { ShowWarning(message); };
  // Before the build puts its raster image into tempimage: keep the loaded picture for
  // "&Resize".
  view.checksPassed = [this] {
    if (const auto* loaded = dynamic_cast<const TBitmap*>(tempimage->Picture().Graphic()))
      LoadedPicture.Assign(loaded);
  };
  view.setState = [this](const std::string& text) {
    StatusBar->SetPanelText(spState, text);
    StatusBar->RepaintNow();  // painted before the window stops responding
  };
  view.setTime = [this](const std::string& text) { StatusBar->SetPanelText(spTime, text); };
  view.scriptWritten = [this](const std::string& scriptHeader) {
    AppendBuildSection(log, scriptHeader, GameDir);
  };
  // Warnings also go to the log at once.
  view.warn = [this, &news](const std::string& message) {
    AppendWarningSection(log, message);
    news.Problem(message);
  };
  view.note = [&news](const std::string& message) { news.lines.push_back(message); };
  view.batchDone = [this, &news, boxes](const DecalReport& report) {
    news.lines.insert(news.lines.end(), report.lines.begin(), report.lines.end());
    // A warning of the check (or of the setup check) makes it a warning box too.
    if (!report.allMade) news.allWell = false;
    for (const std::string& line : report.lines)
      if (line.starts_with("warning: ")) news.allWell = false;
    ShowBuildSummary(DecalDestinations(GameDir, boxes), report);
  };
  view.menuLogoWritten = [&news](const std::string& path) { news.menuLogos.push_back(path); };
  return view;
}

void TMainform::makewadbuttonClick() {
  if (!PrepareBuild()) return;
  MakeWadState state = BuildState();
  BuildNews news(log, !DecalDestinations(GameDir, state.boxes).empty());
  const MakeWadView view = BuildView(state.boxes, news);
  buildlabel->setText(QString());
  MakeWadOutcome outcome;
  try {
    // The batch file is quick (a few milliseconds); waiting for it lets the window say
    // what it made, and keep the Steam edition's files in place.
    outcome = MakeWad(state, view, BatchStart::HiddenAndWait);
  } catch (...) {
    // A failed step leaves the picture to build shown, and the state panel idle.
    StatusBar->SetPanelText(spState, "Idle");
    ShowPictureToBuild();
    throw;
  }
  if (outcome == MakeWadOutcome::Refused) {
    ShowPictureToBuild();
    return;
  }
  if (outcome == MakeWadOutcome::BatchFailed) news.Problem("The batch file did not run to its end.");
  for (const std::string& path : news.menuLogos) news.lines.push_back("menu logo: " + path);
  ShowBuiltLogo(state.kind);
  ShowBuildResult(news.lines, news.allWell);
}

void TMainform::ShowBuiltLogo(LogoKind kind) {
  TBitmap& shown = fullimage->Picture().Bitmap();
  builtLogo = IndexedLogoOfBitmap(shown);
  if (kind == LogoKind::OneColour) {
    TBitmap look;
    OneColourLookOf(*builtLogo, look);
    shown.Exchange(look);
  }
  fullimage->Repaint();
  LogoChanged();
}

void TMainform::ShowBuildSummary(const std::vector<DecalDestination>& destinations,
                                 const DecalReport& report) {
  std::vector<std::string> made;
  for (const DecalDestination& destination : destinations)
    for (const std::string& line : report.lines)
      if (line.starts_with("made " + destination.label + " ")) made.push_back(destination.label);
  std::string summary;
  if (destinations.empty())
    summary = "nothing kept: no box ticked";
  else if (made.size() == destinations.size())
    summary = "made " + (made.size() == 1 ? made[0] : IntToStr(made.size()) + " logo files");
  else
    summary = "made " + IntToStr(made.size()) + " of " + IntToStr(destinations.size()) +
              " logo files";
  std::string all;
  for (const std::string& line : report.lines) all += (all.empty() ? "" : "\n") + line;
  buildlabel->setFont(FittingFont(infopanel->font(), Q(summary), buildlabel->width()));
  buildlabel->setText(Q(summary));
  buildlabel->setToolTip(Q(all));
}

void TMainform::ShowBuildResult(const std::vector<std::string>& lines, bool allWell) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  if (allWell)
    Dialogs().Information("Make WAD", text);
  else
    ShowWarning(text);
}

// ---- In-game look ------------------------------------------------------------------------

void TMainform::LookClick() {
  Lookform->Show();
  Lookform->Follow(LookSubjectNow());
}

LookSubject TMainform::LookSubjectNow() {
  return {PictureToBuild(), builtLogo ? &*builtLogo : nullptr, ChosenKind(), ChosenTint(),
          ChosenColours(), alphaThreshold};
}

// The caches of the located game's mod folders; a file dialog when there are none.
void TMainform::LogoCache1Click() { LogoCacheform->ShowFor(GameDirLocated ? GameDir : ""); }

void TMainform::LogoChanged() {
  if (Lookform && Lookform->Visible()) Lookform->Follow(LookSubjectNow());
}

void TMainform::OtherTintClick() {
  const std::optional<ChosenColour> chosen = Dialogs().ChooseColour(
      "Colour of the one-colour logo", {otherTint.red, otherTint.green, otherTint.blue});
  if (!chosen) {
    lastColoursItem->setChecked(true);
    return;
  }
  otherTint = {chosen->red, chosen->green, chosen->blue};
  lastColoursItem = OtherTint1;
  ShowPictureToBuild();
}

// ---- The picture: opening, its best size, fit and transparency -------------------------

void TMainform::OpenPictureFile(const std::string& hostPath) {
  // The file is read before the lists move to it: a file that is not a picture Vexilo
  // reads is refused once, and the lists stay where they are.
  if (PictureFileKindOf(hostPath) == PictureFileKind::Unknown) {
    ShowWarning("Vexilo cannot open " + hostPath +
                ": it reads BMP, PNG, JPEG, GIF, WebP, HEIC, AVIF and SVG pictures.");
    return;
  }
  const std::string dos = HostToDosPath(hostPath);
  const FileStamp stamp = FileStampOf(dos);
  TBitmap read;
  const PicturePreview preview =
      LoadPicturePreview(dos, previewimage->width(), previewimage->height(), read);
  dropped = {dos, stamp, preview};
  droppedPicture.Exchange(read);
  if (!ShowPictureFile(hostPath)) {
    dropped = {};
    droppedPicture.Assign(nullptr);
    ShowWarning("Vexilo cannot open " + hostPath + ": its folder cannot be shown.");
    return;
  }
  loadbitmapbuttonClick();
}

void TMainform::Open1Click() {
  const std::string file = Dialogs().OpenFile("Open a picture",
                                              DosToHostPath(DirectoryListBox->Directory()),
                                              PictureFileDialogFilter());
  if (!file.empty()) OpenPictureFile(file);
}

void TMainform::bestsizebuttonClick() {
  const TBitmap& loaded = ResizeSource();
  if (PictureToBuild().Empty() || loaded.Empty()) {
    ShowWarning(SLoadBitmapFirst);
    return;
  }
  const DecalSize best = BestDecalSize(loaded.Width(), loaded.Height(), CurrentEdition());
  if (SetEntryText(width, IntToStr(best.width))) widthChange();
  if (SetEntryText(height, IntToStr(best.height))) heightChange();
  resizebutton->setEnabled(true);
}

void TMainform::FitChosen(PictureFit fit) {
  chosenFit = fit;
  fitChosenInMenu = true;
}

void TMainform::ReloadPicture() {
  if (BitmapFileName.empty()) return;
  LoadPicture(BitmapFileName, fullimage->Picture().Bitmap(), tempimage->Picture().Bitmap(),
              keyColour);
  keptPicture.Assign(nullptr);
  LoadedPicture.Assign(nullptr);
  scaledSource.Assign(nullptr);
  scaledDenominator = 0;
  loadedStamp = FileStampOf(BitmapFileName);
  resizebutton->setEnabled(true);
  ShowImageSizePanel();
  ShowPictureToBuild();
}

void TMainform::KeyColour1Click() {
  const ChosenColour start = keyColour ? ChosenColour{keyColour->red, keyColour->green, keyColour->blue}
                                       : ChosenColour{0, 255, 0};
  const auto chosen = Dialogs().ChooseColour("Transparent colour", start);
  if (!chosen) return;
  keyColour = KeyColour{chosen->red, chosen->green, chosen->blue};
  NoKeyColour1->setEnabled(true);
  ReloadPicture();
}

void TMainform::NoKeyColour1Click() {
  keyColour.reset();
  NoKeyColour1->setEnabled(false);
  ReloadPicture();
}

void TMainform::AlphaThreshold1Click() {
  const auto value = Dialogs().AskNumber(
      "Transparency threshold",
      "Pixels less opaque than this percentage are see-through in the logo:", alphaThreshold, 0,
      100);
  if (!value) return;
  alphaThreshold = *value;
  ShowPictureToBuild();
}

void TMainform::RememberPlaces() {
  RememberedPlaces places;
  if (!BitmapFileName.empty()) places.pictureFolder = DosToHostPath(ExtractFileDir(BitmapFileName));
  if (GameDirLocated) places.gameFolder = DosToHostPath(GameDir);
  places.destinations = TickedDestinations();
  places.destinations->insert(places.destinations->end(), unlistedOtherGames.begin(),
                              unlistedOtherGames.end());
  WriteRememberedPlaces(places);
}

std::vector<std::string> TMainform::TickedDestinations() const {
  std::vector<std::string> ticked;
  if (cs->isChecked()) ticked.push_back(kCounterStrikeMod);
  if (tfc->isChecked()) ticked.push_back(kTeamFortressMod);
  if (hl->isChecked()) ticked.push_back(kHalfLifeMod);
  for (std::string& game : TickedOtherGames(*othergames)) ticked.push_back(std::move(game));
  return ticked;
}

void TMainform::TickRememberedDestinations(
    const std::optional<std::vector<std::string>>& remembered) {
  const std::vector<std::string> ticked =
      remembered.value_or(std::vector<std::string>{kCounterStrikeMod});
  const auto named = [&](const char* mod) {
    return std::find(ticked.begin(), ticked.end(), mod) != ticked.end();
  };
  const QSignalBlocker csBlocker(cs), tfcBlocker(tfc), hlBlocker(hl);
  cs->setChecked(named(kCounterStrikeMod));
  tfc->setChecked(named(kTeamFortressMod));
  hl->setChecked(named(kHalfLifeMod));
  unlistedOtherGames.clear();
  for (const std::string& game : ticked)
    if (game != kCounterStrikeMod && game != kTeamFortressMod && game != kHalfLifeMod)
      unlistedOtherGames.push_back(game);
}

void TMainform::ShowOtherGames() {
  std::vector<std::string> ticked = TickedOtherGames(*othergames);
  ticked.insert(ticked.end(), unlistedOtherGames.begin(), unlistedOtherGames.end());
  const std::vector<ListedGame> games =
      GameDirLocated ? OtherGamesOf(DosToHostPath(GameDir)) : std::vector<ListedGame>{};
  FillOtherGames(*othergames, games, ticked);
  const std::vector<std::string> listed = ListedOtherGames(*othergames);
  unlistedOtherGames.clear();
  for (const std::string& game : ticked)
    if (std::find(listed.begin(), listed.end(), game) == listed.end() &&
        std::find(unlistedOtherGames.begin(), unlistedOtherGames.end(), game) ==
            unlistedOtherGames.end())
      unlistedOtherGames.push_back(game);
}

// ---- Other windows and leaving -------------------------------------------------------------

void TMainform::GameLocated(const std::string& dosFolder) {
  GameDir = dosFolder;
  GameDirLocated = true;
  // The player's own choice now, whether or not it is the folder found at start.
  gameFoundAtStart = false;
  ShowEdition();
  ShowOtherGames();
  RememberPlaces();
}

void TMainform::locatebuttonClick() {
  // The locator opens at the game folder in use, else at the game in the Steam folders;
  // it offers every one found in any case.
  if (!GameDirLocated || !Locateform->DirectoryListBox1->SetDirectory(GameDir))
    Locateform->OpenAtSteamGame();
  else
    Locateform->OfferSteamGames();
  Locateform->Show();
}
void TMainform::HelpbuttonClick() { helpform->Show(); }
void TMainform::Help1Click() { helpform->Show(); }
void TMainform::fgabuttonClick() { fagform->Show(); }
void TMainform::FAG1Click() { fagform->Show(); }
void TMainform::About1Click() { aboutform->Show(); }
void TMainform::Guide1Click() { Guideform->Show(); }

void TMainform::SetupCheck1Click() {
  Setupform->Check(GameDirLocated ? DosToHostPath(GameDir) : std::string(), CurrentEdition());
  Setupform->Show();
}

void TMainform::exitbuttonClick() {
  // Only this way out keeps the log: in the program's folder, or in the user's state
  // folder where an installed copy's folder cannot be written. The button always leaves;
  // a log that cannot be saved anywhere is named in the error display first.
  try {
    SaveActivityLog(log, ProgramDir);
  } catch (...) {
    Application().HandleException(std::current_exception());
  }
  Close();
}

void TMainform::Exit1Click() { Close(); }
