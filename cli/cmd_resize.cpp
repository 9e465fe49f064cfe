// vexilo-make resize IN.bmp OUT.bmp --size WxH [--filter NAME]: what "&Resize" does on
// a freshly loaded picture.
#include "cli/cli_args.h"
#include "cli/commands.h"
#include "platform/graphics.h"
#include "resample/filters.h"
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
  const FilterEntry& filter =
      FilterNamed(parsed.Value("filter", std::string(FilterTable[DefaultFilterRow].Name)));

  // As "&Load Bitmap": the main and the working picture both hold the file, and a 1-bit
  // main picture becomes 8 bits.
  TBitmap working;
  working.LoadFromFile(HostFileArg(parsed.positional[0]));
  TBitmap main;
  main.LoadFromFile(HostFileArg(parsed.positional[0]));
  if (main.PixelFormat() == TPixelFormat::pf1bit) main.SetPixelFormat(TPixelFormat::pf8bit);

  ResizePicture(working, main, size.width, size.height, filter);
  main.SaveToFile(HostFileArg(parsed.positional[1]));
}
