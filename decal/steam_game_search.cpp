#include "decal/steam_game_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "decal/game_folder.h"
#include "platform/dospath.h"
#include "platform/small_file.h"
#include "platform/system.h"

namespace {

// A libraryfolders.vdf of many libraries is a few kilobytes; more is not such a file.
constexpr size_t kMaxVdfBytes = 1 << 20;

// dir/a/b/... with every name matched without regard to letter case; empty when a
// component is missing.
std::string DescendIgnoringCase(std::string dir, const std::vector<std::string>& names) {
  for (const auto& name : names) {
    const std::string found = FindNameIgnoringCase(dir, name);
    if (found.empty()) return {};
    // Appends the name as found, not as asked for, since host paths are case-sensitive; "/" is
    // dropped first to avoid a double slash.
    dir = (dir == "/" ? "" : dir) + "/" + found;
  }
  return dir;
}

// The install folders of a library's "steamapps/common" and the kind each must be.
const std::pair<const char*, InstallKind> kInstallFolders[] = {
    {"Half-Life", InstallKind::HalfLife},
    {"Sven Co-op", InstallKind::SvenCoop},
};

// True the first time a folder (by device and inode) is seen; false for a folder that
// cannot be read or was seen before.
bool FirstVisit(const std::string& folder, std::set<std::pair<dev_t, ino_t>>& seen) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return seen.insert({info.st_dev, info.st_ino}).second;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::vector<std::string> SteamRootFolders(const std::string& home) {
  const std::string base = WithoutTrailingSlashes(home);
  const char* const relative[] = {
      ".local/share/Steam",
      ".steam/steam",
      ".steam/debian-installation",
      ".var/app/com.valvesoftware.Steam/.local/share/Steam",
      "snap/steam/common/.local/share/Steam",
      ".snap/data/steam/common/.local/share/Steam",
  };
  std::vector<std::string> roots;
  for (const char* path : relative) roots.push_back((base == "/" ? "" : base) + "/" + path);
  return roots;
}

std::vector<std::string> SteamLibraryPaths(const std::string& vdfText) {
  // The file is nested "key" "value" pairs and "key" { ... } blocks: every value whose
  // key is "path" is a library.
  std::vector<std::string> paths;
  std::string key;
  bool haveKey = false;
  for (size_t i = 0; i < vdfText.size(); ++i) {
    const char c = vdfText[i];
    // A block's name is a key without a value, so a brace drops it. In "0" { "path" "/games" },
    // "0" is forgotten and "path" pairs with "/games"; otherwise the pairs would shift by one.
    if (c == '{' || c == '}') {
      haveKey = false;
      continue;
    }
    if (c != '"') continue;
    std::string token;
    // Starts after the opening quote and stops on the closing one, which the outer loop then steps
    // over. A token cut off by the end of the text still counts.
    for (++i; i < vdfText.size() && vdfText[i] != '"'; ++i) {
      if (vdfText[i] == '\\' && i + 1 < vdfText.size()) {
        const char next = vdfText[++i];
        token += next == 'n' ? '\n' : next == 't' ? '\t' : next;
      } else {
        token += vdfText[i];
      }
    }
    if (!haveKey) {
      key = token;
      haveKey = true;
    } else {
      if (SameText(key, "path") && !token.empty()) paths.push_back(token);
      haveKey = false;
    }
  }
  return paths;
}

SteamGameSearch FindSteamGame(const std::string& home) {
  SteamGameSearch search;
  std::set<std::pair<dev_t, ino_t>> seenLibraries, seenInstalls;
  for (const auto& root : SteamRootFolders(home)) {
    search.searched.push_back(root);
    if (!IsHostFolder(root)) continue;
    std::vector<std::string> libraries{root};
    const std::string vdf = DescendIgnoringCase(root, {"steamapps", "libraryfolders.vdf"});
    if (!vdf.empty()) {
      for (auto& path : SteamLibraryPaths(ReadSmallFile(vdf, kMaxVdfBytes).bytes))
        libraries.push_back(WithoutTrailingSlashes(path));
    }
    for (const auto& library : libraries) {
      if (!FirstVisit(library, seenLibraries)) continue;
      for (const auto& [name, kind] : kInstallFolders) {
        const std::string folder = DescendIgnoringCase(library, {"steamapps", "common", name});
        if (folder.empty() || InstallKindOf(folder) != kind || !FirstVisit(folder, seenInstalls))
          continue;
        search.installs.push_back({folder, kind});
      }
    }
  }
  if (!search.installs.empty()) search.gameFolder = search.installs.front().folder;
  return search;
}


