// The two editions of the game that a logo is made for, and what differs between them.
//
//   original  the boxed edition: the logo file is "pldecal.wad", at most 12288 pixels
//   Steam     the edition sold today (native Linux or under a compatibility layer): the
//             logo file is "tempdecal.wad", at most 14336 pixels (the largest picture
//             with sides of multiples of 16 whose WAD stays within the game's 20480 bytes)
//
// A located game folder is the Steam edition when it holds "hl_linux", or
// "valve/steam.inf", or lies below a "steamapps/common" folder (letter case ignored), or
// is a Sven Co-op install; otherwise it is the original edition. The player can override
// the detection.
#pragma once

#include <string>
#include <vector>

enum class GameEdition { Original, Steam };

// What the player chose: follow the located folder, or one edition whatever it holds.
enum class EditionChoice { Automatic, Steam, Original };

inline constexpr int kOriginalPixelBudget = 12288;
inline constexpr int kSteamPixelBudget = 14336;

int DecalPixelBudget(GameEdition edition);

// "pldecal.wad" or "tempdecal.wad".
const char* DecalWadName(GameEdition edition);

// "original" or "Steam", for messages.
const char* EditionName(GameEdition edition);

// The edition of a game folder (DOS or host path). A folder that does not exist is the
// original edition.
GameEdition DetectGameEdition(const std::string& gameFolder);

// The choice applied to a game folder: Automatic detects, the others win. Without a
// located folder (empty) Automatic gives the original edition.
GameEdition ResolveEdition(EditionChoice choice, const std::string& gameFolder);

// The game's mod folders that a logo can go to, in the order the destinations are
// tried: Counter-Strike, Team Fortress Classic, Half-Life itself.
inline constexpr const char* kCounterStrikeMod = "cstrike";
inline constexpr const char* kTeamFortressMod = "tfc";
inline constexpr const char* kHalfLifeMod = "valve";

// The folders the Steam edition searches before a mod's own folder: "<mod>_lv",
// "<mod>_addon", "<mod>_<language>" and "<mod>_hd". A logo file in one of them hides
// the mod's. Returns the host paths of the logo files found there, for the mod folder
// modFolder (DOS or host path, e.g. "z:\games\Half-Life\cstrike").
std::vector<std::string> HidingDecalFiles(const std::string& modFolder, GameEdition edition);
