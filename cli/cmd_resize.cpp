// vexilo-make resize IN.bmp OUT.bmp --size WxH [--filter NAME]: what "&Resize" does on
// a freshly loaded picture.
#include "cli/cli_args.h"
#include "cli/commands.h"
#include "platform/graphics.h"
#include "resample/filters.h"
#include "resample/load_command.h"
#include "resample/resize_command.h"

const FilterEntry& FilterNamed(const std::string& name) {
  int row = FilterRowNamed(name);
  if (row < 0) {
    std::string names;
    for (const auto& entry : FilterTable) names += (names.empty() ? "" : ", ") + std::string(entry.Name);
    throw UsageError("no filter named \"" + name + "\" (filters: " + names + ")");
  }
  return FilterTable[static_cast<size_t>(row)];
}

void RunResize(const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, CommandNamed("resize").options, 2);
  if (!parsed.Has("size")) throw UsageError("--size WIDTHxHEIGHT is required");
  const SizeText size = ParseSizeText(parsed.Value("size", ""));
  RefuseEmptySize(size);
  const FilterEntry& filter =
      FilterNamed(parsed.Value("filter", std::string(FilterTable[kDefaultFilterRow].Name)));

  TBitmap working;
  TBitmap main;
  LoadPicture(HostFileArg(parsed.positional[0]), main, working);

  ResizePicture(working, main, size.width, size.height, filter);
  main.SaveToFile(HostFileArg(parsed.positional[1]));
}
