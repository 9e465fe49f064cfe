// vexilo-cmd BATCHFILE: runs a batch file line by line (see batch_interpreter.h).
//
// The whole file is read before the first line runs, since its last line usually
// deletes it. A failing or unknown line is reported on standard error and the next
// line runs. Exit status 0 when every line succeeded, 1 otherwise. A batch file larger
// than kScriptFileLimit is refused.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/sysutils.h"
#include "tools/cmd/batch_interpreter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: vexilo-cmd BATCHFILE\n");
    return 1;
  }
  // A file-size limit makes a write fail (and the old file stay) instead of killing us.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::string batchFile = argv[1];
  // The whole file is read first: its last line deletes it.
  TStringList lines;
  try {
    lines.LoadFromFile(batchFile, kScriptFileLimit);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vexilo-cmd: %s\n", MessageWithReason(error).c_str());
    return 1;
  }
  bool allSucceeded = true;
  for (int i = 0; i < lines.Count(); ++i) {
    try {
      RunBatchLine(lines[i]);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "vexilo-cmd: %s(%d): %s\n", batchFile.c_str(), i + 1, error.what());
      allSucceeded = false;
    }
  }
  return allSucceeded ? 0 : 1;
}
