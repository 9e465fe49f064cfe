// A small batch file interpreter: the commands the decal build's batch file uses, run
// one line at a time, never through a shell.
//
//   deltree /y PATH   removes a folder with all it holds, or a file; never the root
//                     of a drive
//   del PATH          removes a file
//                     (both only inside drive c:, where Vexilo's working files lie)
//   move SRC DST      moves a file or folder; DST an existing folder receives it, an
//                     existing file is replaced
//   ren PATH NEWNAME  gives PATH a new name in the same folder
//                     (both only for a SRC or PATH inside drive c:, as del, since they
//                     take it away from where it was; DST may lie anywhere, as copy's)
//   copy SRC DST      copies a file; DST an existing folder receives it, an existing
//                     file is replaced
//   (empty line)      nothing
//   PROGRAM ARGS...   a program named by its path ("z:\dir\"qlumpy), run with the
//                     arguments and waited for; a non-zero exit status is a failure.
//                     Only programs in the interpreter's own folder run: it is there
//                     for Vexilo's batch files, which run Vexilo's programs.
//
// A copy, and a move to another file system, write a temporary file beside DST and
// rename it over (platform/file_replacement.h): DST is never left half-written, and a
// DST that is a symbolic link, a FIFO or a device is refused, not followed. A line that
// holds a NUL byte is refused, since the system would read a path only up to it.
//
// Command names ignore letter case. Words are split by SplitCommandLine (platform/
// system.h). Paths are DOS paths (looked up without regard to letter case) or host
// paths; a relative host path is taken from the working folder, and the drive c: rule
// is checked on the path so resolved.
#pragma once

#include <string>

// Runs one line. Throws Exception with a message for the user when the line fails or
// its command is unknown.
void RunBatchLine(const std::string& line);
