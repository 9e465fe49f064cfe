/*
 * Turns the remembered places into "key=value" lines and back. Reading hands the file's bytes to
 * RememberedPlacesOfText, which touches no file itself; writing builds the whole text before
 * replacing the file. Both directions share the key constants, so a changed key orphans what
 * earlier runs wrote.
 */
#include "app/remembered_places.h"

#include <cstdlib>
#include <filesystem>

#include "platform/user_folders.h"
#include "platform/file_replacement.h"
#include "platform/small_file.h"

namespace {

constexpr const char* kPictureKey = "picture-folder";
constexpr const char* kGameKey = "game-folder";
constexpr const char* kDestinationsKey = "destinations";
constexpr char kDestinationSeparator = '/';
constexpr size_t kMaxFileBytes = 64 * 1024;  // a few paths; anything larger is not ours

std::string ConfigFolder() {
  return UserFolderOf(UserFolder::Config) + "/vexilo";
}

void AddLine(std::string& text, const char* key, const std::string& value) {
  // A line break inside a value would end its line early, and the rest could be read back as
  // another key.
  if (value.empty() || value.find_first_of("\r\n") != std::string::npos) return;
  text += std::string(key) + "=" + value + "\n";
}

}  // namespace

std::string RememberedPlacesFile() { return ConfigFolder() + "/places"; }

RememberedPlaces RememberedPlacesOfText(std::string_view text) {
  RememberedPlaces places;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Only the first '=' splits, so a path may hold one: "game-folder=/a=b" gives "/a=b".
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
    if (key == kPictureKey) places.pictureFolder = value;
    if (key == kGameKey) places.gameFolder = value;
    if (key == kDestinationsKey) {
      // Made even for an empty value, so that "destinations=" reads as none ticked, not as a first
      // run.
      places.destinations.emplace();
      size_t from = 0;
      while (from <= value.size()) {
        size_t to = value.find(kDestinationSeparator, from);
        if (to == std::string_view::npos) to = value.size();
        // Empty names are skipped: "cstrike//dod" gives "cstrike" and "dod".
        if (to > from) places.destinations->emplace_back(value.substr(from, to - from));
        from = to + 1;
      }
    }
  }
  return places;
}

RememberedPlaces ReadRememberedPlaces() {
  const SmallFile file = ReadSmallFile(RememberedPlacesFile(), kMaxFileBytes);
  if (!file.read) return {};
  return RememberedPlacesOfText(file.bytes);
}

bool WriteRememberedPlaces(const RememberedPlaces& places) {
  std::string text;
  AddLine(text, kPictureKey, places.pictureFolder);
  AddLine(text, kGameKey, places.gameFolder);
  if (places.destinations) {
    std::string names;
    for (const std::string& name : *places.destinations) {
      if (name.empty() || name.find_first_of("/\r\n") != std::string::npos) continue;
      names += (names.empty() ? "" : std::string(1, kDestinationSeparator)) + name;
    }
    // Not through AddLine, which would drop an empty list and so lose the difference between none
    // ticked and a first run.
    text += std::string(kDestinationsKey) + "=" + names + "\n";
  }
  try {
    std::error_code error;
    std::filesystem::create_directories(ConfigFolder(), error);
    ReplaceFile(RememberedPlacesFile(), text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
