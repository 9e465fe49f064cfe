// A small batch file interpreter: the commands the decal build's batch file uses, run
// one line at a time, never through a shell.
//
//   deltree /y PATH   removes a folder with all it holds, or a file
//   del PATH          removes a file
//   move SRC DST      moves a file or folder; DST an existing folder receives it, an
//                     existing file is replaced
//   ren PATH NEWNAME  gives PATH a new name in the same folder
//   copy SRC DST      copies a file; DST an existing folder receives it, an existing
//                     file is replaced
//   (empty line)      nothing
//   PROGRAM ARGS...   a program named by its path ("z:\dir\"qlumpy), run with the
//                     arguments and waited for; a non-zero exit status is a failure
//
// Command names ignore letter case. Words are split by SplitCommandLine (platform/
// system.h). Paths are DOS paths (looked up without regard to letter case) or host
// paths.
#pragma once

#include <string>

// Runs one line. Throws Exception with a message for the user when the line fails or
// its command is unknown.
void RunBatchLine(const std::string& line);
