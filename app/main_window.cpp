// TMainform: construction of the window, its controls at their places, and the wiring
// of every control to its handler.
#include "app/main_window.h"

#include <functional>

#include <QActionGroup>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include "app/picture_file_mask.h"
#include "platform/dospath.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/filectrls.h"
#include "platform/ui/mnemonics.h"
#include "platform/ui/image.h"

// Set first thing in the constructor and cleared by the destructor, so it is null before the
// window exists and after it is gone.
TMainform* Mainform = nullptr;

namespace {

const char* const kCaption = "Vexilo - Beta 2.3 - By the Vexilo project team";

// Hands back the same pointer with its own type, so that a control can be created, placed and
// stored in one expression. The position is relative to the control's parent.
template <class Control>
Control* Place(Control* control, int left, int top, int w, int h) {
  control->setGeometry(left, top, w, h);
  return control;
}

// Captions keep their design sizes; where the substituted font draws a caption wider
// than its control, the control's font narrows (FittingFont) instead of cutting it.
QLabel* MakeLabel(QWidget* parent, const char* caption, int left, int top, int w = 120) {
  auto* label = Place(new QLabel(QString::fromUtf8(caption), parent), left, top, w, 13);
  label->setFont(FittingFont(label->font(), label->text(), w));
  return label;
}

// The width is measured on CaptionAsShown, not on the raw text, because Qt turns the & of a
// mnemonic into an underline and draws no character for it. A button 77 wide leaves 71 for its
// caption.
QPushButton* MakeButton(QWidget* parent, const char* caption, int left, int top, int w,
                        int h = 25) {
  auto* button = Place(new QPushButton(QString::fromUtf8(caption), parent), left, top, w, h);
  // Inside the bevel.
  button->setFont(FittingFont(button->font(), CaptionAsShown(button->text()), w - 6));
  return button;
}

QComboBox* MakeSizeList(QWidget* parent, int left, int top) {
  auto* list = Place(new QComboBox(parent), left, top, 97, 21);
  for (int size = 16; size <= 256; size += 16) list->addItem(QString::number(size));
  // Adding the first item to an empty combo box selects it; -1 takes that back, so the list does
  // not show 16 as if it had been chosen.
  list->setCurrentIndex(-1);
  list->setEnabled(false);
  return list;
}

// The length is the one limit set on the text: there is no validator, so the change handlers can
// be handed an empty text or letters.
QLineEdit* MakeSizeEntry(QWidget* parent, int left, int top) {
  auto* entry = Place(new QLineEdit(parent), left, top, 57, 21);
  entry->setMaxLength(5);
  entry->setEnabled(false);
  return entry;
}

// Takes a dragged file over the window, and hands a dropped one on by its host path.
class PictureDropFilter : public QObject {
 public:
  PictureDropFilter(QObject* parent, std::function<void(const std::string&)> dropped)
      : QObject(parent), dropped_(std::move(dropped)) {}

 protected:
  // Returning true ends the event here, false lets the window handle it as usual. Enter and move
  // both have to be accepted for the drop to be offered, and both event classes derive from
  // QDropEvent, so one cast serves all three kinds.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDropEvent*>(event);
      if (LocalFile(drag->mimeData()).isEmpty()) return false;
      drag->acceptProposedAction();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString file = LocalFile(drop->mimeData());
      // A drop without a local file, such as a web link or plain text, is left unaccepted and goes
      // on to the window's own handling.
      if (file.isEmpty()) return false;
      drop->acceptProposedAction();
      dropped_(file.toStdString());
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // The first local file of a drag; empty for anything else.
  static QString LocalFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    // One file is taken per drop: with a web link followed by two local files, the link is
    // skipped, the first file is returned and the second is ignored.
    for (const QUrl& url : data->urls())
      if (url.isLocalFile()) return url.toLocalFile();
    return {};
  }

  std::function<void(const std::string&)> dropped_;
};

}  // namespace

// The order matters. The controls must exist before ConnectHandlers() names them, and their
// starting states are set before a handler is attached, so CreateControls() starts no handler
// through these connections. FormCreate() comes last, with the controls in place and their signals
// connected, so a box or size field it changes does reach its handler.
TMainform::TMainform() {
  Mainform = this;
  SetCaption(kCaption);
  SetOuterSize(578, 640, true);
  SetScreenCenter(true);
  CreateControls();
  ConnectHandlers();
  Guard([this] { FormCreate(); });
}

