/*
 * Renders one ProgramHelp description as usage text, full help, help for a single command and a
 * man page, so that they agree with each other. A command's synopsis is built in one place and
 * shared by them. The plain texts line up their explanations through Column, while the man page
 * escapes text with Roff and puts its own markup around it.
 */
#include "manual/help_text.h"

#include <algorithm>

namespace {

// Matches by exact name, so an entry of requiredOptions has to be spelt as the option is, dashes
// included.
bool Required(const HelpCommand& command, const std::string& name) {
  return std::find(command.requiredOptions.begin(), command.requiredOptions.end(), name) !=
         command.requiredOptions.end();
}

std::string OptionWithValue(const HelpOption& option) {
  return option.value.empty() ? option.name : option.name + " " + option.value;
}

// Pads a term to a column so the one-line explanations line up.
std::string Column(const std::string& term, size_t width) {
  std::string line = "    " + term;
  // At least two spaces must separate the term from its explanation, which otherwise starts on a
  // line of its own. At width 40 a term of 34 characters still fits and one of 35 does not.
  if (line.size() + 2 > width) return line + "\n" + std::string(width, ' ');
  return line + std::string(width - line.size(), ' ');
}

constexpr size_t kHelpColumn = 40;

// Text for man(7): backslashes and dashes kept literal, no line starting with a control
// character.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  // Added after the loop, as its backslash would otherwise be escaped too. The zero-width \& moves
  // the control character off the line's start without printing anything.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::string UpperWord(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

void ManOptions(std::string& page, const std::vector<HelpOption>& options) {
  for (const HelpOption& option : options) {
    // .TP takes the next line as the tag and what follows as the indented explanation, so name and
    // value must share one line.
    page += ".TP\n\\fB" + Roff(option.name) + "\\fR";
    if (!option.value.empty()) page += " \\fI" + Roff(option.value) + "\\fR";
    page += "\n" + Roff(option.help) + "\n";
  }
}

}  // namespace

const char* ProjectVersion() { return VEXILO_VERSION; }

std::string VersionText(const ProgramHelp& help) { return help.program + " " + ProjectVersion(); }

std::string CommandSynopsis(const HelpCommand& command) {
  std::string line = command.name;
  if (!command.arguments.empty()) line += " " + command.arguments;
  for (const HelpOption& option : command.options) {
    const bool required = Required(command, option.name);
    // An option --size N is shown bare when required and as [--size N] when not; a repeatable one
    // gets its dots after the bracket, as in [--size N]...
    line += required ? " " + OptionWithValue(option) : " [" + OptionWithValue(option) + "]";
    if (option.repeatable) line += "...";
  }
  return line;
}

std::string UsageText(const ProgramHelp& help) {
  std::string text = "usage:\n";
  for (const HelpCommand& command : help.commands)
    text += "  " + help.program + " " + CommandSynopsis(command) + "\n";
  std::string own;
  // The program's own options are shown as alternatives, such as --help|--version; the bar is left
  // out while the string is still empty.
  for (const HelpOption& option : help.options) own += (own.empty() ? "" : "|") + option.name;
  // Program arguments get a usage line only when there are no commands; otherwise arguments appear
  // in each command's synopsis.
  if (help.commands.empty() && !help.arguments.empty())
    text += "  " + help.program + " " + help.arguments + "\n";
  if (!own.empty()) text += "  " + help.program + " " + own + "\n";
  return text;
}

