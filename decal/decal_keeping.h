// Keeping the logo where the Steam edition uses it, without losing the player's own.
//
// The game's multiplayer options rewrite "tempdecal.wad" whenever the player presses OK
// or Apply, but skip a file that is read-only. So once a build's batch file has run,
// every "tempdecal.wad" Vexilo wrote in a mod folder loses its write bits; the next
// build replaces it all the same (files are renamed over, never rewritten in place).
//
// A "tempdecal.wad" that Vexilo did not write (the player's old logo) is copied to the
// backup folder before a build replaces it: $XDG_DATA_HOME/vexilo/backups (default
// ~/.local/share/vexilo/backups), named "<mod>-tempdecal-YYYYMMDD-HHMMSS.wad". A file
// counts as Vexilo's when it is read-only and its one lump bears the name our WAD
// builder gives it: "{NEW", or for a one-colour logo the game's own "LOGO" with our
// builder's mark after it (wad3/wad3_layout.h); the game's own and other tools'
// files are writable or named otherwise. A file whose exact bytes are already in the
// backup folder is not copied again.
#pragma once

#include <string>
#include <vector>

#include "decal/decal_build.h"

// The backup folder's host path (not created here).
std::string DecalBackupFolder();

// True when the logo file at path (DOS or host) is one that Vexilo kept in place.
bool IsKeptVexiloDecal(const std::string& path);

// Backs up the logo file at wadPath (DOS or host) of the mod when it exists and is not
// Vexilo's. Returns the backup's host path, or empty when nothing needed copying.
// Raises Exception naming the file when the copy cannot be made, so that the build
// stops before the player's file is replaced.
std::string BackUpPlayerDecal(const std::string& wadPath, const std::string& mod);

// Copies the regular file at path (DOS or host) to the backup folder as
// "<prefix>-<name>-YYYYMMDD-HHMMSS<extension>", unless a file of the same bytes is
// already there. Returns the backup's host path, or empty when nothing was copied
// (no such file, or kept before). Raises Exception naming the file when the copy cannot
// be made.
std::string BackUpFile(const std::string& path, const std::string& prefix);

// Removes the write bits of the file at path; false when that fails.
bool MakeReadOnly(const std::string& path);

// After the name of a logo file made read-only.
inline constexpr const char* SKeptInPlace =
    "is read-only, so that the game's options menu does not write over it";

// What a finished batch file left, one line per destination: "made cstrike/tempdecal.wad
// (96 x 128, colour) in <host folder>" (then "cstrike/tempdecal.wad is read-only, ..."
// when it was kept in place), the rule a file breaks, a missing file and why (a mod
// folder that does not exist), or that nothing was kept because no box was ticked; the
// check's warnings follow as lines starting "warning: " (its notes are for vexilo-make
// check). allMade is true when every destination holds a logo that passes the game's rules
// (so also when there is none). With keepInPlace the Steam edition's mod files are made
// read-only first. When the batch file failed (batchFailed), a file that is there may
// be an earlier build's: it is reported as such, never as made.
struct DecalReport {
  std::vector<std::string> lines;
  bool allMade = true;
};
DecalReport ReportDecals(const std::string& gameDir, const DecalBoxes& boxes, bool keepInPlace,
                         bool batchFailed = false);