TMainform::~TMainform() {
  // The comparison keeps a window that is going away from clearing the pointer when it already
  // names another one.
  if (Mainform == this) Mainform = nullptr;
}

// Controls are placed in pixels relative to the client area or to their panel. Below the browsing
// panel two columns share a bottom edge, 259 + 314 on the left and 211 + 362 on the right, both
// 573, so a change of height in one panel has to be matched in its column.
void TMainform::CreateControls() {
  QWidget* client = Client();
  // The callback keeps a plain pointer to this window, so the reader must not outlive it; the
  // window owns the reader through this member.
  previewReader = std::make_unique<PreviewReader>([this](PreviewReader::Result& result) {
    Guard([this, &result] { PreviewRead(result); });
  });

  // Browsing and the preview.
  loadfilepanel = Place(new TPanel(client), 0, 0, 569, 141);
  DirectoryListBox = Place(new TDirectoryListBox(loadfilepanel), 8, 8, 161, 97);
  DriveComboBox = Place(new TDriveComboBox(loadfilepanel), 8, 112, 161, 21);
  FileListBox = Place(new TFileListBox(loadfilepanel), 176, 8, 161, 125);
  FileListBox->SetMask(PictureFileMask());
  previewpanel = Place(new TPanel(loadfilepanel), 344, 8, 132, 100);
  previewpanel->SetCaption("Preview");
  previewpanel->SetBevels(TPanel::Bevel::Raised, TPanel::Bevel::Lowered);
  previewimage = Place(new TImage(previewpanel), 2, 1, 127, 98);
  previewimage->SetCenter(true);
  imagesize = MakeLabel(loadfilepanel, "", 344, 114, 132);
  loadbitmapbutton = MakeButton(loadfilepanel, "&Load Bitmap", 484, 8, 77);
  lookbutton = MakeButton(loadfilepanel, "In-game &view", 484, 40, 77);
  lookbutton->setToolTip(QStringLiteral("The logo as the game will show it on a wall"));

  // Size entry.
  Panel1 = Place(new TPanel(client), 0, 144, 257, 111);
  Label2 = MakeLabel(Panel1, "Image Width:", 8, 12, 76);
  Label3 = MakeLabel(Panel1, "Image Height:", 8, 36, 76);
  Label4 = MakeLabel(Panel1, "Total Pxels:", 8, 60, 76);
  Label1 = MakeLabel(Panel1, "Resize method:", 8, 86, 100);
  width = MakeSizeEntry(Panel1, 88, 8);
  height = MakeSizeEntry(Panel1, 88, 32);
  widthcombo = MakeSizeList(Panel1, 152, 8);
  heightcombo = MakeSizeList(Panel1, 152, 32);
  Label7 = Place(new TLabel(Panel1), 88, 58, 57, 17);
  bestsizebutton = MakeButton(Panel1, "Best si&ze", 152, 56, 97, 23);
  bestsizebutton->setToolTip(QStringLiteral(
      "The size the game takes that is nearest the loaded picture's shape"));

  // The main picture, the working picture and the hidden lists.
  // The picture box keeps room for the tallest logo (256 pixels) below the result rows,
  // and reaches down beside the other games.
  fullviewpanel = Place(new TPanel(client), 261, 211, 308, 362);
  fullimage = Place(new TImage(fullviewpanel), 4, 2, 300, 357);
  fullimage->SetCenter(true);
  // Has the same place as fullimage and is created after it, which puts it on top: if it were not
  // hidden, it would cover the picture on show.
  tempimage = Place(new TImage(fullviewpanel), 4, 2, 300, 357);
  tempimage->hide();

  // Commands, filter buttons and destinations.
  Panel4 = Place(new TPanel(client), 0, 259, 257, 314);
  Label11 = MakeLabel(Panel4, "Choose resize method:", 8, 8);
  const char* const filterCaptions[] = {"Box filter",    "Triangle filter", "Hermite filter",
                                        "Bell filter",   "Spline filter",   "Lanczos3 filter",
                                        "Mitchell filter"};
  // Runs parallel to filterCaptions: entry i names the member that receives the button with
  // caption i, so both lists have to change together.
  QRadioButton** const filterButtons[] = {&r1, &r2, &r3, &r4, &r5, &r6, &r7};
  // Button i stands at 24 + 16 * i, so the seventh starts at 120 and ends at 137, just above the
  // label at 144. Sharing Panel4 as parent is what makes the buttons exclude each other.
  for (int i = 0; i < 7; ++i) {
    *filterButtons[i] =
        Place(new QRadioButton(QString::fromUtf8(filterCaptions[i]), Panel4), 8, 24 + 16 * i, 113, 17);
  }
  // The Bell filter is the starting choice. Ticking it from code does not emit clicked, the signal
  // r4Click is connected to, so this does not count as a choice by the user.
  r4->setChecked(true);
  Label12 = MakeLabel(Panel4, "Make a color logo for mod:", 8, 144, 140);
  cs = Place(new QCheckBox(QStringLiteral("CounterStrike"), Panel4), 8, 160, 113, 17);
  tfc = Place(new QCheckBox(QStringLiteral("Team Fortress"), Panel4), 8, 176, 113, 17);
  save = Place(new QCheckBox(QStringLiteral("Save it to C:\\"), Panel4), 8, 192, 113, 17);
  // The box speaks of C:\, which is a mapped drive here, so the tooltip names the host folder the
  // file really lands in.
  save->setToolTip(QStringLiteral("Drive C: is Vexilo's folder ") +
                   QString::fromStdString(DriveHostRoot('c')));
  hl = Place(new QCheckBox(QStringLiteral("Half-Life"), Panel4), 136, 160, 113, 17);
  resizebutton = MakeButton(Panel4, "&Resize", 136, 8, 113);
  locatebutton = MakeButton(Panel4, "&Locate Halflife", 136, 40, 113);
  makewadbutton = MakeButton(Panel4, "&Make WAD", 136, 72, 113);
  Bevel1 = Place(new QFrame(Panel4), 136, 106, 113, 2);
  Bevel1->setFrameStyle(QFrame::HLine | QFrame::Raised);
  Helpbutton = MakeButton(Panel4, "&Help", 136, 116, 55);
  fgabutton = MakeButton(Panel4, "&FGA", 194, 116, 55);
  exitbutton = MakeButton(Panel4, "E&xit", 136, 180, 113);
  // The located install's other games (Day of Defeat, Sven Co-op, mods), below the
  // three that have boxes of their own.
  Label15 = MakeLabel(Panel4, "Other games:", 8, 214, 140);
  othergames = Place(new QListWidget(Panel4), 8, 230, 241, 76);
  othergames->setToolTip(QStringLiteral("The logo also goes to each game ticked here"));

  // Result of the last resize.
  // Result of the last resize, the game edition and the last build.
  infopanel = Place(new TPanel(client), 261, 144, 308, 64);
  Label5 = MakeLabel(infopanel, "Resize method used:", 8, 5, 110);
  Label6 = MakeLabel(infopanel, "Time used:", 8, 20, 110);
  Label9 = MakeLabel(infopanel, "", 120, 5, 180);
  Label10 = MakeLabel(infopanel, "", 120, 20, 180);
  Label13 = MakeLabel(infopanel, "Game edition:", 8, 35, 110);
  editionlabel = MakeLabel(infopanel, "", 120, 35, 180);
  Label14 = MakeLabel(infopanel, "Last build:", 8, 50, 110);
  buildlabel = MakeLabel(infopanel, "", 120, 50, 180);

  StatusBar = new TStatusBar(client, {140, 120, 120});
  // The bar is placed once from the client size, so the outer size has to be set before the
  // controls are created.
  StatusBar->setGeometry(0, ClientHeight() - 19, ClientWidth(), 19);
  StatusBar->SetPanelText(spImageSize, "Image size:");
  StatusBar->SetPanelText(spFilter, "Filter:");
  StatusBar->SetPanelText(spTime, "Time:");
  StatusBar->SetPanelText(spState, "Idle");

  // MainMenu1.
  File1 = MenuBar()->addMenu(QStringLiteral("&File"));
  Open1 = File1->addAction(QStringLiteral("&Open picture..."));
  Open1->setShortcut(QKeySequence::Open);
  Look1 = File1->addAction(QStringLiteral("&In-game look..."));
  LogoCache1 = File1->addAction(QStringLiteral("Open &logo cache..."));
  File1->addSeparator();
  Exit1 = File1->addAction(QStringLiteral("E&xit"));
  Info1 = MenuBar()->addMenu(QStringLiteral("&Info"));
  Help1 = Info1->addAction(QStringLiteral("&Help"));
  FAG1 = Info1->addAction(QStringLiteral("&F.A.G"));
  About1 = Info1->addAction(QStringLiteral("&About"));
  Game1 = MenuBar()->addMenu(QStringLiteral("&Game"));
  // An action group is exclusive by default, so ticking one edition unticks the other two. The
  // menu is its parent and deletes it.
  auto* editions = new QActionGroup(Game1);
  EditionAuto1 = Game1->addAction(QStringLiteral("Edition of the &located game"));
  EditionSteam1 = Game1->addAction(QStringLiteral("&Steam edition (tempdecal.wad)"));
  EditionOriginal1 = Game1->addAction(QStringLiteral("&Original edition (pldecal.wad)"));
  for (QAction* action : {EditionAuto1, EditionSteam1, EditionOriginal1}) {
    action->setCheckable(true);
    editions->addAction(action);
  }
  EditionAuto1->setChecked(true);
  Game1->addSeparator();
  SetupCheck1 = Game1->addAction(QStringLiteral("&Check my logo setup..."));

  // The logo's colours, after the menus above.
  Colours1 = MenuBar()->addMenu(QStringLiteral("&Colours"));
  // One group spans this menu and the One colour submenu, so picking a tint unticks the three
  // colour modes and the other way round. ChosenKind() and ChosenColours() rely on a single tick
  // across both menus. Adding an action to the group does not put it in a menu; that is done
  // separately.
  auto* coloursGroup = new QActionGroup(Colours1);
  ReducedColours1 = coloursGroup->addAction(QStringLiteral("&Reduced colours"));
  ClassicColours1 = coloursGroup->addAction(QStringLiteral("&Classic colours"));
  BestPalette1 = coloursGroup->addAction(QStringLiteral("&Best palette"));
  // At this point the group holds just the three colour modes. Run after the tints are added, this
  // loop would put those in the main menu as well as in the submenu.
  for (QAction* item : coloursGroup->actions()) {
    item->setCheckable(true);
    Colours1->addAction(item);
  }
  ReducedColours1->setChecked(true);
  Colours1->addSeparator();
  OneColour1 = Colours1->addMenu(QStringLiteral("&One colour"));
  // TintItems takes the order of kMenuTints, and ChosenTint() uses an item's index to find its
  // tint. Nothing else may be pushed into the list.
  for (const NamedTint& tint : kMenuTints) {
    QAction* item = coloursGroup->addAction(QString::fromUtf8(tint.name));
    item->setCheckable(true);
    OneColour1->addAction(item);
    TintItems.push_back(item);
  }
  // In the group, so that it excludes the other choices, but not in TintItems, since it has no
  // entry in kMenuTints.
  OtherTint1 = coloursGroup->addAction(QStringLiteral("&Other colour..."));
  OtherTint1->setCheckable(true);
  OneColour1->addAction(OtherTint1);
  OneColour1->addSeparator();
  // Left out of the group, so it can be ticked alongside whichever colour is chosen.
  MenuLogo1 = OneColour1->addAction(QStringLiteral("Also in the game's &menu"));
  MenuLogo1->setCheckable(true);
  // Has to match the item ticked above. From here on the handlers in ConnectHandlers() move it
  // along with each choice except OtherTint1, which has a handler of its own.
  lastColoursItem = ReducedColours1;

  Picture1 = MenuBar()->addMenu(QStringLiteral("&Picture"));
  BestSize1 = Picture1->addAction(QStringLiteral("Best si&ze"));
  Picture1->addSeparator();
  // The three fits exclude each other through this group. Their handlers pass the chosen
  // PictureFit on directly, without looking at the ticks.
  auto* fits = new QActionGroup(Picture1);
  FitStretch1 = fits->addAction(QStringLiteral("&Stretch to the size"));
  FitCrop1 = fits->addAction(QStringLiteral("&Crop to the size's shape"));
  FitPad1 = fits->addAction(QStringLiteral("&Pad with see-through bands"));
  for (QAction* item : fits->actions()) {
    item->setCheckable(true);
    Picture1->addAction(item);
  }
  FitStretch1->setChecked(true);
  Picture1->addSeparator();
  KeyColour1 = Picture1->addAction(QStringLiteral("&Transparent colour..."));
  NoKeyColour1 = Picture1->addAction(QStringLiteral("&No transparent colour"));
  // Disabled from the start, when there is no transparent colour to take away yet.
  NoKeyColour1->setEnabled(false);
  AlphaThreshold1 = Picture1->addAction(QStringLiteral("Transparency t&hreshold..."));

  // The player's guide, last; "&Help" is the Help button's letter.
  Help2 = MenuBar()->addMenu(QStringLiteral("H&elp"));
  Guide1 = Help2->addAction(QStringLiteral("&Player's guide"));
  Guide1->setShortcut(QKeySequence::HelpContents);
  // The key works while this window is the active one; another window of the program does not open
  // the guide through it.
  Guide1->setShortcutContext(Qt::WindowShortcut);
}

