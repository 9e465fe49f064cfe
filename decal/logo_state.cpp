/*
 * Collects the facts about one game's logo file and words them as a single line. ReadLogoFileState
 * settles the path first, since the presence, content and permission checks all use it. Files that
 * would take the logo's place are looked up even when the logo itself is absent.
 * DescribeLogoFileState works from the filled state alone.
 */
#include "decal/logo_state.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/dospath.h"
#include "platform/system.h"

namespace {

// The name of the folder that holds a host path: ".../cstrike_hd/tempdecal.wad" gives
// "cstrike_hd".
std::string FolderNameOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().filename().string();
}

}  // namespace

std::string XashRemappedPicture(const std::string& gameFolder) {
  const std::string logos = FindNameIgnoringCase(gameFolder, "logos");
  if (logos.empty()) return {};
  const std::string folder = gameFolder + "/" + logos;
  // The BMP wins when both exist; one that fails the regular-file test still leaves the PNG to be
  // tried.
  for (const char* name : {"remapped.bmp", "remapped.png"}) {
    const std::string found = FindNameIgnoringCase(folder, name);
    if (!found.empty() && IsHostRegularFile(folder + "/" + found)) return folder + "/" + found;
  }
  return {};
}

LogoFileState ReadLogoFileState(const std::string& installFolder, const std::string& game,
                                GameEdition edition) {
  LogoFileState state;
  const std::string wadName = DecalWadName(edition);
  state.label = game + "/" + wadName;
  const std::string gameFolder = installFolder + "/" + game;
  const std::string found = FindNameIgnoringCase(gameFolder, wadName);
  // The path is filled in even when nothing is found, using the standard name; otherwise it keeps
  // the spelling on disk.
  state.path = gameFolder + "/" + (found.empty() ? wadName : found);
  struct stat info {};
  // lstat does not follow links, so a dangling link counts as present. The stat below then fails
  // and readOnly stays false.
  state.present = ::lstat(state.path.c_str(), &info) == 0;
  if (state.present) {
    state.check = CheckDecalWadFile(state.path);
    // One write bit for owner, group or others is enough to count as writable: mode 0444 is
    // read-only, 0644 is not. Whether the current user holds that bit is not considered.
    state.readOnly = ::stat(state.path.c_str(), &info) == 0 &&
                     (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  }
  state.hidingFiles = HidingDecalFiles(gameFolder, edition);
  if (edition == GameEdition::Steam) state.remapped = XashRemappedPicture(gameFolder);
  return state;
}

std::string DescribeLogoFileState(const LogoFileState& state) {
  std::string text;
  if (!state.present) {
    text = "none";
  } else {
    text = state.check.ok ? "ok " + std::string(state.check.colour ? "colour" : "one-colour") +
                                " " + std::to_string(state.check.width) + " x " +
                                std::to_string(state.check.height)
                          : "broken: " + state.check.brokenRule;
    text += state.readOnly ? ", read-only" : ", writable";
  }
  // Added whatever came before, so a missing logo can read "none; hidden by cstrike_hd".
  for (const std::string& hiding : state.hidingFiles) text += "; hidden by " + FolderNameOf(hiding);
  // The folder is written as "logos" whatever its letter case on disk, while the file name keeps
  // its own.
  if (!state.remapped.empty())
    text += "; replaced by Xash from logos/" +
            std::filesystem::path(state.remapped).filename().string();
  return text;
}
