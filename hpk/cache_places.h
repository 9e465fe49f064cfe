// Where a game keeps its logo caches: custom.hpk in each mod folder ("cstrike",
// "valve", ...), the name matched without regard to letter case.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kLogoCacheName = "custom.hpk";

// The host paths of the caches in the mod folders of the game folder (host or DOS
// path), sorted by the mod folder's name; empty when there are none.
std::vector<std::string> FindLogoCaches(const std::string& gameFolder);
