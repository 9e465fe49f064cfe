// System services: tick count, program start, folders, the program's own place.
// Paths may be DOS or host paths (see dospath.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Milliseconds since an arbitrary start, wrapping at 32 bits. Differences are taken as
// unsigned 32-bit values.
uint32_t GetTickCount();

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;

// Starts a program and does not wait for it. The first word of cmdLine (double quotes
// group) names the program; a ".bat" file is run by vexilo-cmd from the program's own
// folder with the batch file's host path as its argument. The process is detached: its
// own session, no terminal, standard streams on /dev/null. Returns a value above 31 on
// success, or 2 when the file is not found and 11 when it cannot be started, as the
// platform reports them.
uint32_t WinExec(const std::string& cmdLine, int showCmd);

// The words of a command line as WinExec and the batch interpreter take them: blanks
// separate, double quotes group and are removed, and a quoted part joins the text
// directly before or after it: `"z:\dir\"qlumpy` is the one word `z:\dir\qlumpy`.
std::vector<std::string> SplitCommandLine(const std::string& line);

// Runs a program (DOS or host path) with the given arguments, without a shell, and
// waits for it; standard streams are shared with the caller. Returns its exit status,
// 128 + the signal number when a signal ended it, or -1 when it could not be started.
int RunAndWait(const std::string& program, const std::vector<std::string>& args);

bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& path);
// A host path that is a regular file, or a folder (links followed).
bool IsHostRegularFile(const std::string& hostPath);
bool IsHostFolder(const std::string& hostPath);
// Creates one folder; false when it exists already or cannot be made.
bool CreateDir(const std::string& path);
// Creates a folder and every missing parent; false when that fails.
bool ForceDirectories(const std::string& path);

// The process's current folder as a DOS path ("c:\" style); the folder list makes the
// folder it shows current. Setting it to a folder that does not exist returns false and
// changes nothing.
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& path);

// Host path of the running executable, and its folder as a DOS path ending with "\".
std::string ProgramFileHostPath();
std::string ProgramDir();
