/*
 * Draws a logo as it would look on a wall in the game and redraws it as the controls change.
 * Follow turns the main window's picture, or the logo already built, into logo_; Redraw combines
 * logo_ with the values from Settings, keeps the result in shown_ and puts it on the label. Moving
 * a control therefore repeats only the drawing, not the reduction of the picture. FollowGame sets
 * the flag that makes Settings replace two of the gamma values.
 */
#include "app/ingame_look_window.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>

#include <functional>
#include <memory>
#include <utility>

#include "decal/make_wad.h"
#include "decal/mono_logo.h"
#include "imaging/bitmap_graphic.h"
#include "ingame/ingame_look.h"
#include "ingame/logo_texture.h"
#include "ingame/power_of_two.h"
#include "ingame/wad_logo.h"
#include "platform/streams.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"

TLookform* Lookform = nullptr;

namespace {

constexpr int kLightSteps = 100;
constexpr int kDistanceStep = 64;  // world units a slider step

template <class Control>
Control* Place(Control* control, int left, int top, int w, int h) {
  control->setGeometry(left, top, w, h);
  return control;
}

// The font is fitted once, to the caption given here; a text set later does not fit it again.
QLabel* MakeLabel(QWidget* parent, const char* caption, int left, int top, int w) {
  auto* label = Place(new QLabel(QString::fromUtf8(caption), parent), left, top, w, 13);
  label->setFont(FittingFont(label->font(), label->text(), w));
  return label;
}

// A gamma entry held to the game's range; a value typed outside it is refused, and
// `refused` is told so that the window can say why.
class GammaEdit : public QDoubleSpinBox {
 public:
  GammaEdit(QWidget* parent, std::function<void()> refused)
      : QDoubleSpinBox(parent), refused_(std::move(refused)) {}

  // Runs while the user types. A number above the range, such as 5, is Invalid and reported here;
  // a low one such as 1 could still become 1.8, so it passes as intermediate and is left to fixup.
  QValidator::State validate(QString& text, int& pos) const override {
    const QValidator::State state = QDoubleSpinBox::validate(text, pos);
    if (state == QValidator::Invalid && Outside(text)) refused_();
    return state;
  }
  // Qt calls this when editing ends on a text that is not acceptable, which is where a number left
  // too low gets reported.
  void fixup(QString& text) const override {
    if (Outside(text)) refused_();
    QDoubleSpinBox::fixup(text);
  }

 private:
  // Reads the text in the widget's own locale, so a decimal comma works where the box shows one.
  // Text that is no number returns false: it is refused without the note about the range.
  bool Outside(const QString& text) const {
    bool number = false;
    const double value = locale().toDouble(text.trimmed(), &number);
    return number && (value < minimum() || value > maximum());
  }
  std::function<void()> refused_;
};

// The range and decimals are set before the value, because setValue clamps and rounds to them.
QDoubleSpinBox* MakeGammaEdit(QWidget* parent, int top, double value, std::function<void()> refused) {
  auto* edit = Place(new GammaEdit(parent, std::move(refused)), 436, top, 64, 21);
  edit->setRange(kMinLookGamma, kMaxLookGamma);
  edit->setSingleStep(0.1);
  edit->setDecimals(2);
  edit->setValue(value);
  edit->setToolTip(QString::fromUtf8(SLookGammaOutside));
  return edit;
}

// The kind of the logo shown, as the game takes it from the palette.
std::string KindText(const IndexedLogo& logo) {
  // A one-colour logo carries its tint in the palette entry kSeeThroughIndex; an entry of 255,
  // 128, 0 reads "one colour, 255 128 0".
  if (IsColourLogo(logo.palette)) return "colour";
  const PALETTEENTRY& tint = logo.palette.palPalEntry[kSeeThroughIndex];
  return "one colour, " + std::to_string(tint.peRed) + " " + std::to_string(tint.peGreen) + " " +
         std::to_string(tint.peBlue);
}

}  // namespace

