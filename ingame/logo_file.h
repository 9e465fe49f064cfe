// A logo read from a file for the in-game look: a logo WAD (its picture and the 256
// palette entries the engine reads, once it passes the game's rules,
// decal/decal_wad_check.h; either lump type) or an 8-bit BMP (such as the
// "c:\mydecal\{new.bmp" a build stores), taken as the WAD our qlumpy would make of it
// (wad_logo.h) when qlumpy would take its sides (16 to 256 in steps of 16). The kind
// is told by the file's first bytes; anything else is refused after them.
#pragma once

#include <string>

#include "decal/logo_colours.h"

inline constexpr const char* SNotEightBit =
    "%s is not an 8-bit picture; the game takes logos of 256 colours.";
inline constexpr const char* SBrokenLogoWad = "%s is not a logo the game takes: %s.";
inline constexpr const char* SLogoSidesRefused =
    "%s is %d x %d pixels; qlumpy makes logos of 16 to 256 pixels a side in steps of 16.";
inline constexpr const char* SPictureNotLogo =
    "%s is a %s picture; the in-game look reads a logo WAD or an 8-bit BMP.";
inline constexpr const char* SNotLogoFile =
    "%s is neither a logo WAD nor a BMP; the in-game look reads a logo WAD or an 8-bit BMP.";

// A host or DOS path, a regular file (anything else is refused without waiting). Raises
// the platform's exceptions with the messages above, or the reader's own for a file
// that cannot be read.
IndexedLogo ReadLogoFile(const std::string& path);

// The logo a WAD's bytes hold, as CheckDecalWad reads them; `name` is for the message.
IndexedLogo LogoOfWad(const std::string& bytes, const std::string& name);
