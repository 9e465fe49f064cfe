// Reading a small file whole, for the settings and descriptions Vexilo reads from the
// games (liblist.gam, config files, a process's command line, Steam's library list):
// at most maxBytes, a file that is not a regular one refused without waiting (a FIFO in
// its place), and what went wrong in words instead of an exception.
#pragma once

#include <cstddef>
#include <string>

struct SmallFile {
  bool read = false;   // the whole file is in bytes
  std::string bytes;
  std::string reason;  // why not: the system's reason, "it is not a regular file",
                       // "it is larger than 64 KiB"
};

// The file at path (DOS or host). Reads until the end whatever size the file claims
// (the process table's files claim none), and gives up past maxBytes.
SmallFile ReadSmallFile(const std::string& path, size_t maxBytes);
