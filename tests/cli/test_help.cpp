// The help of both programs: --help, the usage lines and the manual pages come from one
// table, so every command and option appears in each with one line, and --version
// prints the project's version.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/commands.h"
#include "manual/help_text.h"
#include "manual/vexilo_help.h"
#include "tests/support/process.h"

namespace {

// Runs the two built programs as child processes and checks what they print against the tables and
// renderers linked into the test itself. Printed help is checked by counting the lines that hold a
// table's text. Manual pages are rendered in process by ManPage, so expected text goes through
// Roffed before it is searched for. The exit status is checked as well: 0 for answered requests, 2
// for usage errors.
const std::string kMake = std::string(VEXILO_BIN_DIR) + "/vexilo-make";
const std::string kWindow = std::string(VEXILO_BIN_DIR) + "/vexilo";

// The lines of a text that hold a word.
int LinesHolding(const std::string& text, const std::string& word) {
  // A line that holds the word twice counts once, and an empty word would match every line.
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.find(word) != std::string::npos) ++count;
  return count;
}

// man(7) writes a dash as "\-".
std::string Roffed(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

TEST(Help, VersionIsTheProjectVersion) {
  for (const std::string& tool : {kMake, kWindow}) {
    const ProcessResult r = RunProcess(tool, {"--version"});
    EXPECT_EQ(r.exitStatus, 0) << tool;
    // Cutting after the last slash leaves the bare program name, and the comparison covers the
    // whole output, so an extra line would fail too.
    EXPECT_EQ(r.out, tool.substr(tool.rfind('/') + 1) + " " + EXPECTED_VERSION + "\n");
  }
}

TEST(Help, EveryCommandAndOptionHasItsLineInHelpUsageAndManualPage) {
  const ProcessResult r = RunProcess(kMake, {"--help"});
  ASSERT_EQ(r.exitStatus, 0);
  const std::string man = ManPage(VexiloMakeHelp());
  for (const CommandSpec& command : Commands()) {
    SCOPED_TRACE(command.name);
    EXPECT_EQ(LinesHolding(r.out, std::string(command.summary)), 1);
    // The trailing space keeps a command whose name merely begins with this one from being
    // counted.
    EXPECT_EQ(LinesHolding(r.out, "  vexilo-make " + std::string(command.name) + " "), 1)
        << "one usage line";
    EXPECT_NE(man.find(".SS " + std::string(command.name) + "\n" + Roffed(command.summary)),
              std::string::npos);
    for (const OptionSpec& option : command.options) {
      SCOPED_TRACE(option.name);
      EXPECT_FALSE(option.help.empty());
      EXPECT_EQ(option.takesValue, !option.value.empty());
      // At least one, because commands may share an option. A bracketed usage entry such as
      // "[--filter NAME]" has no space after the value and does not count.
      EXPECT_GE(LinesHolding(r.out, "--" + option.name + (option.value.empty() ? "" : " " + option.value) +
                                        " "),
                1);
      // The search is for unbroken text, so help wrapped over two lines would fail.
      EXPECT_NE(r.out.find(option.help), std::string::npos);
      EXPECT_NE(man.find("\\fB\\-\\-" + Roffed(option.name) + "\\fR"), std::string::npos);
      EXPECT_NE(man.find(Roffed(option.help)), std::string::npos);
    }
  }
  // The same usage lines go with a usage error.
  const ProcessResult bad = RunProcess(kMake, {});
  EXPECT_EQ(bad.exitStatus, 2);
  EXPECT_EQ(bad.err, UsageText(VexiloMakeHelp()));
}

TEST(Help, EveryCommandAnswersHelpWithItsOwnUsage) {
  const ProgramHelp help = VexiloMakeHelp();
  for (size_t i = 0; i < Commands().size(); ++i) {
    const CommandSpec& command = Commands()[i];
    SCOPED_TRACE(command.name);
    for (const char* asked : {"--help", "-h"}) {
      // Asked anywhere among the arguments, even with arguments that would be refused.
      // A command of two words ("hpk list") is two arguments.
      std::vector<std::string> args;
      std::istringstream words(command.name);
      for (std::string word; words >> word;) args.push_back(word);
      args.insert(args.end(), {"x.bmp", asked, "--unknown"});
      const ProcessResult r = RunProcess(kMake, args);
      EXPECT_EQ(r.exitStatus, 0) << r.err;
      EXPECT_EQ(r.out, CommandHelpText(help, help.commands[i]));
      EXPECT_TRUE(r.out.starts_with("usage: vexilo-make " + CommandSynopsis(help.commands[i]) + "\n"))
          << r.out;
      EXPECT_EQ(LinesHolding(r.out, command.summary), 1);
      for (const OptionSpec& option : command.options)
        EXPECT_NE(r.out.find(option.help), std::string::npos) << option.name;
    }
  }
  // A repeatable option says so in the synopsis.
  for (const HelpCommand& command : help.commands)
    if (command.name == "build" || command.name == "doctor") {
      EXPECT_NE(CommandSynopsis(command).find("[--mod FOLDER]..."), std::string::npos);
    }
}

TEST(Help, UsageErrorShowsTheCommandsSynopsisWithItsRequiredOptions) {
  const ProcessResult r = RunProcess(kMake, {"resize", "a.bmp", "b.bmp"});
  EXPECT_EQ(r.exitStatus, 2);
  // Both files are given and only --size is missing; it stands without brackets, unlike the
  // optional ones.
  EXPECT_NE(r.err.find("usage: vexilo-make resize IN OUT.bmp --size WxH|auto [--filter NAME] [--fit stretch|crop|pad]"),
            std::string::npos)
      << r.err;
}

TEST(Help, WindowProgramAnswersWithoutADisplay) {
  const ProcessResult r = RunProcess(kWindow, {"--help"});
  EXPECT_EQ(r.exitStatus, 0);
  const ProgramHelp help = VexiloHelp();
  const std::string man = ManPage(help);
  for (const HelpOption& option : help.options) {
    EXPECT_EQ(LinesHolding(r.out, option.help), 1) << option.name;
    // These names are searched for as they stand, whereas the command options above get their
    // dashes added.
    EXPECT_NE(man.find("\\fB" + Roffed(option.name) + "\\fR"), std::string::npos) << option.name;
  }
  EXPECT_NE(man.find(".TH VEXILO 1 "), std::string::npos);
}

}  // namespace
