// vexilo-make resize IN OUT.bmp --size WxH|auto [--filter NAME] [--fit stretch|crop|pad]
// [--key-colour RRGGBB] [--edition steam|original]: what "&Resize" does on a freshly
// loaded picture.
#include "cli/cli_args.h"
#include "cli/commands.h"
#include "platform/graphics.h"
#include "resample/filters.h"
#include "resample/load_command.h"
#include "resample/resize_command.h"
#include "cli/picture_options.h"
#include "platform/dospath.h"
#include "platform/sysutils.h"

const FilterEntry& FilterNamed(const std::string& name) {
  int row = FilterRowNamed(name);
  // The test has to come before the cast below: a negative row turned into size_t would index far
  // past the table.
  if (row < 0) {
    std::string names;
    for (const auto& entry : FilterTable) names += (names.empty() ? "" : ", ") + std::string(entry.Name);
    throw UsageError("no filter named \"" + name + "\" (filters: " + names + ")");
  }
  return FilterTable[static_cast<size_t>(row)];
}

void RunResize(const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, CommandNamed("resize").options, 2);
  // ParseArgs is handed only the option list, not requiredOptions, so a missing --size has to be
  // caught here.
  if (!parsed.Has("size")) throw UsageError("--size WIDTHxHEIGHT is required");
  // Option values are checked here and just below, before LoadAndResize opens the input, so a bad
  // one ends the command with no output written.
  const PictureSteps steps = PictureStepsOf(parsed);
  // Automatic counts as Original here: this command takes no game folder that could show the
  // edition.
  const GameEdition edition =
      EditionNamed(parsed.Value("edition", "")) == EditionChoice::Steam ? GameEdition::Steam
                                                                        : GameEdition::Original;
  TBitmap working;
  TBitmap main;
  LoadAndResize(steps, HostFileArg(parsed.positional[0]), main, working, edition);
  // Only main is written out, since it is the picture LoadAndResize brings to the new size.
  main.SaveToFile(HostFileArg(parsed.positional[1]));
}

EditionChoice EditionNamed(const std::string& name) {
  if (name.empty()) return EditionChoice::Automatic;
  if (SameText(name, "steam")) return EditionChoice::Steam;
  if (SameText(name, "original")) return EditionChoice::Original;
  throw UsageError("--edition wants steam or original, not \"" + name + "\"");
}
