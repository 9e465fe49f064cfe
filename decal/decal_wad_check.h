// The rules the game applies to a logo file before it uses it. A file that breaks one
// is dropped by the game ("invalid custom decal"), so the player keeps the old logo.
//
//   - it starts with "WAD3"                      - the file is 1,024 to 20,480 bytes
//   - it holds exactly one lump                  - the directory is its last 32 bytes
//   - the lump's size equals its disk size, and the lump lies between the 12-byte header
//     and the directory
//   - the picture's width and height are 1 to 256
//   - the four mip levels follow each other: offsets 40, 40 + w*h, 40 + w*h*5/4 and
//     40 + w*h*21/16 from the lump's start
//   - the palette (a 16-bit count, then count RGB triples, after the last mip level) has
//     at most 256 entries and lies inside the lump
// Palette entry 255 exactly pure blue (0, 0, 255) makes a colour logo whose index 255 is
// see-through; anything else makes a one-colour logo. The lump's name is not checked.
// Some servers refuse logos with a side over 64: that is a warning, not a broken rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kMinDecalFileBytes = 1024;
inline constexpr size_t kMaxDecalFileBytes = 20480;
inline constexpr int kServerFriendlySide = 64;

struct DecalWadCheck {
  bool ok = false;
  std::string brokenRule;  // the first rule broken, in words; empty when ok
  bool colour = false;     // colour logo (entry 255 pure blue), else one-colour
  int width = 0, height = 0;
  size_t bytes = 0;
  std::vector<std::string> warnings;
  // The picture, when ok: the first mip level's indices (rows from the top) and the
  // palette's count x (red, green, blue) bytes.
  std::vector<uint8_t> indices;
  std::vector<uint8_t> palette;
};

// Checks a whole file's bytes.
DecalWadCheck CheckDecalWad(const std::string& bytes);

// Reads and checks a file (host or DOS path); a file that cannot be read breaks the
// rule "the file can be read" with the system's reason.
DecalWadCheck CheckDecalWadFile(const std::string& path);

// "ok (colour, 96 x 128, 13132 bytes)" or the broken rule.
std::string DescribeDecalCheck(const DecalWadCheck& check);
