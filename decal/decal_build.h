// The decal build's text files: the lump script that qlumpy reads and the batch file
// that runs qlumpy and then copies, moves and removes files, and the batch start.
//
// The Make-WAD command calls, in this order, on the main window's hidden lists:
//   1. BeginDecalBatch      at the start of a build, before the picture is converted
//   2. WriteLumpScript      once the picture is final; returns the line to log
//   3. WriteAndStartBatch   at the end; writes "c:\lumpy.bat" and starts it
// FillScriptTemplate fills the script template once, when the main window is created.
//
// Every path here is a DOS path ("c:\mydecal"); ProgramDir ends with '\'. The files are
// written by TStringList::SaveToFile (CR LF after every line, no byte-order mark,
// created or replaced); failing to create one raises EFCreateError
// "Cannot create file %s". Library code: nothing prints, failures are exceptions.
#pragma once

#include <string>
#include <vector>

#include "decal/game_edition.h"
#include "decal/logo_kind.h"
#include "platform/sysutils.h"

// Fixed locations of a build.
inline constexpr const char* kDecalWorkFolder = "c:\\mydecal";
inline constexpr const char* kDecalBitmapPath = "c:\\mydecal\\{new.bmp";
inline constexpr const char* kLumpScriptPath = "c:\\mydecal\\pldecal.ls";
inline constexpr const char* kSavedLogoFolder = "c:\\My halflife QZD color logo";
inline constexpr const char* kBatchFilePath = "c:\\lumpy.bat";

// Raised by WriteAndStartBatch when ProgramDir or GameDir holds a double quote, a
// carriage return or a line feed: such a value would end the quoted part of a batch
// line and add commands of its own. Its message names the value.
inline constexpr const char* SUnsafeBatchFolder =
    "The folder name cannot be written into the batch file, since it holds a double "
    "quote or a line break: %s";

// The destination check boxes of the main window, as read when the build runs, and the
// edition they are meant for, which names the WAD file (game_edition.h).
struct DecalBoxes {
  bool cs = false;    // "CounterStrike": GameDir\cstrike\pldecal.wad
  bool tfc = false;   // "Team Fortress": GameDir\tfc\pldecal.wad
  bool save = false;  // "Save it to C:\": keep the WAD and picture in the saved-logo folder
  bool hl = false;    // "Half-Life": GameDir\valve\pldecal.wad
  GameEdition edition = GameEdition::Original;  // Steam: "tempdecal.wad" in every path
  // "Other games": the folders of more games of the install ("dod", "svencoop"), each
  // GameDir\<folder>\pldecal.wad, after the three above; one of those three or a
  // folder named twice counts once.
  std::vector<std::string> mods = {};
};

// The mod folders of the boxes, in the order of their WADs: cstrike, tfc, valve, then
// the other games.
std::vector<std::string> DestinationMods(const DecalBoxes& boxes);

// One WAD file that a finished batch file leaves.
struct DecalDestination {
  std::string mod;      // "cstrike", "tfc", "valve"; empty for the saved-logo folder
  std::string wadPath;  // DOS path
  std::string label;    // short name for messages: "cstrike/tempdecal.wad"
};

// The WAD files a build leaves by the boxes, in the order cs, tfc, hl, other games, saved
// folder.
std::vector<DecalDestination> DecalDestinations(const std::string& gameDir,
                                                const DecalBoxes& boxes);

// The main window's hidden lists that a build works on. The lists stay owned by the
// window; this only refers to them for the length of a call.
struct DecalLists {
  TStringList& script;  // the lump-script template: three lines, never changed by a build
  TStringList& batch;   // the batch file's lines while they are built
  TStringList& memo1;   // the copy list: a copy of the first mod's WAD for each other one
};

// How WriteAndStartBatch starts the batch file.
enum class BatchStart {
  Hidden,          // WinExec("c:\lumpy.bat", SW_HIDE); nothing waits, the result is ignored
  HiddenAndWait,   // run ProgramDir's vexilo-cmd on it and wait for it to end
};

// GameDir followed by "\cstrike\pldecal.wad" / "\tfc\pldecal.wad" / "\valve\pldecal.wad",
// as it is (a drive root such as "d:\" gives a doubled separator); the Steam edition
// names the file "tempdecal.wad".
std::string CsWadPath(const std::string& gameDir, GameEdition edition = GameEdition::Original);
std::string TfcWadPath(const std::string& gameDir, GameEdition edition = GameEdition::Original);
std::string ModWadPath(const std::string& gameDir, const std::string& mod, GameEdition edition);
// "c:\mydecal\pldecal.wad" (or "tempdecal.wad"): the WAD when only saving.
std::string LocalWadPath(GameEdition edition);

// Replaces the contents of script with the template's three lines: "", the "$loadbmp"
// line and the "{NEW  miptex" line.
void FillScriptTemplate(TStringList& script);

// Step 1: empties batch and memo1 (whatever an earlier, failed build left there);
// when boxes.save is set and the saved-logo folder exists now, adds the batch line that
// deletes it.
void BeginDecalBatch(const DecalLists& lists, const DecalBoxes& boxes);

// The script's destination by the boxes: the first mod's WAD (cs, tfc, hl, other games),
// else save (the local WAD), else empty (no destination line).
std::string LumpScriptDestination(const std::string& gameDir, const DecalBoxes& boxes);

// Step 2: puts the destination line (if any) in front of the template, saves the list as
// "c:\mydecal\pldecal.ls" and returns its first line ("$DEST ..." or the empty line).
// The destination line is taken away again also when saving fails, so the template never
// changes. A one-colour logo's script has kOneColourLumpLines in place of the template's
// last line: the lump as the game's options page writes one-colour logos.
inline constexpr const char* kOneColourLumpLines[] = {"$onecolour", "LOGO  miptex -1 -1 -1 -1"};
std::string WriteLumpScript(const DecalLists& lists, const std::string& gameDir,
                            const DecalBoxes& boxes, LogoKind kind = LogoKind::Colour);

// Step 3: adds batch lines 2 on (the qlumpy line, the copy lines or an empty line, then
// the clean-up lines by the boxes), saves batch as "c:\lumpy.bat", starts it, and
// empties batch and memo1, also when a step fails. Refuses (Exception with
// SUnsafeBatchFolder) a programDir or gameDir that holds '"', CR or LF, and a mod folder
// that cannot be written as one name (ModFolderProblemText), before anything is
// written. With BatchStart::HiddenAndWait it returns the interpreter's exit status
// (-1 when it could not be started); with Hidden it returns 0.
int WriteAndStartBatch(const DecalLists& lists, const std::string& programDir,
                       const std::string& gameDir, const DecalBoxes& boxes,
                       BatchStart start = BatchStart::Hidden);
