// The rules the game applies to a logo file before it uses it, read as the engine reads
// the file. A file that breaks one is dropped by the game ("invalid custom decal"), so the
// player keeps the old logo.
//
//   - it starts with "WAD3"                      - the file is 1,024 to 20,480 bytes
//   - it holds exactly one lump                  - the directory is its last 32 bytes
//   - the lump's size equals its disk size, and the lump lies between the 12-byte header
//     and the directory
//   - the picture's width and height are 1 to 256
//   - the four mip levels follow each other: with pix = width x height, offsets 40,
//     40 + pix, 40 + pix + pix/4 and 40 + pix + pix/4 + pix/16 from the lump's start,
//     each quarter a whole number (the engine's integer division)
//   - the palette (a 16-bit count, then count RGB triples) starts after the fourth level,
//     at 40 + pix + pix/4 + pix/16 + pix/64, has at most 256 entries and lies inside
//     the lump
// The engine reads 256 palette entries whatever the count says, and the kind from entry
// 255 alone: exactly pure blue (0, 0, 255) makes a colour logo whose index 255 is
// see-through; anything else a one-colour logo. The lump's name is not checked.
//
// Warnings (the logo may not show as meant): entry 255 lies past the lump's end (the
// engine reads whatever follows in memory), and a lump type that says the other kind
// (engines that go by the type, 0x43 colour and 0x40 one-colour, draw it so). Notes
// (remarks, nothing wrong): sides the game's own menu does not make (it makes 16, 32, ...,
// 256), sides over 64, which only servers that turn on a limit for large logos (off by
// default) refuse, and a lump type that is neither kind's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kMinDecalFileBytes = 1024;
inline constexpr size_t kMaxDecalFileBytes = 20480;
inline constexpr int kServerFriendlySide = 64;
inline constexpr int kMenuSideStep = 16;

struct DecalWadCheck {
  bool ok = false;
  std::string brokenRule;  // the first rule broken, in words; empty when ok
  bool colour = false;     // colour logo (entry 255 pure blue), else one-colour
  int width = 0, height = 0;
  size_t bytes = 0;
  int lumpType = 0;      // the directory entry's type byte
  int paletteCount = 0;  // as the palette's count says
  std::vector<std::string> warnings;
  std::vector<std::string> notes;
  // The picture, when ok: the first mip level's indices (rows from the top) and the 256
  // palette entries the engine reads, 3 bytes (red, green, blue) each; bytes past the
  // lump's end are 0.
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
