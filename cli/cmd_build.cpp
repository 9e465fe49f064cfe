// vexilo-make build IN --game DIR|auto [--size WxH|auto] [--filter NAME]
//                   [--fit stretch|crop|pad] [--key-colour RRGGBB] [--alpha-threshold N]
//                   [--cs] [--tfc] [--hl] [--mod FOLDER]... [--mods all] [--save]
//                   [--edition steam|original] [--wait]
//                   [--colours reduced|classic|best] [--kind colour|mono] [--tint RRGGBB]
//                   [--menu-logo]
// What "&Load Bitmap", "&Resize" and "&Make WAD" do, with the same checks and messages.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/game_options.h"
#include "cli/picture_options.h"
#include "decal/decal_build.h"
#include "decal/decal_keeping.h"
#include "decal/game_edition.h"
#include "decal/game_folder.h"
#include "decal/game_list.h"
#include "decal/steam_game_search.h"
#include "decal/make_wad.h"
#include "imaging/image_modules.h"
#include "platform/dospath.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "resample/load_command.h"
#include "resample/resize_command.h"

namespace {

// --alpha-threshold: a whole percentage.
int AlphaThresholdOption(const ParsedArgs& parsed) {
  if (!parsed.Has("alpha-threshold")) return kDefaultAlphaThreshold;
  const std::string text = parsed.Value("alpha-threshold", "");
  int value = -1;
  if (!text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos)
    value = std::stoi(text);
  if (value < 0 || value > 100)
    throw UsageError("--alpha-threshold wants a percentage from 0 to 100, not \"" + text + "\"");
  return value;
}

// The game folders that --mod and --mods name, each as the install spells it.
// RefusedError for a name that is no folder of the install or that the batch file
// cannot take.
std::vector<std::string> OtherGames(const ParsedArgs& parsed, const std::string& gameDir) {
  std::vector<std::string> games;
  if (!parsed.Has("mod") && !parsed.Has("mods")) return games;
  if (gameDir.empty()) return parsed.Values("mod");  // the build refuses: no game folder
  const std::string install = DosToHostPath(gameDir);
  if (parsed.Has("mods")) {
    if (parsed.Value("mods", "") != "all") throw UsageError("--mods takes all");
    for (const ListedGame& game : ListGames(install)) games.push_back(game.folder);
  }
  for (const std::string& mod : parsed.Values("mod")) {
    if (const std::string problem = ModFolderProblemText(mod); !problem.empty())
      throw RefusedError(problem);
    const std::string name = GameFolderName(install, mod);
    if (name.empty()) {
      std::string listed;
      for (const ListedGame& game : ListGames(install)) listed += " " + game.folder;
      throw RefusedError("The game folder " + install + " holds no folder " + mod +
                         (listed.empty() ? "." : "; its games are:" + listed));
    }
    games.push_back(name);
  }
  return games;
}

// The folders the options ask for, for --game auto to choose an install that holds them.
std::vector<std::string> WantedGames(const ParsedArgs& parsed) {
  std::vector<std::string> wanted = parsed.Values("mod");
  if (parsed.Has("cs")) wanted.push_back(kCounterStrikeMod);
  if (parsed.Has("tfc")) wanted.push_back(kTeamFortressMod);
  if (parsed.Has("hl")) wanted.push_back(kHalfLifeMod);
  return wanted;
}

}  // namespace

void RunBuild(const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, CommandNamed("build").options, 1);
  const PictureSteps steps = PictureStepsOf(parsed);
  const int alphaThreshold = AlphaThresholdOption(parsed);
  const EditionChoice editionChoice = EditionNamed(parsed.Value("edition", ""));
  const LogoColours colours = ColoursOption(parsed.Value("colours", "reduced"));
  const std::optional<LogoKind> kind = LogoKindNamed(parsed.Value("kind", "colour"));
  if (!kind) throw UsageError("--kind takes colour or mono");
  if (*kind == LogoKind::OneColour && parsed.Has("colours"))
    throw UsageError("a one-colour logo has no colours to reduce, so it takes no --colours");
  if (*kind != LogoKind::OneColour && parsed.Has("tint"))
    throw UsageError("--tint is the colour of a one-colour logo: add --kind mono");
  LogoTint tint = kMenuTints[0].tint;
  if (parsed.Has("tint")) {
    const RgbText given = ParseColourText("tint", parsed.Value("tint", ""));
    tint = {given.red, given.green, given.blue};
  }
  const bool menuLogo = parsed.Has("menu-logo");
  if (menuLogo && *kind != LogoKind::OneColour)
    throw UsageError("the game's menu lists one-colour logos only: add --kind mono");
  const bool located = parsed.Has("game");
  const std::string gameDir =
      located ? LocateGameFolder(parsed.Value("game", ""), WantedGames(parsed)) : "";
  if (!IsDosWritableHostPath(ProgramFileHostPath()))
    throw RefusedError("Vexilo's own folder holds a backslash in a name, which the batch file "
                       "cannot name: " + ProgramFileHostPath());

  const DecalBoxes boxes{.cs = parsed.Has("cs"),
                         .tfc = parsed.Has("tfc"),
                         .save = parsed.Has("save"),
                         .hl = parsed.Has("hl"),
                         .edition = ResolveEdition(editionChoice, gameDir),
                         .mods = OtherGames(parsed, gameDir)};

  ImageModules modules;
  TPicture mainPicture;
  TPicture workingPicture;
  LoadAndResize(steps, HostFileArg(parsed.positional[0]), mainPicture.Bitmap(),
                workingPicture.Bitmap(), boxes.edition);

  TStringList script, batch, memo1;
  FillScriptTemplate(script);
  MakeWadState state{mainPicture, workingPicture, located,  gameDir,
                     ProgramDir(), boxes,          DecalLists{script, batch, memo1}, colours,
                     alphaThreshold};
  state.kind = *kind;
  state.tint = tint;
  state.menuLogo = menuLogo;
  std::string refusal;
  std::string time;
  DecalReport report;
  MakeWadView view;
  view.refuse = [&](const std::string& message) { refusal = message; };
  view.setState = [](const std::string&) {};
  view.setTime = [&](const std::string& text) { time = text; };
  view.scriptWritten = [](const std::string&) {};
  view.warn = [](const std::string& message) {
    std::fprintf(stderr, "vexilo-make build: warning: %s\n", message.c_str());
  };
  view.note = [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); };
  view.batchDone = [&](const DecalReport& done) { report = done; };
  std::vector<std::string> menuLogos;
  view.menuLogoWritten = [&](const std::string& path) { menuLogos.push_back(path); };
  // The Steam edition's files are kept in place once the batch file has run, so its
  // builds always wait for it.
  const bool wait = parsed.Has("wait") || boxes.edition == GameEdition::Steam;
  const MakeWadOutcome outcome =
      MakeWad(state, view, wait ? BatchStart::HiddenAndWait : BatchStart::Hidden);
  if (outcome == MakeWadOutcome::Refused) throw RefusedError(refusal);

  std::printf("%s\n", time.c_str());
  for (const std::string& path : menuLogos)
    std::printf("menu logo: %s\n", DosToHostPath(path).c_str());
  if (!wait) return;
  for (const auto& line : report.lines) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  // The interpreter has named the failed line; a WAD of an earlier build may still lie
  // where this one was not written, so the files are not counted as made.
  if (outcome == MakeWadOutcome::BatchFailed)
    throw Exception("A line of the batch file failed, so its WAD files may be missing or old.");
  if (!report.allMade) throw Exception("The batch file did not make every WAD file.");
}
