// The help of Vexilo's two programs, told once: "--help", the usage lines and the manual
// pages are all written from one ProgramHelp, so they cannot disagree.
#pragma once

#include <string>
#include <vector>

struct HelpOption {
  std::string name;   // with its dashes: "--size"
  std::string value;  // the value's placeholder ("WxH"), empty for a flag
  std::string help;   // one line
  bool repeatable = false;  // may be given more than once: "[--mod FOLDER]..."
};

struct HelpCommand {
  std::string name;       // the command word
  std::string arguments;  // its file names: "IN.bmp OUT.bmp"
  std::string summary;    // one line
  std::vector<HelpOption> options;
  std::vector<std::string> requiredOptions;  // names of options the command cannot do without
};

struct HelpSection {
  std::string title;                // "EXIT STATUS", "ENVIRONMENT", ...
  std::vector<HelpOption> entries;  // each a term and its line (value unused)
};

struct ProgramHelp {
  std::string program;      // "vexilo-make"
  std::string summary;      // the manual page's NAME line, after the dash
  std::string description;  // a paragraph
  std::vector<HelpCommand> commands;  // empty for a program without command words
  std::string arguments;      // without command words: its arguments ("[PICTURE.bmp]")
  std::string argumentsHelp;  // one line on them
  std::vector<HelpOption> options;    // the program's own options (--help, --version)
  std::vector<HelpSection> sections;
};

// The options both programs take: --help and --version.
std::vector<HelpOption> StandardOptions();

// The environment both programs read for their drives: VEXILO_DRIVE_C, XDG_DATA_HOME,
// and HOME with what each program does with it (homeUse: "and where ...").
std::vector<HelpOption> DriveEnvironment(const std::string& homeUse);

// The version of the project, as CMake's project() gives it ("2.3").
const char* ProjectVersion();

// "vexilo-make 2.3".
std::string VersionText(const ProgramHelp& help);

// One synopsis line of a command: "build IN.bmp --game DIR|auto [--size WxH] ...".
std::string CommandSynopsis(const HelpCommand& command);

// The usage lines: "usage:\n  vexilo-make copy IN.bmp OUT.bmp\n...".
std::string UsageText(const ProgramHelp& help);

// What "--help" prints: the usage, then every command and option with one line each.
std::string HelpText(const ProgramHelp& help);

// What "COMMAND --help" prints: the command's usage line, its summary and its options
// with one line each.
std::string CommandHelpText(const ProgramHelp& help, const HelpCommand& command);

// The manual page in man(7) markup, section 1.
std::string ManPage(const ProgramHelp& help);
