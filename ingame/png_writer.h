// The in-game look as a PNG file (8-bit RGB, no interlace), written with libpng.
#pragma once

#include <string>

#include "ingame/look_settings.h"

// The PNG file's bytes.
std::string EncodePng(const LookPicture& picture);

// Replaces fileName (host or DOS path) with the PNG, through platform/file_replacement.h.
void WritePng(const std::string& fileName, const LookPicture& picture);
