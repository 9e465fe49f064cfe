// vexilo-cmd BATCHFILE: runs a batch file line by line (see batch_interpreter.h).
//
// The whole file is read before the first line runs, since its last line usually
// deletes it. A failing or unknown line is reported on standard error and the next
// line runs. Exit status 0 when every line succeeded, 1 otherwise.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/streams.h"
#include "platform/sysutils.h"
#include "tools/cmd/batch_interpreter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: vexilo-cmd BATCHFILE\n");
    return 1;
  }
  const std::string batchFile = argv[1];
  // The whole file is read first: its last line deletes it.
  std::vector<std::string> lines;
  try {
    TStringList file;
    file.LoadFromFile(batchFile);
    lines = file.Lines();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vexilo-cmd: %s\n", error.what());
    return 1;
  }
  bool allSucceeded = true;
  for (size_t i = 0; i < lines.size(); ++i) {
    try {
      RunBatchLine(lines[i]);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "vexilo-cmd: %s(%zu): %s\n", batchFile.c_str(), i + 1, error.what());
      allSucceeded = false;
    }
  }
  return allSucceeded ? 0 : 1;
}
