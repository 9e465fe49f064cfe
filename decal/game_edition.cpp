/*
 * Tells which edition a game folder holds and finds the logo files in neighbouring folders that
 * hide a mod's own. ResolveEdition lets an explicit choice win and otherwise asks
 * DetectGameEdition, which tries its signs one by one and falls back to the original edition. The
 * edition then selects the pixel budget and the file name, and HidingDecalFiles searches by that
 * same name. Nothing is cached, so each call sees the disk as it is.
 */
#include "decal/game_edition.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "decal/game_folder.h"
#include "platform/dospath.h"
#include "platform/system.h"

namespace {

// The host path of dir/name with name matched without regard to letter case, or empty.
std::string ChildIgnoringCase(const std::string& dir, const std::string& name) {
  const std::string found = FindNameIgnoringCase(dir, name);
  return found.empty() ? std::string() : dir + "/" + found;
}

// True when some folder on the way from the root down to hostPath is "steamapps" with
// "common" directly below it.
bool LiesBelowSteamLibrary(const std::string& hostPath) {
  // Holds the last part that was not empty, so doubled slashes do not separate the pair:
  // "/games/SteamApps//Common/x" still matches.
  std::string previous;
  size_t start = 0;
  while (start <= hostPath.size()) {
    size_t end = hostPath.find('/', start);
    if (end == std::string::npos) end = hostPath.size();
    const std::string part = hostPath.substr(start, end - start);
    if (!part.empty()) {
      if (SameText(previous, "steamapps") && SameText(part, "common")) return true;
      previous = part;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

int DecalPixelBudget(GameEdition edition) {
  return edition == GameEdition::Steam ? kSteamPixelBudget : kOriginalPixelBudget;
}

const char* DecalWadName(GameEdition edition) {
  return edition == GameEdition::Steam ? "tempdecal.wad" : "pldecal.wad";
}

const char* EditionName(GameEdition edition) {
  return edition == GameEdition::Steam ? "Steam" : "original";
}

GameEdition DetectGameEdition(const std::string& gameFolder) {
  if (gameFolder.empty()) return GameEdition::Original;
  std::string host = DosToHostPath(gameFolder);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  if (!IsHostFolder(host)) return GameEdition::Original;
  // The name alone is not enough: a folder called that does not count, and the same goes for
  // "steam.inf" below.
  if (const std::string program = ChildIgnoringCase(host, kNativeGameProgram);
      !program.empty() && IsHostRegularFile(program))
    return GameEdition::Steam;
  if (InstallKindOf(host) == InstallKind::SvenCoop) return GameEdition::Steam;
  if (const std::string valve = ChildIgnoringCase(host, kHalfLifeMod); !valve.empty()) {
    const std::string inf = ChildIgnoringCase(valve, "steam.inf");
    if (!inf.empty() && IsHostRegularFile(inf)) return GameEdition::Steam;
  }
  // The weakest sign comes last, since it rests on the path alone and on nothing inside the
  // folder.
  return LiesBelowSteamLibrary(host) ? GameEdition::Steam : GameEdition::Original;
}

GameEdition ResolveEdition(EditionChoice choice, const std::string& gameFolder) {
  switch (choice) {
    case EditionChoice::Steam: return GameEdition::Steam;
    case EditionChoice::Original: return GameEdition::Original;
    case EditionChoice::Automatic: break;
  }
  return DetectGameEdition(gameFolder);
}

std::vector<std::string> HidingDecalFiles(const std::string& modFolder, GameEdition edition) {
  std::vector<std::string> found;
  std::string host = DosToHostPath(modFolder);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  const size_t slash = host.rfind('/');
  // A bare name has no parent folder to search, so nothing is reported.
  if (slash == std::string::npos) return found;
  // For "/cstrike" the parent is the root itself; the join further down leaves it out so that
  // paths do not start with two slashes.
  const std::string gameFolder = slash == 0 ? "/" : host.substr(0, slash);
  // The underscore keeps the mod's own folder and names like "cstrike2" from matching.
  const std::string prefix = LowerCase(host.substr(slash + 1)) + "_";
  DIR* stream = ::opendir(gameFolder.c_str());
  if (stream == nullptr) return found;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(stream)) {
    // Copied at once, because the next readdir may overwrite the entry.
    const std::string name = entry->d_name;
    // "_lv", "_addon", "_hd" and every "_<language>": any folder named "<mod>_..."
    if (name.size() > prefix.size() && LowerCase(name).rfind(prefix, 0) == 0)
      names.push_back(name);
  }
  ::closedir(stream);
  // readdir promises no order; sorting keeps the result the same from one call to the next.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    const std::string folder = (gameFolder == "/" ? "" : gameFolder) + "/" + name;
    // The names were matched as text only, so plain files named like a mod folder drop out here.
    if (!IsHostFolder(folder)) continue;
    const std::string wad = ChildIgnoringCase(folder, DecalWadName(edition));
    if (!wad.empty() && IsHostRegularFile(wad)) found.push_back(wad);
  }
  return found;
}
