// vexilo-make build IN.bmp --game DIR [--size WxH] [--filter NAME] [--cs] [--tfc]
//                   [--save] [--wait]
// What "&Load Bitmap", "&Resize" and "&Make WAD" do, with the same checks and messages.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "decal/decal_build.h"
#include "decal/make_wad.h"
#include "imaging/image_modules.h"
#include "platform/dospath.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "resample/resize_command.h"

namespace {

namespace fs = std::filesystem;

// The game's program file: "hl.exe", or "hl_linux" for the native edition, any case.
bool HoldsGameProgram(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = LowerCase(entry.path().filename().string());
    if ((name == "hl.exe" || name == "hl_linux") && entry.is_regular_file(error)) return true;
  }
  return false;
}

// The game folder as the locator would give it: a DOS path without a trailing
// separator, except at a drive root.
std::string LocateGameFolder(const std::string& hostFolder) {
  std::error_code error;
  fs::path folder = fs::absolute(hostFolder, error);  // an empty name is an error here
  if (!error) folder = fs::weakly_canonical(folder, error);
  if (error || !fs::is_directory(folder, error))
    throw RefusedError("The game folder " + hostFolder + " does not exist.");
  const std::string text = folder.string();
  if (text.find_first_of("\"\r\n") != std::string::npos)
    throw RefusedError("The game folder's name holds a double quote or a line break, which "
                       "cannot go into the batch file: " + hostFolder);
  if (!HoldsGameProgram(folder))
    throw RefusedError("The game folder " + hostFolder + " holds no hl.exe or hl_linux.");
  return ExcludeTrailingBackslash(HostToDosPath(text));
}

// The WAD files a finished batch file leaves, by the boxes.
std::vector<std::string> ExpectedWads(const std::string& gameDir, const DecalBoxes& boxes) {
  std::vector<std::string> wads;
  if (boxes.cs) wads.push_back(CsWadPath(gameDir));
  if (boxes.tfc) wads.push_back(TfcWadPath(gameDir));
  if (boxes.save) wads.push_back(std::string(kSavedLogoFolder) + "\\pldecal.wad");
  return wads;
}

}  // namespace

void RunBuild(const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args,
                                {{"game", true},
                                 {"size", true},
                                 {"filter", true},
                                 {"cs", false},
                                 {"tfc", false},
                                 {"save", false},
                                 {"wait", false}},
                                1);
  const FilterEntry& filter =
      FilterNamed(parsed.Value("filter", std::string(FilterTable[DefaultFilterRow].Name)));
  const bool resize = parsed.Has("size");
  const SizeText size = resize ? ParseSizeText(parsed.Value("size", "")) : SizeText{};
  const bool located = parsed.Has("game");
  const std::string gameDir = located ? LocateGameFolder(parsed.Value("game", "")) : "";

  ImageModules modules;
  TPicture mainPicture;
  TPicture workingPicture;
  // As "&Load Bitmap": both pictures hold the file; a 1-bit main picture becomes 8 bits.
  mainPicture.Bitmap().LoadFromFile(HostFileArg(parsed.positional[0]));
  workingPicture.Bitmap().LoadFromFile(HostFileArg(parsed.positional[0]));
  if (mainPicture.Bitmap().PixelFormat() == TPixelFormat::pf1bit)
    mainPicture.Bitmap().SetPixelFormat(TPixelFormat::pf8bit);
  if (resize)
    ResizePicture(workingPicture.Bitmap(), mainPicture.Bitmap(), size.width, size.height, filter);

  TStringList script, batch, memo1;
  FillScriptTemplate(script);
  const DecalBoxes boxes{parsed.Has("cs"), parsed.Has("tfc"), parsed.Has("save")};
  MakeWadState state{mainPicture, workingPicture, located, gameDir, ProgramDir(), boxes,
                     DecalLists{script, batch, memo1}};
  std::string refusal;
  std::string time;
  MakeWadView view{
      [&](const std::string& message) { refusal = message; },
      [](const std::string&) {},
      [&](const std::string& text) { time = text; },
      [](const std::string&) {},
  };
  const bool wait = parsed.Has("wait");
  const MakeWadOutcome outcome =
      MakeWad(state, view, wait ? BatchStart::HiddenAndWait : BatchStart::Hidden);
  if (outcome == MakeWadOutcome::Refused) throw RefusedError(refusal);

  std::printf("%s\n", time.c_str());
  if (!wait) return;
  // The interpreter has named the failed line; a WAD of an earlier build may still lie
  // where this one was not written, so the files are not counted as made.
  if (outcome == MakeWadOutcome::BatchFailed)
    throw Exception("A line of the batch file failed, so its WAD files may be missing or old.");
  bool allThere = true;
  for (const auto& wad : ExpectedWads(gameDir, boxes)) {
    const bool there = FileExists(wad);
    std::printf("%s %s\n", there ? "made" : "missing", wad.c_str());
    allThere = allThere && there;
  }
  if (!allThere) throw Exception("The batch file did not make every WAD file.");
}
