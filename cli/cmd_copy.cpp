// vexilo-make copy IN OUT.bmp: any picture file Vexilo reads (LoadPictureFile), written
// by the platform bitmap's BMP writer; a picture with opacity becomes a 32-bit BMP whose
// fourth bytes hold it.
#include "cli/cli_args.h"
#include "cli/commands.h"
#include "picture_formats/picture_files.h"
#include "platform/graphics.h"

void RunCopy(const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, CommandNamed("copy").options, 2);
  TBitmap bitmap;
  LoadPictureFile(HostFileArg(parsed.positional[0]), bitmap);
  bitmap.SaveToFile(HostFileArg(parsed.positional[1]));
}
