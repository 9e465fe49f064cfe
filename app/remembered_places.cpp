#include "app/remembered_places.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/user_folders.h"
#include "platform/file_replacement.h"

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
  if (value.empty() || value.find_first_of("\r\n") != std::string::npos) return;
  text += std::string(key) + "=" + value + "\n";
}

}  // namespace

std::string RememberedPlacesFile() { return ConfigFolder() + "/places"; }

RememberedPlaces ReadRememberedPlaces() {
  RememberedPlaces places;
  std::error_code error;
  const auto size = std::filesystem::file_size(RememberedPlacesFile(), error);
  if (error || size > kMaxFileBytes) return places;
  std::ifstream in(RememberedPlacesFile(), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    if (key == kPictureKey) places.pictureFolder = value;
    if (key == kGameKey) places.gameFolder = value;
    if (key == kDestinationsKey) {
      places.destinations.emplace();
      std::stringstream names(value);
      for (std::string name; std::getline(names, name, kDestinationSeparator);)
        if (!name.empty()) places.destinations->push_back(name);
    }
  }
  return places;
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
