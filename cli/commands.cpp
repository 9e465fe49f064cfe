#include "cli/commands.h"

const std::vector<CommandSpec>& Commands() {
  static const std::vector<CommandSpec> commands = {
      {"copy", "IN.bmp OUT.bmp", RunCopy},
  };
  return commands;
}