std::string HelpText(const ProgramHelp& help) {
  std::string text = help.program + ": " + help.summary + "\n\n" + UsageText(help);
  if (!help.commands.empty()) {
    text += "\ncommands:\n";
    for (const HelpCommand& command : help.commands) {
      text += Column(command.name, kHelpColumn) + command.summary + "\n";
      for (const HelpOption& option : command.options)
        text += Column("  " + OptionWithValue(option), kHelpColumn) + option.help + "\n";
    }
  }
  if (!help.options.empty() || !help.arguments.empty()) {
    text += "\noptions:\n";
    if (!help.arguments.empty())
      text += Column(help.arguments, kHelpColumn) + help.argumentsHelp + "\n";
    for (const HelpOption& option : help.options)
      text += Column(OptionWithValue(option), kHelpColumn) + option.help + "\n";
  }
  for (const HelpSection& section : help.sections) {
    // Lowered in a copy, so the description keeps the title as given for the man page.
    std::string title = section.title;
    for (char& c : title)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    text += "\n" + title + ":\n";
    for (const HelpOption& entry : section.entries)
      text += Column(entry.name, kHelpColumn) + entry.help + "\n";
  }
  return text;
}

std::string CommandHelpText(const ProgramHelp& help, const HelpCommand& command) {
  std::string text = "usage: " + help.program + " " + CommandSynopsis(command) + "\n\n" +
                     command.summary + "\n";
  if (!command.options.empty()) {
    text += "\noptions:\n";
    for (const HelpOption& option : command.options)
      text += Column(OptionWithValue(option), kHelpColumn) + option.help + "\n";
  }
  text += "\n" + help.program + " --help lists every command; man " + help.program +
          " tells more.\n";
  return text;
}

std::string ManPage(const ProgramHelp& help) {
  const std::string name = help.program;
  std::string page = ".TH " + UpperWord(name) + " 1 \"\" \"Vexilo " + ProjectVersion() +
                     "\" \"User Commands\"\n";
  // The separator \- is written outside Roff, which would escape its backslash. This name, dash
  // and summary form is what man's index tools look for.
  page += ".SH NAME\n" + Roff(name) + " \\- " + Roff(help.summary) + "\n";
  page += ".SH SYNOPSIS\n";
  if (help.commands.empty()) {
    page += ".B " + Roff(name) + "\n";
    if (!help.arguments.empty()) page += "\\fI" + Roff(help.arguments) + "\\fR\n";
    page += ".br\n";
  }
  for (const HelpCommand& command : help.commands) {
    // .br ends each synopsis, so that the next starts on a new line instead of being filled into
    // the same paragraph.
    page += ".B " + Roff(name) + "\n" + Roff(CommandSynopsis(command)) + "\n.br\n";
  }
  if (!help.options.empty()) {
    std::string own;
    for (const HelpOption& option : help.options) own += (own.empty() ? "" : "|") + option.name;
    page += ".B " + Roff(name) + "\n" + Roff(own) + "\n";
  }
  page += ".SH DESCRIPTION\n" + Roff(help.description) + "\n";
  if (!help.commands.empty()) {
    page += ".SH COMMANDS\n";
    for (const HelpCommand& command : help.commands) {
      page += ".SS " + Roff(command.name) + "\n" + Roff(command.summary) + "\n";
      ManOptions(page, command.options);
    }
  }
  if (!help.options.empty() || !help.arguments.empty()) {
    page += ".SH OPTIONS\n";
    if (!help.arguments.empty())
      page += ".TP\n\\fI" + Roff(help.arguments) + "\\fR\n" + Roff(help.argumentsHelp) + "\n";
    ManOptions(page, help.options);
  }
  for (const HelpSection& section : help.sections) {
    page += ".SH " + Roff(section.title) + "\n";
    // Section entries have the same type as options, so the same layout serves them; an empty
    // value just leaves out the italic part.
    ManOptions(page, section.entries);
  }
  return page;
}

std::vector<HelpOption> StandardOptions() {
  return {{"--help", "", "print this help and exit"},
          {"--version", "", "print the version and exit"}};
}

std::vector<HelpOption> DriveEnvironment(const std::string& homeUse) {
  // homeUse completes the HOME sentence, so the caller's text has to read on after "drive h:,
  // and".
  return {{"VEXILO_DRIVE_C", "", "the folder of drive c:, Vexilo's files"},
          {"XDG_DATA_HOME", "", "drive c: is vexilo/drive_c in it (an absolute path) when VEXILO_DRIVE_C is unset"},
          {"HOME", "", "drive h:, and " + homeUse}};
}
