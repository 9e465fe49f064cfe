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
#include "manual/help_text.h"
#include "platform/file_replacement.h"
#include "platform/sysutils.h"

namespace {

int Run(int argc, char** argv) {
  const ProgramHelp help = VexiloMakeHelp();
  if (argc < 2) {
    std::fputs(UsageText(help).c_str(), stderr);
    return 2;
  }
  const std::string word = argv[1];
  if (word == "--help" || word == "-h" || word == "help") {
    std::fputs(HelpText(help).c_str(), stdout);
    return 0;
  }
  if (word == "--version") {
    std::printf("%s\n", VersionText(help).c_str());
    return 0;
  }
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (size_t i = 0; i < Commands().size(); ++i) {
    const CommandSpec& command = Commands()[i];
    // A command of two words ("hpk list") takes its second word from the arguments.
    const std::string name = command.name;
    const size_t space = name.find(' ');
    const bool twoWords = space != std::string::npos;
    if (twoWords ? word != name.substr(0, space) || args.empty() || args[0] != name.substr(space + 1)
                 : word != name)
      continue;
    for (const std::string& arg : args) {
      if (arg == "--") break;
      if (arg == "--help" || arg == "-h") {
        std::fputs(CommandHelpText(help, help.commands[i]).c_str(), stdout);
        return 0;
      }
    }
    try {
      command.run(twoWords ? std::vector<std::string>(args.begin() + 1, args.end()) : args);
      return 0;
    } catch (const UsageError& e) {
      std::fprintf(stderr, "vexilo-make %s: %s\n", command.name, e.what());
      std::fprintf(stderr, "usage: vexilo-make %s\n", CommandSynopsis(help.commands[i]).c_str());
      return 2;
    } catch (const RefusedError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", MessageWithReason(e).c_str());
      return 1;
    }
  }
  // The first word of a group without a second word it knows: the group's usage.
  std::string group;
  for (const HelpCommand& command : help.commands)
    if (command.name.starts_with(word + " "))
      group += "  vexilo-make " + CommandSynopsis(command) + "\n";
  if (!group.empty()) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
      std::printf("usage:\n%s", group.c_str());
      return 0;
    }
    std::fprintf(stderr, "vexilo-make %s: %s\nusage:\n%s", word.c_str(),
                 args.empty() ? "name a command" : ("unknown command \"" + args[0] + "\"").c_str(),
                 group.c_str());
    return 2;
  }
  std::fprintf(stderr, "vexilo-make: unknown command \"%s\"\n", word.c_str());
  std::fputs(UsageText(help).c_str(), stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write fails with a message and the old file stays, rather
  // than the process being killed.
  std::signal(SIGXFSZ, SIG_IGN);
  return Run(argc, argv);
}
