// The commands of vexilo-make. Each takes the arguments after the command word and
// returns normally on success; it raises UsageError or RefusedError (exit status 2) or
// a platform Exception (exit status 1).
#pragma once

#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "decal/game_edition.h"
#include "decal/logo_colours.h"
#include "manual/help_text.h"
#include "resample/filters.h"

// One command: what parses it, what runs it, and what --help and the manual page say of
// it, in one place.
struct CommandSpec {
  const char* name;  // one word, or two for a group of commands ("hpk list")
  const char* arguments;  // the file names, for the usage text
  const char* summary;    // one line
  std::vector<OptionSpec> options;
  std::vector<std::string> requiredOptions;  // without "--"
  void (*run)(const std::vector<std::string>& args);
};

// Every command, in the order of the usage text.
const std::vector<CommandSpec>& Commands();

// The command of a word (one of Commands()).
const CommandSpec& CommandNamed(const std::string& name);

// The help of vexilo-make, from Commands(): usage, --help and the manual page.
ProgramHelp VexiloMakeHelp();

void RunCopy(const std::vector<std::string>& args);
void RunResize(const std::vector<std::string>& args);
void RunReduce(const std::vector<std::string>& args);
void RunBuild(const std::vector<std::string>& args);
void RunCheck(const std::vector<std::string>& args);
void RunGames(const std::vector<std::string>& args);
void RunDoctor(const std::vector<std::string>& args);
void RunPreview(const std::vector<std::string>& args);
void RunHpkList(const std::vector<std::string>& args);
void RunHpkExtract(const std::vector<std::string>& args);
void RunHpkRemove(const std::vector<std::string>& args);
void RunHpkCheck(const std::vector<std::string>& args);

// The FilterTable row of a name, letter case ignored; UsageError naming the filters
// when there is none.
const FilterEntry& FilterNamed(const std::string& name);

// The value of --edition: steam, original (letter case ignored) or empty for
// Automatic; UsageError for another word.
EditionChoice EditionNamed(const std::string& name);

// The value of --colours ("reduced", "classic" or "best", letter case ignored; Reduced
// when the option is absent); UsageError for another word.
LogoColours ColoursOption(const std::string& value);
