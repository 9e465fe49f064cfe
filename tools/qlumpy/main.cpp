// qlumpy SCRIPT: reads a lump script (see lump_script.h) and writes its WAD3 file.
// Errors go to standard error with the script's line number; exit status 1 then, and
// the WAD is left as it was.
#include <csignal>
#include <cstdio>
#include <exception>

#include "tools/qlumpy/lump_script.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: qlumpy SCRIPT\n");
    return 1;
  }
  // A file-size limit makes the write fail (and the old WAD stay) instead of killing us.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    RunLumpScript(argv[1]);
  } catch (const ScriptError& error) {
    if (error.Line() > 0)
      std::fprintf(stderr, "qlumpy: %s(%d): %s\n", argv[1], error.Line(), error.what());
    else
      std::fprintf(stderr, "qlumpy: %s: %s\n", argv[1], error.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qlumpy: %s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
