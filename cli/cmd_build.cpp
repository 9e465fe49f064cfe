// vexilo-make build IN --game DIR|auto [--size WxH|auto] [--filter NAME]
//                   [--fit stretch|crop|pad] [--key-colour RRGGBB] [--alpha-threshold N]
//                   [--cs] [--tfc] [--hl] [--save] [--edition steam|original] [--wait]
//                   [--colours reduced|classic|best] [--kind colour|mono] [--tint RRGGBB]
//                   [--menu-logo]
// What "&Load Bitmap", "&Resize" and "&Make WAD" do, with the same checks and messages.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/picture_options.h"
#include "decal/decal_build.h"
#include "decal/decal_keeping.h"
#include "decal/game_edition.h"
#include "decal/game_folder.h"
#include "decal/steam_game_search.h"
#include "decal/make_wad.h"
#include "decal/menu_logo.h"
#include "imaging/image_modules.h"
#include "platform/dospath.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "resample/load_command.h"
#include "resample/resize_command.h"

namespace {

namespace fs = std::filesystem;

// The game folder as the locator would give it: a DOS path without a trailing
// separator, except at a drive root. "auto" searches the player's Steam folders.
std::string LocateGameFolder(const std::string& given) {
  std::string hostFolder = given;
  if (given == "auto") {
    const SteamGameSearch search = FindSteamGame(HomeFolder());
    if (search.gameFolder.empty()) {
      std::string places;
      for (const auto& place : search.searched) places += "\n  " + place;
      throw RefusedError("No Half-Life folder was found in the Steam folders searched:" + places +
                         "\nName the game folder with --game DIR.");
    }
    hostFolder = search.gameFolder;
  }
  std::error_code error;
  fs::path folder = fs::absolute(hostFolder, error);  // an empty name is an error here
  if (!error) folder = fs::weakly_canonical(folder, error);
  if (error || !fs::is_directory(folder, error))
    throw RefusedError("The game folder " + hostFolder + " does not exist.");
  const std::string text = folder.string();
  if (const GameFolderProblem problem = FindGameFolderProblem(text);
      problem != GameFolderProblem::None)
    throw RefusedError(GameFolderProblemText(problem) + " (" + hostFolder + ")");
  if (!HoldsGameProgram(text))
    throw RefusedError("The game folder " + hostFolder + " holds no hl.exe or hl_linux.");
  return ExcludeTrailingBackslash(HostToDosPath(text));
}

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
  const std::string gameDir = located ? LocateGameFolder(parsed.Value("game", "")) : "";
  if (!IsDosWritableHostPath(ProgramFileHostPath()))
    throw RefusedError("Vexilo's own folder holds a backslash in a name, which the batch file "
                       "cannot name: " + ProgramFileHostPath());

  const DecalBoxes boxes{.cs = parsed.Has("cs"),
                         .tfc = parsed.Has("tfc"),
                         .save = parsed.Has("save"),
                         .hl = parsed.Has("hl"),
                         .edition = ResolveEdition(editionChoice, gameDir)};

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
  // The Steam edition's files are kept in place once the batch file has run, so its
  // builds always wait for it.
  const bool wait = parsed.Has("wait") || boxes.edition == GameEdition::Steam;
  // The menu picture comes from the picture as it is before the build replaces it.
  const IndexedLogo levels = menuLogo ? OneColourLogoOf(mainPicture.Bitmap(), tint) : IndexedLogo{};
  const MakeWadOutcome outcome =
      MakeWad(state, view, wait ? BatchStart::HiddenAndWait : BatchStart::Hidden);
  if (outcome == MakeWadOutcome::Refused) throw RefusedError(refusal);

  std::printf("%s\n", time.c_str());
  if (menuLogo)
    for (const std::string& path : WriteMenuLogos(levels, gameDir, boxes))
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
