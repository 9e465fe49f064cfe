/*
 * Looks for the game on the host by walking a short list of candidate Steam folders. FindSteamGame
 * takes the candidates from SteamRootFolders, treats each existing one as its own first library
 * and adds those that SteamLibraryPaths parses from the library list. It stops at the first match,
 * so the order of the candidates decides between several installations. HomeFolder supplies a
 * starting folder for callers.
 */
#include "decal/steam_game_search.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "decal/game_folder.h"
#include "platform/dospath.h"
#include "platform/system.h"

namespace {

// A libraryfolders.vdf of many libraries is a few kilobytes; more is not such a file.
constexpr std::streamsize kMaxVdfBytes = 1 << 20;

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

std::string ReadSmallFile(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return {};
  std::string text(static_cast<size_t>(kMaxVdfBytes), '\0');
  in.read(text.data(), kMaxVdfBytes);
  // A file shorter than the buffer ends the read early, so the text is cut to the bytes received;
  // a longer file is truncated at the limit.
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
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
  for (const auto& root : SteamRootFolders(home)) {
    // Recorded before the existence check, so messages can also name folders that are missing.
    search.searched.push_back(root);
    if (!IsHostFolder(root)) continue;
    std::vector<std::string> libraries{root};
    const std::string vdf = DescendIgnoringCase(root, {"steamapps", "libraryfolders.vdf"});
    if (!vdf.empty()) {
      for (auto& path : SteamLibraryPaths(ReadSmallFile(vdf))) {
        path = WithoutTrailingSlashes(path);
        // Compared as text after trimming slashes, which keeps the root from being searched twice
        // when its own list names it.
        if (std::find(libraries.begin(), libraries.end(), path) == libraries.end())
          libraries.push_back(path);
      }
    }
    for (const auto& library : libraries) {
      const std::string game = DescendIgnoringCase(library, {"steamapps", "common", "Half-Life"});
      if (!game.empty() && IsHostFolder(game) && HoldsGameProgram(game)) {
        search.gameFolder = game;
        return search;
      }
    }
  }
  return search;
}

std::string HomeFolder() {
  // An empty HOME counts as unset.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return "/";
}
