// A game folder's "liblist.gam": what the engine reads to know a game. Lines of
// `key "value"`, `//` comments; Vexilo needs three keys: `game` (the title), `type`
// ("singleplayer_only", "multiplayer_only" or none) and `fallback_dir` (the game it
// builds on).
//
// The reader is forgiving, as the files in the wild are hand-written: CR LF or LF,
// keys in any letter case, any spacing, values with or without quotes, the last of a
// repeated key wins. A file that is not a regular file, is larger than 64 KiB, holds a
// NUL byte or cannot be read tells nothing (read is false): its folder is listed by
// name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kMaxLibListBytes = 64 * 1024;
inline constexpr const char* kLibListName = "liblist.gam";

struct LibList {
  bool read = false;        // the file was read as text
  std::string game;         // the title; empty when the file names none
  std::string type;         // "singleplayer_only", "multiplayer_only" or empty
  std::string fallbackDir;  // the folder of the game it builds on, or empty

  bool SinglePlayerOnly() const;
};

// The keys of a liblist.gam text. Control characters are taken out of the values, so
// that a title can be printed or shown as it is.
LibList ParseLibList(std::string_view text);

// Reads hostPath as a liblist.gam (see above).
LibList ReadLibList(const std::string& hostPath);
