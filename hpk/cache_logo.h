// A cache entry's logo as the game draws it, and its files taken out of the cache. The
// window's thumbnails and `vexilo-make hpk extract --png` draw with these same settings
// (the in-game look's defaults: full light, one logo pixel a screen pixel, mid-grey
// wall), so both show the same pixels.
#pragma once

#include <string>
#include <vector>

#include "hpk/logo_cache.h"
#include "ingame/look_settings.h"

// The in-game look of a sound entry; EInvalidGraphic naming the broken rule otherwise
// (`name` says which entry, "entry 3").
LookPicture DrawCacheEntry(const CacheBytes& bytes, const CacheEntry& entry,
                           const std::string& name);

// Writes a sound entry's lump as FOLDER/<md5>.wad and, with png, its in-game look as
// FOLDER/<md5>.png, each through the file replacement; returns their host paths. The
// MD5 names the file only once it matches the lump: a broken entry raises Exception
// naming its rule and writes nothing.
std::vector<std::string> ExportCacheEntry(const CacheBytes& bytes, const CacheEntry& entry,
                                          const std::string& name, const std::string& folder,
                                          bool png);
