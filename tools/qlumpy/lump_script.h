// The lump script that qlumpy reads: one command a line.
//
//   $DEST "path"              the WAD to write (default: the script's path with ".wad")
//   $loadbmp "path"           loads an uncompressed 8-bit BMP; a file name that begins
//                             with '{' makes it a masked decal (see ApplyDecalMask),
//                             or a one-colour decal when its palette has no pure blue
//   $onecolour                the lumps after it are one-colour logos as the game's
//                             multiplayer options page writes them: type 0x40, the
//                             picture's indices as opacities, palette entries 0 to 254
//                             black and 255 the picture's entry 255 (miptex_lump.h),
//                             with our builder's mark after the name (wad3_file.h)
//   NAME miptex x y w h       adds a miptex lump cut from the loaded picture; -1 means
//                             the whole picture; "NAME miptex" alone takes all of it
//
// Words are separated by blanks; double quotes group and are removed; "//" and ';'
// begin a comment; keywords ignore letter case. Paths are DOS paths or host paths; a
// relative path is taken from the script's folder. A script is at most kScriptFileLimit
// bytes and makes at most kMaxWadLumps lumps (wad3_file.h); a script of more is refused
// before its first line runs. Lump names are unique without regard to letter case. The WAD replaces $DEST whole (platform/file_replacement.h): a $DEST that exists
// and is not a regular file (a link, a FIFO, a device) is refused.
#pragma once

#include <string>
#include <vector>

#include "platform/sysutils.h"

// A failure while running a script, with the number of the line it comes from (0 when
// it belongs to no line).
class ScriptError : public Exception {
 public:
  ScriptError(int line, std::string message) : Exception(std::move(message)), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// The words of one script line (see above). Raises Exception for an unclosed quote.
std::vector<std::string> SplitScriptLine(const std::string& line);

// Runs the script scriptPath and writes its WAD; returns the WAD's path as the
// script gives it (or the default). Raises ScriptError for every failure.
std::string RunLumpScript(const std::string& scriptPath);
