// What the setup check can find, in one table: the words the player reads after a
// build, in the setup check window and from `vexilo-make doctor`, and the player's
// guide's explanation of each. Nothing else holds these texts.
//
// A finding either stops others from seeing the logo (Stop) or is worth knowing (Note).
// Its text has places for what was found: {logo} the logo file ("cstrike/tempdecal.wad"),
// {file} another file, {fix} what to do, {value} a setting's value, {reason} why something
// could not be read or is broken, {size} the logo's size ("96 x 128").
#pragma once

#include <string>
#include <vector>

enum class FindingSeverity { Stop, Note };

enum class SetupFinding {
  NoLogo,
  BrokenLogo,
  HiddenBy,
  ReplacedByXash,
  Writable,
  LargeSide,
  UploadOff,
  DownloadOff,
  FewDecals,
  ConfigUnreadable,
  GameRunning,
  SvenSprays,
  ServerDecides,
};

struct FindingValues {
  std::string logo = {};
  std::string file = {};
  std::string fix = {};
  std::string value = {};
  std::string reason = {};
  std::string size = {};
};

struct FindingEntry {
  SetupFinding id;
  FindingSeverity severity;
  const char* anchor;   // its place in the guide: "upload-off"
  const char* heading;  // a few words: "Your logo is not uploaded"
  const char* text;     // the finding, with places for values
  const char* meaning;  // the guide's paragraph: why, and what it takes
  FindingValues example = {};  // values for the guide's example of the text
};

// Every finding, in the order the check reports them.
const std::vector<FindingEntry>& SetupFindingTable();

const FindingEntry& FindingEntryOf(SetupFinding id);

// The finding's text with its places filled.
std::string FindingText(SetupFinding id, const FindingValues& values);

// "stop" or "note", for the lines of the terminal and the reports.
const char* SeverityWord(FindingSeverity severity);

// What to do about a setting that has the wrong value, by the file that set it: typed
// in the game's console when the game's own config.cfg holds it (the game saves what is
// typed there), changed in the player's own file (userconfig.cfg, autoexec.cfg)
// otherwise, as that file sets it again at every start (oldValue names its line there).
std::string SettingFix(const std::string& setting, const std::string& goodValue,
                       const std::string& file, const std::string& oldValue);

// The settings' values the check asks for, and the fewest decals it calls enough.
inline constexpr int kFewDecals = 100;
inline constexpr const char* kEnoughDecals = "300";