TLookform::TLookform() {
  Lookform = this;
  SetCaption("In-game look");
  SetOuterSize(568, 356, false);
  SetScreenCenter(true);
  QWidget* client = Client();

  // Room for the largest logo (256 x 256) with the player beside it.
  lookpanel = Place(new TPanel(client), 8, 8, 324, 312);
  lookpanel->SetBevels(TPanel::Bevel::None, TPanel::Bevel::Lowered);
  lookimage = Place(new QLabel(lookpanel), 2, 2, 320, 308);
  lookimage->setAlignment(Qt::AlignCenter);

  Label1 = MakeLabel(client, "Light:", 340, 12, 90);
  lightslider = Place(new QSlider(Qt::Horizontal, client), 436, 8, 76, 21);
  lightslider->setRange(0, kLightSteps);
  lightslider->setValue(kLightSteps);
  lightvalue = MakeLabel(client, "", 516, 12, 36);
  Label2 = MakeLabel(client, "Distance:", 340, 38, 90);
  distanceslider = Place(new QSlider(Qt::Horizontal, client), 436, 34, 76, 21);
  distanceslider->setRange(0, kMaxLookDistance / kDistanceStep);
  distancevalue = MakeLabel(client, "", 516, 38, 36);
  // Looks up gammanote when it runs, not here, so the entries can be made before that label. The
  // label must exist by the time an entry refuses something.
  const auto refused = [this] { gammanote->setText(QString::fromUtf8(SLookGammaOutside)); };
  Label3 = MakeLabel(client, "Gamma:", 340, 64, 90);
  gammaedit = MakeGammaEdit(client, 60, kDefaultGamma, refused);
  Label4 = MakeLabel(client, "Texture gamma:", 340, 90, 90);
  texgammaedit = MakeGammaEdit(client, 86, kDefaultTexGamma, refused);
  Label6 = MakeLabel(client, "Light gamma:", 340, 116, 90);
  lightgammaedit = MakeGammaEdit(client, 112, kDefaultLightGamma, refused);
  gammanote = Place(new QLabel(client), 340, 136, 212, 13);
  potbox = Place(new QCheckBox(QStringLiteral("&Power-of-two texture sides"), client), 340, 152,
                 212, 17);
  wallbox = Place(new QCheckBox(QStringLiteral("&Block wall"), client), 340, 170, 212, 17);
  wallbox->setChecked(true);
  playerbox = Place(new QCheckBox(QStringLiteral("Pla&yer for scale"), client), 340, 188, 212, 17);
  Label5 = MakeLabel(client, "Logo:", 340, 212, 40);
  kindlabel = MakeLabel(client, "", 384, 212, 168);
  sourcelabel = Place(new QLabel(client), 340, 230, 212, 56);
  sourcelabel->setWordWrap(true);
  sourcelabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  closebutton = Place(new QPushButton(QStringLiteral("&Close"), client), 477, 295, 75, 25);

  QWidget* w = Window();
  // Signals are connected after the starting values are set, so filling in the controls does not
  // redraw a half-built window.
  for (QSlider* slider : {lightslider, distanceslider})
    Connect(slider, &QSlider::valueChanged, w, [this] { Redraw(); });
  // Enter announces the value again unchanged; only a new value clears the refusal's note.
  for (QDoubleSpinBox* edit : {gammaedit, texgammaedit, lightgammaedit})
    Connect(edit, &QDoubleSpinBox::valueChanged, w,
            [this, edit, last = std::make_shared<double>(edit->value())] {
              // The previous value lives behind a shared pointer because the lambda's own captures
              // are const. It has to be compared before it is updated: 2.5 announced again keeps
              // the note, 2.6 clears it.
              if (edit->value() != *last) gammanote->clear();
              *last = edit->value();
              Redraw();
            });
  FollowGame(false);
  for (QCheckBox* box : {potbox, wallbox, playerbox})
    Connect(box, &QCheckBox::toggled, w, [this] { Redraw(); });
  Connect(closebutton, &QPushButton::clicked, w, [this] { Close(); });
}

