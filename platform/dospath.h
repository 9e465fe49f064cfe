// DOS drives and paths on a Linux host.
//
// The program speaks DOS paths ("c:\mydecal\{new.bmp") in its files, its log and its
// batch file. These drives exist:
//   c:  $VEXILO_DRIVE_C if set, else vexilo/drive_c in the player's data folder
//       (user_folders.h: $XDG_DATA_HOME, default ~/.local/share); created on first use
//   h:  $HOME, the player's home folder (absent when HOME is unset, "/" or no folder)
//   z:  /, the whole file system
// A DOS path becomes a host path component by component; where the exact name is
// missing, a name that differs only in letter case is taken, as the DOS file system
// ignores case. Doubled separators are tolerated. Every file operation of the platform
// accepts either kind of path: a text that starts with a drive letter and a colon is a
// DOS path, anything else is a host path and used as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The drive letters that exist, lower case: {'c', 'h', 'z'} ({'c', 'z'} without h:).
std::vector<char> AvailableDrives();

// Host folder of a drive letter (either case), without a trailing '/'; "/" for z:.
// Drive c: is created when missing. Empty for an unknown drive.
std::string DriveHostRoot(char drive);

// What a drive is, for the drive lists: "Vexilo files", "home", "/".
std::string DriveDescription(char drive);

// True when path begins with a letter and ':'.
bool IsDosPath(std::string_view path);

// DOS path to host path, with case-insensitive lookup of every component that exists;
// the components that do not exist are kept as given. ".." and "." are resolved in
// the DOS path before mapping. A host path is returned unchanged. An unknown drive maps
// to a path that cannot exist ("/nonexistent-drive-x/...").
std::string DosToHostPath(std::string_view path);

// The folder of a host path: "/a/b" -> "/a", "/b" -> "/", "b" -> ".".
std::string HostFolderOf(const std::string& hostPath);

// True when a host path can be written as a DOS path and back unchanged: no component
// holds a backslash (which a DOS path reads as a separator).
bool IsDosWritableHostPath(const std::string& hostPath);

// Host path (absolute) to DOS path through a drive that holds it: inside drive c:
// "c:\...", else inside the home folder "h:\...", anywhere else "z:\...". A DOS path is returned
// unchanged. The root of a drive is "c:\".
std::string HostToDosPath(std::string_view hostPath);

// The name in host folder dir that equals name without regard to letter case: the exact
// name when it exists, else the first match in byte order, else empty.
std::string FindNameIgnoringCase(const std::string& dir, const std::string& name);

// Path helpers on DOS paths ('\' separators; '/' is accepted as well).
std::string IncludeTrailingBackslash(std::string_view path);
std::string ExcludeTrailingBackslash(std::string_view path);  // keeps "c:\"
std::string ExtractFileName(std::string_view path);           // after the last separator
std::string ExtractFileDir(std::string_view path);            // before it, "c:\" at a root
std::string ExtractFileExt(std::string_view path);            // ".bmp", or empty

// Letter case folding for file names (ASCII letters only, as the drives hold them).
std::string LowerCase(std::string_view text);
std::string UpperCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);
