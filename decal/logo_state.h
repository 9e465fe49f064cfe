// The state of a game's logo file as it lies in the install: there or not, whether the
// game takes it, whether the options page can rewrite it, and what would take its place
// (a copy in a folder the game reads first, Xash3D's remapped picture).
#pragma once

#include <string>
#include <vector>

#include "decal/decal_wad_check.h"
#include "decal/game_edition.h"

struct LogoFileState {
  std::string label;      // "cstrike/tempdecal.wad"
  std::string path;       // host path
  bool present = false;   // a file (or something) is there
  DecalWadCheck check;    // the game's rules, when present
  bool readOnly = false;  // no write bits
  std::vector<std::string> hidingFiles;  // host paths of copies the game reads first
  std::string remapped;   // host path of "logos/remapped.bmp" or ".png", or empty
};

// The picture that Xash3D rebuilds the logo file from, in the game folder (host path):
// "logos/remapped.bmp" or "logos/remapped.png" in any letter case; empty when neither is
// there.
std::string XashRemappedPicture(const std::string& gameFolder);

// The state of the logo file of game (a folder name) in the install folder (host path).
LogoFileState ReadLogoFileState(const std::string& installFolder, const std::string& game,
                                GameEdition edition);

// One line: "none", "ok colour 96 x 128, read-only", "broken: <rule>, writable", then
// "; hidden by cstrike_hd" and "; replaced by Xash from logos/remapped.png" when so.
std::string DescribeLogoFileState(const LogoFileState& state);
