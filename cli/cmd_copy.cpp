// vexilo-make copy IN.bmp OUT.bmp: the platform bitmap's reader and writer.
#include "cli/cli_args.h"
#include "cli/commands.h"
#include "platform/graphics.h"

void RunCopy(const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, CommandNamed("copy").options, 2);
  TBitmap bitmap;
  bitmap.LoadFromFile(HostFileArg(parsed.positional[0]));
  bitmap.SaveToFile(HostFileArg(parsed.positional[1]));
}
