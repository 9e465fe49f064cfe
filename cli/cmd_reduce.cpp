// vexilo-make reduce IN.bmp OUT.bmp [--colors 256|16] [--no-dither] [--no-quantize]:
// the colour reduction of "&Make WAD" on its own.
#include "cli/cli_args.h"
#include "cli/commands.h"
#include "colour/image_format_transform.h"
#include "imaging/dib_graphic.h"
#include "imaging/image_modules.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"

void RunReduce(const std::vector<std::string>& args) {
  ParsedArgs parsed =
      ParseArgs(args, {{"colors", true}, {"no-dither", false}, {"no-quantize", false}}, 2);
  const std::string colors = parsed.Value("colors", "256");
  if (colors != "256" && colors != "16") throw UsageError("--colors takes 256 or 16");

  ImageModules modules;
  TPicture picture;
  picture.LoadFromFile(HostFileArg(parsed.positional[0]));
  auto* image = dynamic_cast<TDibGraphic*>(picture.Graphic());
  if (!image) throw EInvalidCast(SInvalidCast);

  TImageFormatTransform transform;
  transform.TargetFormat = colors == "16" ? ImageFormat::imfPalette4 : ImageFormat::imfPalette8;
  transform.Dither = !parsed.Has("no-dither");
  transform.Quantize = !parsed.Has("no-quantize");
  transform.Apply(*image);
  image->SaveToFile(HostFileArg(parsed.positional[1]));
}
