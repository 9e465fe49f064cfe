// What the window remembers from one run to the next: the folder the player last
// loaded a picture from, and the located game folder. Kept as "key=value" lines in
// $XDG_CONFIG_HOME/vexilo/places (~/.config/vexilo/places).
#pragma once

#include <string>

struct RememberedPlaces {
  std::string pictureFolder;  // host path, or empty
  std::string gameFolder;     // host path, or empty
};

// The file's host path.
std::string RememberedPlacesFile();

// What the file holds; empty places when it is missing or unreadable (a first run).
RememberedPlaces ReadRememberedPlaces();

// Replaces the file (temporary file renamed into place). A place whose name holds a
// line break is left out. Failures are not the player's concern: false, nothing raised.
bool WriteRememberedPlaces(const RememberedPlaces& places);
