#include "decal/game_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "decal/liblist.h"
#include "platform/dospath.h"

namespace {

// The endings of a game's extra folders: its add-ons, its high-definition and
// low-violence versions, its downloads, and the languages the engine looks for.
const char* const kExtraFolderEndings[] = {
    "addon",    "hd",        "lv",       "downloads", "arabic",  "brazilian", "bulgarian",
    "czech",    "danish",    "dutch",    "english",   "finnish", "french",    "german",
    "greek",    "hungarian", "italian",  "japanese",  "koreana", "korean",    "latam",
    "norwegian", "polish",   "portuguese", "romanian", "russian", "schinese", "spanish",
    "swedish",  "tchinese",  "thai",     "turkish",   "ukrainian", "vietnamese",
};

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The host path of folder/liblist.gam in any letter case; empty when there is none.
std::string LibListPath(const std::string& folder) {
  const std::string exact = folder + "/" + kLibListName;
  struct stat info {};
  if (::lstat(exact.c_str(), &info) == 0) return exact;
  const std::string found = FindNameIgnoringCase(folder, kLibListName);
  return found.empty() ? std::string() : folder + "/" + found;
}

}  // namespace

bool IsExtraFolderOf(const std::string& name, const std::string& game) {
  if (name.size() <= game.size() + 1 || name[game.size()] != '_') return false;
  if (!SameText(std::string_view(name).substr(0, game.size()), game)) return false;
  const std::string_view ending = std::string_view(name).substr(game.size() + 1);
  return std::any_of(std::begin(kExtraFolderEndings), std::end(kExtraFolderEndings),
                     [&](const char* extra) { return SameText(ending, extra); });
}

std::vector<ListedGame> ListGames(const std::string& installFolder) {
  std::vector<std::string> folders;
  if (DIR* stream = ::opendir(installFolder.c_str())) {
    while (const dirent* entry = ::readdir(stream)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (entry->d_type == DT_DIR ||
          ((entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) &&
           IsFolder(installFolder + "/" + name)))
        folders.push_back(name);
    }
    ::closedir(stream);
  }
  // A folder is another's extra when a name before one of its '_' is a folder too:
  // looked up in a set, so that an install of thousands of folders is not compared
  // pair by pair.
  std::set<std::string> lowerNames;
  for (const std::string& name : folders) lowerNames.insert(LowerCase(name));
  auto isExtra = [&](const std::string& name) {
    for (size_t at = name.find('_'); at != std::string::npos; at = name.find('_', at + 1)) {
      const std::string game = name.substr(0, at);
      if (lowerNames.contains(LowerCase(game)) && IsExtraFolderOf(name, game)) return true;
    }
    return false;
  };
  std::vector<ListedGame> games;
  for (const std::string& name : folders) {
    if (isExtra(name)) continue;
    const std::string libList = LibListPath(installFolder + "/" + name);
    if (libList.empty()) continue;
    const LibList keys = ReadLibList(libList);
    if (keys.SinglePlayerOnly()) continue;
    games.push_back({name, keys.game});
  }
  std::sort(games.begin(), games.end(), [](const ListedGame& a, const ListedGame& b) {
    const std::string la = LowerCase(a.folder), lb = LowerCase(b.folder);
    return la != lb ? la < lb : a.folder < b.folder;
  });
  return games;
}
