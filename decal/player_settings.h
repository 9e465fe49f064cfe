// The player's own settings that decide whether logos travel, as the game keeps them in
// a game folder: "config.cfg" (written by the game), then "userconfig.cfg" and
// "autoexec.cfg" (the player's own, run after it, so their values win).
//
// A config file is console commands: one or more per line, separated by ';', a "//"
// comment to the line's end, words split by blanks, a quoted word kept whole. The
// command names are matched in any letter case; a setting takes the number its first
// argument starts with, as the console does ("1", "1.000000", "\"0\""; anything else is
// 0). The last line that sets a value wins, within a file and across the three files.
// Files are read up to 1 MiB; a file that is missing is no news, one that cannot be read
// (a folder in its place, no permission, larger than 1 MiB) is named with the reason
// (platform/small_file.h).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kMaxConfigBytes = 1 << 20;

// The settings that the setup check reads.
inline constexpr const char* kAllowUpload = "cl_allowupload";
inline constexpr const char* kAllowDownload = "cl_allowdownload";
inline constexpr const char* kDecalCount = "r_decals";

// The config files in the order the game runs them.
inline constexpr const char* kConfigFiles[] = {"config.cfg", "userconfig.cfg", "autoexec.cfg"};

struct SettingValue {
  double value = 0;
  std::string file;  // the file whose line set it last: "config.cfg"
};

struct UnreadConfig {
  std::string file;    // "config.cfg"
  std::string reason;  // "it is a folder"
};

struct PlayerSettings {
  std::map<std::string, SettingValue> values;  // by setting name, lower case
  std::vector<UnreadConfig> unread;

  // The value of a setting (lower-case name), if a file sets it.
  std::optional<SettingValue> Find(const std::string& name) const;
};

// Applies one config text, named file, to settings: every command whose name is one of
// the settings above sets its value.
void ApplyConfigText(std::string_view text, const std::string& file, PlayerSettings& settings);

// The three files of a game folder (host path), in their order.
PlayerSettings ReadPlayerSettings(const std::string& gameFolder);
