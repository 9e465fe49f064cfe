// The in-game look TLookform. It shows the main window's picture as the game
// would draw it on a wall (ingame/ingame_look.h): before a build, the picture reduced to
// a logo in memory exactly as "&Make WAD" would reduce it (LogoOfPicture, or the
// one-colour logo the "Colours" menu asks for); after a build, the logo it built. The
// controls set the light, the viewing distance, gamma, texture gamma and light gamma
// (each 1.8 to 3.0, the game's range; a value outside it is refused with gammanote),
// power-of-two texture sides, the wall and a player for scale; every change redraws at
// once. While the main window's "CounterStrike" box is ticked, texture and light gamma
// are fixed at the values that game forces (FollowGame). The main window hands it a
// LookSubject whenever its picture or the logo's colours change.
#pragma once

#include <optional>
#include <string>

#include "decal/logo_colours.h"
#include "decal/mono_logo.h"
#include "decal/see_through_mask.h"
#include "ingame/look_settings.h"
#include "platform/graphics.h"
#include "platform/ui/form.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class TPanel;

inline constexpr const char* SLookLoadFirst = "Load a picture to see it as the game shows it.";
inline constexpr const char* SLookTooLarge =
    "The game takes logos of up to 256 x 256 pixels: resize the picture first.";
inline constexpr const char* SLookPicture = "Your picture, reduced as Make WAD will do it.";
inline constexpr const char* SLookBuilt = "The logo the last Make WAD built.";
inline constexpr const char* SLookGammaOutside = "The game takes gamma values from 1.8 to 3.0.";
inline constexpr const char* SLookCounterStrike = "Fixed by Counter-Strike.";

// World units of wall the window shows around the logo, so that it sits on a wall
// rather than on the window's background.
inline constexpr int kLookWindowMargin = 48;

// What the window is to show, as the main window has it at the moment.
struct LookSubject {
  const TBitmap& picture;  // the picture to build; empty before a Load
  // The logo the last build made, while the main window shows it; null otherwise.
  const IndexedLogo* builtLogo = nullptr;
  // How "&Make WAD" would turn the picture into a logo.
  LogoKind kind = LogoKind::Colour;
  LogoTint tint = kMenuTints[0].tint;
  LogoColours colours = LogoColours::Reduced;
  int alphaThreshold = kDefaultAlphaThreshold;
};

class TLookform : public TForm {
 public:
  TLookform();

  TPanel* lookpanel;
  QLabel* lookimage;  // the drawn picture, at one screen pixel a picture pixel
  QLabel* Label1;     // "Light:"
  QSlider* lightslider;  // 0..100 percent
  QLabel* lightvalue;
  QLabel* Label2;  // "Distance:"
  QSlider* distanceslider;  // world units
  QLabel* distancevalue;
  QLabel* Label3;  // "Gamma:"
  QDoubleSpinBox* gammaedit;
  QLabel* Label4;  // "Texture gamma:"
  QDoubleSpinBox* texgammaedit;
  QLabel* Label6;  // "Light gamma:"
  QDoubleSpinBox* lightgammaedit;
  QLabel* gammanote;  // SLookGammaOutside after a refused value, else empty
  QCheckBox* potbox;
  QCheckBox* wallbox;
  QCheckBox* playerbox;
  QLabel* Label5;     // "Logo:"
  QLabel* kindlabel;  // colour, or one colour and its tint
  QLabel* sourcelabel;  // which logo is shown, or why none is
  QPushButton* closebutton;

  // Takes the subject's logo anew, then redraws.
  void Follow(const LookSubject& subject);
  // Redraws the logo taken last with the controls' settings.
  void Redraw();
  LookSettings Settings() const;
  // Fixes texture and light gamma while the logo is for Counter-Strike, frees them after.
  void FollowGame(bool counterStrike);
  // What the window shows now; empty when there is no logo to show.
  const LookPicture& Shown() const { return shown_; }

 private:
  bool counterStrike_ = false;
  std::optional<IndexedLogo> logo_;
  LookPicture shown_;
};

extern TLookform* Lookform;
