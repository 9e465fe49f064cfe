/*
 * Draws a cache entry's logo or writes it out as files, both from the lump that one full
 * inspection has read and passed, so a broken entry ends in an exception before anything is drawn
 * or written.
 */
#include "hpk/cache_logo.h"

#include "ingame/ingame_look.h"
#include "ingame/logo_file.h"
#include "ingame/png_writer.h"
#include "platform/dospath.h"
#include "platform/file_replacement.h"

namespace {

// The lump of a sound entry, or the entry's rule as the exception's message.
std::string SoundLump(const CacheBytes& bytes, const CacheEntry& entry, const std::string& name) {
  std::string lump;
  // The lump is filled only when every rule holds, so the verdict has to be tested before the lump
  // is used; for a broken entry it is still empty.
  const EntryVerdict verdict = InspectCacheEntry(bytes, entry, &lump);
  if (!verdict.Ok()) throw EInvalidGraphic(name + " is broken: " + verdict.brokenRule);
  return lump;
}

}  // namespace

LookPicture DrawCacheEntry(const CacheBytes& bytes, const CacheEntry& entry,
                           const std::string& name) {
  return DrawInGameLook(LogoOfWad(SoundLump(bytes, entry, name), name), LookSettings{});
}

std::vector<std::string> ExportCacheEntry(const CacheBytes& bytes, const CacheEntry& entry,
                                          const std::string& name, const std::string& folder,
                                          bool png) {
  const std::string lump = SoundLump(bytes, entry, name);
  const std::string stem = DosToHostPath(folder) + "/" + Md5Hex(entry.record.Md5());
  std::vector<std::string> written{stem + ".wad"};
  // The WAD goes out before the drawing starts: if the drawing or the PNG then fails, the
  // exception leaves the WAD in the folder.
  ReplaceFile(written.back(), lump);
  if (png) {
    written.push_back(stem + ".png");
    WritePng(written.back(), DrawInGameLook(LogoOfWad(lump, name), LookSettings{}));
  }
  return written;
}
