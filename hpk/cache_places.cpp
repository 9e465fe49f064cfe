/*
 * Looks exactly one level below the game folder for files of the cache's name, and passes over
 * folders it cannot open.
 */
#include "hpk/cache_places.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "platform/dospath.h"

std::vector<std::string> FindLogoCaches(const std::string& gameFolder) {
  namespace fs = std::filesystem;
  std::vector<std::string> caches;
  std::error_code error;
  for (const auto& mod : fs::directory_iterator(DosToHostPath(gameFolder), error)) {
    if (!mod.is_directory(error)) continue;
    for (const auto& file : fs::directory_iterator(mod.path(), error)) {
      // Where file names are case-sensitive, one folder can hold several spellings of the name;
      // each is listed.
      if (::strcasecmp(file.path().filename().c_str(), kLogoCacheName) == 0 &&
          file.is_regular_file(error))
        caches.push_back(file.path().string());
    }
  }
  // Directory iteration has no set order; sorting the full paths gives the same list each time.
  std::sort(caches.begin(), caches.end());
  return caches;
}
