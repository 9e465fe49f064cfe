// vexilo-make reduce IN.bmp OUT.bmp [--colors 256|16] [--no-dither] [--no-quantize]
//                    [--colours reduced|classic|best]
// The colour reduction of "&Make WAD" on its own: the quantizer's (reduced, and classic,
// whose difference lies only in what a build does after the reduction), or the best
// palette's (its colours, the last entry pure blue and unused).
#include "cli/cli_args.h"
#include "cli/commands.h"
#include "colour/best_palette.h"
#include "colour/image_format_transform.h"
#include "imaging/dib_graphic.h"
#include "imaging/image_modules.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"

LogoColours ColoursOption(const std::string& value) {
  if (const auto colours = LogoColoursNamed(value)) return *colours;
  throw UsageError("--colours takes reduced, classic or best");
}

void RunReduce(const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, CommandNamed("reduce").options, 2);
  const std::string colors = parsed.Value("colors", "256");
  if (colors != "256" && colors != "16") throw UsageError("--colors takes 256 or 16");
  const LogoColours colours = ColoursOption(parsed.Value("colours", "reduced"));
  if (colours == LogoColours::Best && parsed.Has("no-quantize"))
    throw UsageError("--colours best chooses its own palette, so it takes no --no-quantize");

  ImageModules modules;
  TPicture picture;
  picture.LoadFromFile(HostFileArg(parsed.positional[0]));
  auto* image = dynamic_cast<TDibGraphic*>(picture.Graphic());
  if (!image) throw EInvalidCast(SInvalidCast);

  const ImageFormat target = colors == "16" ? ImageFormat::imfPalette4 : ImageFormat::imfPalette8;
  if (colours == LogoColours::Best) {
    if (image->Format() != target)
      ReduceToBestPalette(*image, colors == "16" ? 16 : 256, !parsed.Has("no-dither"));
  } else {
    TImageFormatTransform transform;
    transform.TargetFormat = target;
    transform.Dither = !parsed.Has("no-dither");
    transform.Quantize = !parsed.Has("no-quantize");
    transform.Apply(*image);
  }
  image->SaveToFile(HostFileArg(parsed.positional[1]));
}