// Turns slider positions into units: light 75 becomes 0.75, and distance step 3 becomes 192 world
// units.
LookSettings TLookform::Settings() const {
  LookSettings settings;
  settings.light = static_cast<double>(lightslider->value()) / kLightSteps;
  settings.distance = static_cast<double>(distanceslider->value()) * kDistanceStep;
  settings.gamma = gammaedit->value();
  settings.texGamma = texgammaedit->value();
  settings.lightGamma = lightgammaedit->value();
  // Takes the constants directly, since the entries hold values rounded to two decimals.
  if (counterStrike_) {
    settings.texGamma = kCounterStrikeTexGamma;
    settings.lightGamma = kCounterStrikeLightGamma;
  }
  settings.powerOfTwo = potbox->isChecked();
  settings.wallPattern = wallbox->isChecked() ? WallPattern::Blocks : WallPattern::Flat;
  settings.playerOutline = playerbox->isChecked();
  settings.margin = kLookWindowMargin;
  // Only what the window shows is drawn: up close that is a small part of the screen.
  settings.viewWidth = lookimage->width();
  settings.viewHeight = lookimage->height();
  return settings;
}

void TLookform::FollowGame(bool counterStrike) {
  // Set before the entries change: the first setValue below may redraw while the second entry
  // still has its old value, and Settings must already use both fixed values by then. Unticking
  // leaves the fixed values in the entries; the earlier ones are not restored.
  counterStrike_ = counterStrike;
  const QString why = counterStrike ? QString::fromUtf8(SLookCounterStrike)
                                    : QString::fromUtf8(SLookGammaOutside);
  for (auto [edit, fixed] : {std::pair{texgammaedit, kCounterStrikeTexGamma},
                             std::pair{lightgammaedit, kCounterStrikeLightGamma}}) {
    if (counterStrike) edit->setValue(fixed);  // redraws when it changes
    edit->setEnabled(!counterStrike);
    edit->setToolTip(why);
  }
}

// The old logo is dropped first, so an empty or too large picture ends with nothing shown. The
// size test precedes the one for a built logo and so applies to both sources. The subject itself
// is not kept after the call.
void TLookform::Follow(const LookSubject& subject) {
  logo_.reset();
  const TBitmap& picture = subject.picture;
  if (picture.Empty()) {
    sourcelabel->setText(QString::fromUtf8(SLookLoadFirst));
  } else if (picture.Width() > kMaxTextureSide || picture.Height() > kMaxTextureSide) {
    sourcelabel->setText(QString::fromUtf8(SLookTooLarge));
  } else if (subject.builtLogo) {
    sourcelabel->setText(QString::fromUtf8(SLookBuilt));
    logo_ = WadLogoOf(*subject.builtLogo);
  } else {
    sourcelabel->setText(QString::fromUtf8(SLookPicture));
    logo_ = WadLogoOf(subject.kind == LogoKind::OneColour
                          ? OneColourLogoOf(picture, subject.tint)
                          : LogoOfPicture(picture, subject.colours, subject.alphaThreshold));
  }
  kindlabel->setText(logo_ ? QString::fromStdString(KindText(*logo_)) : QString());
  Redraw();
}

void TLookform::Redraw() {
  const LookSettings settings = Settings();
  lightvalue->setText(QString::number(lightslider->value()) + QStringLiteral(" %"));
  distancevalue->setText(QString::number(static_cast<int>(settings.distance)));
  // The value labels above are updated even without a logo, so the sliders still show their
  // readings.
  if (!logo_) {
    shown_ = {};
    lookimage->clear();
    return;
  }
  // The QImage below borrows the pixels of shown_, which must stay unchanged until the pixmap is
  // made. The row length is passed because QImage otherwise expects rows padded to four bytes: a
  // width of 5 has 15 bytes here, not 16.
  shown_ = DrawInGameLook(*logo_, settings);
  const QImage image(shown_.rgb.data(), shown_.width, shown_.height, shown_.width * 3,
                     QImage::Format_RGB888);
  lookimage->setPixmap(QPixmap::fromImage(image));  // copies the pixels
}
