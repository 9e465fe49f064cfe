// vexilo-make: the commands of the windows from a terminal, for scripts and batches.
// Messages go to standard error. Exit status: 0 success, 1 error, 2 refused check or
// usage error.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "platform/file_replacement.h"
#include "platform/sysutils.h"

namespace {

void PrintUsage() {
  std::fprintf(stderr, "usage:\n");
  for (const auto& command : Commands())
    std::fprintf(stderr, "  vexilo-make %s %s\n", command.name, command.usage);
}

int Run(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage();
    return 2;
  }
  const std::string word = argv[1];
  if (word == "--help" || word == "-h" || word == "help") {
    PrintUsage();
    return 0;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const auto& command : Commands()) {
    if (word != command.name) continue;
    try {
      command.run(args);
      return 0;
    } catch (const UsageError& e) {
      std::fprintf(stderr, "vexilo-make %s: %s\n", command.name, e.what());
      std::fprintf(stderr, "usage: vexilo-make %s %s\n", command.name, command.usage);
      return 2;
    } catch (const RefusedError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", MessageWithReason(e).c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "vexilo-make: unknown command \"%s\"\n", word.c_str());
  PrintUsage();
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write fails with a message and the old file stays, rather
  // than the process being killed.
  std::signal(SIGXFSZ, SIG_IGN);
  return Run(argc, argv);
}
