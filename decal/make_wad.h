// The "&Make WAD" command: checks the main picture and the settings, reduces the
// picture to 256 colours, marks pixel (1, 1) pure blue, stores it as
// "c:\mydecal\{new.bmp", writes the lump script and the batch file and starts it.
// The main window's button and `vexilo-make build` both run this one function.
//
// Checks, in order; the first that fails is handed to `refuse` and nothing changes:
//   the main picture is empty            "Please load a Bitmap first!"
//   width x height above the budget      "Total pixels must not exceed 12288!" (the
//                                        edition's budget: 14336 for the Steam edition)
//   the game folder was never located    "Please locate the Half-life directory first!"
//   width not one of 16, 32, ..., 256    "Width must be divisible by 16!"
//   height not one of them               "height must be divisible by 16!"
// A refusal of the size goes on with the numbers it refers to (MakeWadSizeRefusal).
//
// A one-colour logo (state.kind) is stored as OneColourLogoOf the main picture, no
// marker, no see-through count; a pure blue tint is moved off blue with a warning. Its
// lump script has qlumpy write it as the game's options page does (WriteLumpScript).
// With state.menuLogo, once the batch file is started (and run, when waited for), its
// picture for the game's menu is written beside each mod's WAD (menu_logo.h) and each
// path handed to view.menuLogoWritten.
//
// The colours of the stored picture follow state.colours (decal/logo_colours.h): the
// reduction is the quantizer's, or the best palette's for LogoColours::Best; Classic
// converts the marked picture to the halftone palette. When more than 1 % of the
// pixels turn see-through, view.warn hears how many.
//
// A main picture with alpha brings its own see-through pixels (see_through_mask.h):
// those less opaque than state.alphaThreshold, and no others; the reduction sees only
// the opaque ones, and no warning is given, since the picture asked for them.
//
// Failures of a step (a file that cannot be written, a picture a reader rejects, an
// error inside the colour reduction) are raised as exceptions and end the command at
// that step; files written before stay. A failure of the colour reduction is raised
// only after the picture has been saved, reloaded, marked and saved again.
//
// A destination among the other games whose folder name cannot be written into the
// batch file is refused with its reason (ModFolderProblemText), after the checks above.
//
// For the Steam edition, once the checks have passed and before anything is written,
// the player's own "tempdecal.wad" in each chosen mod folder is backed up
// (decal_keeping.h), and a logo file in a folder that the game searches before the mod's
// own ("cstrike_hd", ...) or a picture that Xash3D rebuilds the file from
// ("logos/remapped.png") is named in a warning. When the caller waits for the batch
// file, what it left is checked and reported, the Steam edition's files are made
// read-only so that the game's options menu does not replace them, and the report ends
// with the setup check's findings for the mod folders written (setup_check.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "decal/decal_build.h"
#include "decal/decal_keeping.h"
#include "decal/logo_colours.h"
#include "decal/mono_logo.h"
#include "decal/running_games.h"
#include "decal/see_through_mask.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"

// Also the refusal of "&Resize" and "Best si&ze" without a picture.
inline constexpr const char* SLoadBitmapFirst = "Please load a Bitmap first!";
inline constexpr const char* STooManyPixels = "Total pixels must not exceed 12288!";
inline constexpr const char* SLocateGameFirst = "Please locate the Half-life directory first!";
inline constexpr const char* SWidthNotSide = "Width must be divisible by 16!";
inline constexpr const char* SHeightNotSide = "height must be divisible by 16!";

// "Total pixels must not exceed N!" for the edition's budget.
std::string TooManyPixelsMessage(GameEdition edition);

// The checks after the first for a picture of width x height: the first that fails, as
// the player reads it; empty when all pass. A refusal of the size names the numbers
// after the fixed text, so that it cannot seem to contradict what the window shows:
//   "Total pixels must not exceed 12288! (112 x 112 = 12544)"
//   "Width must be divisible by 16! (100 x 100; the game takes sides of 16, 32, ..., 256)"
// The window asks it for the entered size before it resizes for a build.
std::string MakeWadSizeRefusal(int width, int height, bool gameDirLocated,
                               GameEdition edition);

// True for the side lengths the game accepts: 16, 32, ..., 256.
constexpr bool IsDecalSide(int side) { return side >= 16 && side <= 256 && side % 16 == 0; }

// What the command reads and writes of the main window. The window keeps ownership.
struct MakeWadState {
  TPicture& mainPicture;     // fullimage: the picture shown; checked, converted, replaced
  TPicture& workingPicture;  // tempimage: receives the 256-colour TDibGraphic
  bool gameDirLocated;
  std::string gameDir;       // as the locator gives it
  std::string programDir;    // ends with '\'
  DecalBoxes boxes;          // the destinations and the edition
  DecalLists lists;          // script template, batch lines, copy list
  LogoColours colours = LogoColours::Reduced;  // how the reduced picture becomes the logo
  // For a main picture with alpha: pixels less opaque than this (percent) are see-through.
  int alphaThreshold = kDefaultAlphaThreshold;
  // A one-colour logo skips the colour reduction: the picture's levels in `tint`
  // (decal/mono_logo.h); `colours` and `alphaThreshold` are not used.
  LogoKind kind = LogoKind::Colour;
  LogoTint tint = kMenuTints[0].tint;
  // A one-colour logo also goes into the game's menu; a colour logo ignores it.
  bool menuLogo = false;
  // Where the setup check after the build looks for a running game (running_games.h).
  std::string processTable = kProcessTable;
};

// How the command talks to its caller.
struct MakeWadView {
  // A refused check: the warning box of the window, a message on standard error.
  std::function<void(const std::string& message)> refuse;
  // Every check has passed: called once, before anything is written and before the
  // working picture is replaced (may be empty).
  std::function<void()> checksPassed = {};
  // The state panel ("Making WAD...", then "Idle"); shown at once, before the work.
  std::function<void(const std::string& text)> setState;
  // The time panel: "Time: N mS".
  std::function<void(const std::string& text)> setTime;
  // Called once the lump script is written, with its first line (the activity log's
  // build section).
  std::function<void(const std::string& scriptHeader)> scriptWritten;
  // A warning that does not stop the build: many see-through pixels, a file that hides
  // the logo (may be empty).
  std::function<void(const std::string& message)> warn = {};
  // A line of news: a backup made (may be empty).
  std::function<void(const std::string& message)> note = {};
  // With BatchStart::HiddenAndWait, what the batch file left (may be empty).
  std::function<void(const DecalReport& report)> batchDone = {};
  // With state.menuLogo, each menu picture written, by its DOS path (may be empty).
  std::function<void(const std::string& dosPath)> menuLogoWritten = {};
};

enum class MakeWadOutcome {
  Refused,
  Started,
  BatchFailed,  // only with BatchStart::HiddenAndWait: a batch line failed, or the
                // interpreter could not be started
};

// The logo the command would store for picture (any size), in memory: the same steps,
// the same bytes as "c:\mydecal\{new.bmp" after a build, without touching a file.
IndexedLogo LogoOfPicture(const TBitmap& picture, LogoColours colours,
                          int alphaThreshold = kDefaultAlphaThreshold);

// Runs the command. With BatchStart::HiddenAndWait the batch file is run to its end
// before this returns (for the terminal tool's --wait).
MakeWadOutcome MakeWad(MakeWadState& state, const MakeWadView& view,
                       BatchStart start = BatchStart::Hidden);