// One colour when OtherTint1 or a menu tint is ticked, otherwise a colour logo. Ask this before
// ChosenTint() or ChosenColours(), since each of those returns a value even when its part of the
// menu is not in use.
LogoKind TMainform::ChosenKind() const {
  if (OtherTint1->isChecked()) return LogoKind::OneColour;
  for (const QAction* item : TintItems)
    if (item->isChecked()) return LogoKind::OneColour;
  return LogoKind::Colour;
}

// With the third tint ticked, i is 2 and the result is kMenuTints[2].tint. When no menu tint is
// ticked it falls back to otherTint, which is the choice under OtherTint1 but means nothing for a
// colour logo.
LogoTint TMainform::ChosenTint() const {
  for (size_t i = 0; i < TintItems.size(); ++i)
    if (TintItems[i]->isChecked()) return kMenuTints[i].tint;
  return otherTint;
}

// Reduced is also the answer when a tint is ticked, because neither of the two tests holds then.
LogoColours TMainform::ChosenColours() const {
  if (ClassicColours1->isChecked()) return LogoColours::Classic;
  if (BestPalette1->isChecked()) return LogoColours::Best;
  return LogoColours::Reduced;
}

void TMainform::ConnectHandlers() {
  QWidget* w = Window();
  Connect(FileListBox, &TFileListBox::Click, w, [this] { FileListBoxClick(); });
  // Enter (or a double click) on a file loads it, as "&Load Bitmap" does.
  Connect(FileListBox, &QListWidget::itemActivated, w, [this] { loadbitmapbuttonClick(); });
  Connect(loadbitmapbutton, &QPushButton::clicked, w, [this] { loadbitmapbuttonClick(); });
  // textChanged also fires when code sets the text, so a size written into these fields from
  // elsewhere passes through the same handlers as a typed one. The two lists below use activated,
  // which answers to the user's choice and not to an index set by code.
  Connect(width, &QLineEdit::textChanged, w, [this] { widthChange(); });
  Connect(height, &QLineEdit::textChanged, w, [this] { heightChange(); });
  Connect(widthcombo, &QComboBox::activated, w, [this] { widthcomboChange(); });
  Connect(heightcombo, &QComboBox::activated, w, [this] { heightcomboChange(); });
  // clicked fires once for a choice. toggled would fire for the button being cleared as well as
  // for the one being ticked.
  Connect(r1, &QRadioButton::clicked, w, [this] { r1Click(); });
  Connect(r2, &QRadioButton::clicked, w, [this] { r2Click(); });
  Connect(r3, &QRadioButton::clicked, w, [this] { r3Click(); });
  Connect(r4, &QRadioButton::clicked, w, [this] { r4Click(); });
  Connect(r5, &QRadioButton::clicked, w, [this] { r5Click(); });
  Connect(r6, &QRadioButton::clicked, w, [this] { r6Click(); });
  Connect(r7, &QRadioButton::clicked, w, [this] { r7Click(); });
  Connect(resizebutton, &QPushButton::clicked, w, [this] { resizebuttonClick(); });
  Connect(locatebutton, &QPushButton::clicked, w, [this] { locatebuttonClick(); });
  Connect(makewadbutton, &QPushButton::clicked, w, [this] { makewadbuttonClick(); });
  Connect(Helpbutton, &QPushButton::clicked, w, [this] { HelpbuttonClick(); });
  Connect(fgabutton, &QPushButton::clicked, w, [this] { fgabuttonClick(); });
  Connect(exitbutton, &QPushButton::clicked, w, [this] { exitbuttonClick(); });
  Connect(Exit1, &QAction::triggered, w, [this] { Exit1Click(); });
  Connect(Look1, &QAction::triggered, w, [this] { LookClick(); });
  Connect(LogoCache1, &QAction::triggered, w, [this] { LogoCache1Click(); });
  Connect(lookbutton, &QPushButton::clicked, w, [this] { LookClick(); });
  Connect(OtherTint1, &QAction::triggered, w, [this] { OtherTintClick(); });
  // Walks the whole group, colour modes and menu tints alike, so a new item in the group is
  // connected without another line here. The handler captures item by value, as the loop variable
  // is gone by the time it runs.
  for (QAction* item : ReducedColours1->actionGroup()->actions()) {
    if (item == OtherTint1) continue;
    Connect(item, &QAction::triggered, w, [this, item] {
      // Recorded before the picture is redrawn, so that lastColoursItem already names the new
      // choice during ShowPictureToBuild().
      lastColoursItem = item;
      ShowPictureToBuild();
    });
  }
  Connect(Open1, &QAction::triggered, w, [this] { Open1Click(); });
  Connect(bestsizebutton, &QPushButton::clicked, w, [this] { bestsizebuttonClick(); });
  Connect(BestSize1, &QAction::triggered, w, [this] { bestsizebuttonClick(); });
  Connect(FitStretch1, &QAction::triggered, w, [this] { FitChosen(PictureFit::Stretch); });
  Connect(FitCrop1, &QAction::triggered, w, [this] { FitChosen(PictureFit::Crop); });
  Connect(FitPad1, &QAction::triggered, w, [this] { FitChosen(PictureFit::Pad); });
  Connect(KeyColour1, &QAction::triggered, w, [this] { KeyColour1Click(); });
  Connect(NoKeyColour1, &QAction::triggered, w, [this] { NoKeyColour1Click(); });
  Connect(AlphaThreshold1, &QAction::triggered, w, [this] { AlphaThreshold1Click(); });
  Connect(Help1, &QAction::triggered, w, [this] { Help1Click(); });
  Connect(FAG1, &QAction::triggered, w, [this] { FAG1Click(); });
  Connect(About1, &QAction::triggered, w, [this] { About1Click(); });
  Connect(EditionAuto1, &QAction::triggered, w,
          [this] { EditionChosen(EditionChoice::Automatic); });
  Connect(EditionSteam1, &QAction::triggered, w, [this] { EditionChosen(EditionChoice::Steam); });
  Connect(EditionOriginal1, &QAction::triggered, w,
          [this] { EditionChosen(EditionChoice::Original); });
  Connect(SetupCheck1, &QAction::triggered, w, [this] { SetupCheck1Click(); });
  Connect(Guide1, &QAction::triggered, w, [this] { Guide1Click(); });
  // A box ticked or cleared is kept for the next run.
  for (QCheckBox* box : {cs, tfc, hl})
    Connect(box, &QCheckBox::toggled, w, [this] { RememberPlaces(); });
  // A second connection on the same signal: RememberPlaces() runs first, then the look window
  // follows the box, if there is one. The save box is in neither connection, so ticking it does
  // not call RememberPlaces().
  Connect(cs, &QCheckBox::toggled, w, [this] {
    if (Lookform) Lookform->FollowGame(cs->isChecked());
  });
  // Also fires when code changes the tick or text of an item already in the list, not just when
  // the user does.
  Connect(othergames, &QListWidget::itemChanged, w, [this] { RememberPlaces(); });

  // Links the three browsing controls in a chain: the drive box drives the directory list, and the
  // directory list drives the file list.
  DirectoryListBox->SetFileList(FileListBox);
  DriveComboBox->SetDirList(DirectoryListBox);

  // A picture file dropped anywhere on the window is loaded.
  Window()->setAcceptDrops(true);
  // The window is the filter's parent and deletes it, so the filter and the this pointer in its
  // callback are not left behind on their own. The path goes by value into the inner call, under
  // Guard like the preview's callback.
  Window()->installEventFilter(new PictureDropFilter(Window(), [this](const std::string& path) {
    Guard([this, path] { OpenPictureFile(path); });
  }));
}
