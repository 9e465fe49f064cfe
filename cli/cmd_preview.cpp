// vexilo-make preview IN.wad|IN.bmp OUT.png [--light 0..1] [--distance UNITS] [--margin UNITS]
//                     [--gamma G] [--texgamma T] [--lightgamma L] [--cs] [--pot] [--wall RRGGBB]
// The logo as the game draws it on a wall, as the window's in-game look shows it. With no
// options every pixel is the texture gamma formula blended over a flat mid-grey wall.
// The gammas are refused outside the game's range, and --cs with the values that game
// does not allow.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "imaging/image_modules.h"
#include "ingame/ingame_look.h"
#include "ingame/logo_file.h"
#include "ingame/png_writer.h"

namespace {

// The number an option gives, refused unless it lies within [low, high].
double NumberOption(const ParsedArgs& parsed, const std::string& name, double fallback,
                    double low, double high, const std::string& range) {
  if (!parsed.Has(name)) return fallback;
  const std::string text = parsed.Value(name, "");
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value) || value < low || value > high)
    throw RefusedError("--" + name + " takes " + range + ", not \"" + text + "\"");
  return value;
}

}  // namespace

void RunPreview(const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, CommandNamed("preview").options, 2);
  LookSettings settings;
  settings.light = NumberOption(parsed, "light", settings.light, 0, 1, "a number from 0 to 1");
  const std::string distances = "0 or world units from " + std::to_string(kMinLookDistance) +
                                " to " + std::to_string(kMaxLookDistance);
  settings.distance =
      NumberOption(parsed, "distance", settings.distance, 0, kMaxLookDistance, distances);
  if (settings.distance > 0 && settings.distance < kMinLookDistance)
    throw RefusedError("--distance takes " + distances + ", not \"" +
                       parsed.Value("distance", "") + "\"");
  settings.gamma =
      NumberOption(parsed, "gamma", settings.gamma, kMinLookGamma, kMaxLookGamma, SLookGammaRange);
  settings.texGamma = NumberOption(parsed, "texgamma", settings.texGamma, kMinLookGamma,
                                   kMaxLookGamma, SLookGammaRange);
  settings.lightGamma = NumberOption(parsed, "lightgamma", settings.lightGamma, kMinLookGamma,
                                     kMaxLookGamma, SLookGammaRange);
  if (parsed.Has("cs")) {
    // Counter-Strike fixes both; a different value asked for could never be seen there.
    if (settings.texGamma != kCounterStrikeTexGamma ||
        settings.lightGamma != kCounterStrikeLightGamma)
      throw RefusedError("--cs fixes --texgamma at 2.0 and --lightgamma at 2.5, as the game does");
  }
  settings.margin = static_cast<int>(NumberOption(parsed, "margin", settings.margin, 0,
                                                  kMaxLookMargin,
                                                  "world units from 0 to " +
                                                      std::to_string(kMaxLookMargin)));
  settings.powerOfTwo = parsed.Has("pot");
  if (parsed.Has("wall")) {
    const RgbText wall = ParseColourText("wall", parsed.Value("wall", ""));
    settings.wall = {wall.red, wall.green, wall.blue};
  }

  ImageModules modules;
  const IndexedLogo logo = ReadLogoFile(HostFileArg(parsed.positional[0]));
  WritePng(HostFileArg(parsed.positional[1]), DrawInGameLook(logo, settings));
}
