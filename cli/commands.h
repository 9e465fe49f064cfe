// The commands of vexilo-make. Each takes the arguments after the command word and
// returns normally on success; it raises UsageError or RefusedError (exit status 2) or
// a platform Exception (exit status 1).
#pragma once

#include <string>
#include <vector>

struct CommandSpec {
  const char* name;
  const char* usage;    // the arguments, for the usage text
  void (*run)(const std::vector<std::string>& args);
};

// Every command, in the order of the usage text.
const std::vector<CommandSpec>& Commands();

void RunCopy(const std::vector<std::string>& args);
