// What the window remembers from one run to the next: the folder the player last
// loaded a picture from, the located game folder and the destinations ticked (the mod
// folders a build writes). Kept as "key=value" lines in $XDG_CONFIG_HOME/vexilo/places
// (~/.config/vexilo/places); the destinations as one line of folder names separated by
// '/', which no folder name holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RememberedPlaces {
  std::string pictureFolder;  // host path, or empty
  std::string gameFolder;     // host path, or empty
  // The ticked mod folders ("cstrike", "dod"); nothing on a first run, an empty list
  // when the player ticked none.
  std::optional<std::vector<std::string>> destinations;
};

// The file's host path.
std::string RememberedPlacesFile();

// What a places text holds: lines without '=' and unknown keys are passed over.
RememberedPlaces RememberedPlacesOfText(std::string_view text);

// What the file holds; empty places when it is missing, unreadable, not a regular file
// or larger than 64 KiB (a first run, or not our file).
RememberedPlaces ReadRememberedPlaces();

// Replaces the file (temporary file renamed into place). A place whose name holds a
// line break, and a destination whose name holds '/' or a line break, is left out. Failures are not the player's concern: false, nothing raised.
bool WriteRememberedPlaces(const RememberedPlaces& places);
