/*
 * Writes the two text files that drive a logo build, the script qlumpy reads and the batch file
 * that runs qlumpy and hands out its WAD. Both take their destinations from DestinationMods, so
 * the WAD the script names is the one the copy lines read. The caller's lists carry state between
 * the steps: BeginDecalBatch may leave one line in batch, and WriteAndStartBatch appends the rest,
 * saves them and clears both lists.
 */
#include "decal/decal_build.h"

#include <algorithm>

#include "decal/game_folder.h"
#include "platform/dospath.h"
#include "platform/system.h"

namespace {

// Puts text between double quotes, as every batch line that holds a folder does.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A value that ends up between double quotes in a batch line must not be able to end
// the quoted part or the line.
void RequireSafeForBatch(const std::string& value) {
  if (value.find_first_of("\"\r\n") != std::string::npos)
    throw Exception(Format(SUnsafeBatchFolder, {value}));
}

// Empties both batch lists when it goes out of scope, however the build step ends.
class BatchListsReset {
 public:
  explicit BatchListsReset(const DecalLists& lists) : lists_(lists) {}
  ~BatchListsReset() {
    lists_.batch.Clear();
    lists_.memo1.Clear();
  }
  BatchListsReset(const BatchListsReset&) = delete;
  BatchListsReset& operator=(const BatchListsReset&) = delete;

 private:
  // The lists must outlive this object. The members of DecalLists are references themselves, so
  // const here does not stop the destructor from clearing what they refer to.
  const DecalLists& lists_;
};

// The mod WADs by the boxes, in the order the destination is chosen.
std::vector<std::string> ModWads(const std::string& gameDir, const DecalBoxes& boxes) {
  std::vector<std::string> wads;
  for (const std::string& mod : DestinationMods(boxes))
    wads.push_back(ModWadPath(gameDir, mod, boxes.edition));
  return wads;
}

// Batch lines 2 on, by the boxes.
void AddBatchLines(const DecalLists& lists, const std::string& programDir,
                   const std::string& gameDir, const DecalBoxes& boxes) {
  TStringList& batch = lists.batch;
  const std::vector<std::string> modWads = ModWads(gameDir, boxes);

  // The quotes close before the program name, and programDir brings its own trailing separator:
  // "c:\tools\" gives "c:\tools\"qlumpy followed by the script's path.
  batch.Add(Quoted(programDir) + "qlumpy " + kLumpScriptPath);
  // qlumpy writes the first mod's WAD; the others get copies of it.
  for (size_t k = 1; k < modWads.size(); ++k)
    lists.memo1.Add("copy " + Quoted(modWads[0]) + " " + Quoted(modWads[k]));
  // With cs, tfc and hl ticked there are two copy lines, both reading the cstrike WAD. With one
  // mod or none there is nothing to copy.
  if (lists.memo1.Count() == 0) batch.Add(std::string());
  for (int k = 0; k < lists.memo1.Count(); ++k) batch.Add(lists.memo1[k]);

  if (boxes.save) {
    // The script goes first so that it is not kept with the logo. The move must come before ren,
    // since it still uses the work folder's old name.
    batch.Add(std::string("del ") + kLumpScriptPath);
    batch.Add(std::string("move ") + kDecalBitmapPath + " " + kDecalWorkFolder + "\\logo.bmp");
    // The saved folder's name alone, quoted: ren takes a new name, not a path.
    batch.Add(std::string("ren ") + kDecalWorkFolder + " \"" +
              std::string(ExtractFileName(kSavedLogoFolder)) + "\"");
    // Without a mod, qlumpy wrote the WAD into the work folder, so the rename has already brought
    // it along and no copy is needed.
    if (!modWads.empty()) batch.Add("copy " + Quoted(modWads[0]) + " " + Quoted(kSavedLogoFolder));
    // The batch file deletes itself, so this has to stay the last line: the interpreter reads the
    // file as it goes.
    batch.Add(std::string("del ") + kBatchFilePath);
  } else {
    // The /y switch suppresses the confirmation question, which nobody could answer in a hidden
    // window.
    batch.Add(std::string("deltree /y ") + kDecalWorkFolder);
    batch.Add(std::string("del ") + kBatchFilePath);
  }
}

}  // namespace

std::string ModWadPath(const std::string& gameDir, const std::string& mod, GameEdition edition) {
  return gameDir + "\\" + mod + "\\" + DecalWadName(edition);
}

std::string CsWadPath(const std::string& gameDir, GameEdition edition) {
  return ModWadPath(gameDir, kCounterStrikeMod, edition);
}

std::string TfcWadPath(const std::string& gameDir, GameEdition edition) {
  return ModWadPath(gameDir, kTeamFortressMod, edition);
}

std::string LocalWadPath(GameEdition edition) {
  return std::string(kDecalWorkFolder) + "\\" + DecalWadName(edition);
}

std::vector<std::string> DestinationMods(const DecalBoxes& boxes) {
  std::vector<std::string> mods;
  const std::pair<bool, const char*> boxed[] = {
      {boxes.cs, kCounterStrikeMod}, {boxes.tfc, kTeamFortressMod}, {boxes.hl, kHalfLifeMod}};
  for (const auto& [ticked, mod] : boxed)
    if (ticked) mods.push_back(mod);
  // With cs ticked and mods holding "cstrike", "dod", "dod", the result is cstrike, dod. The first
  // occurrence keeps its place, which matters because the first mod is the one qlumpy writes to.
  for (const std::string& mod : boxes.mods)
    if (std::find(mods.begin(), mods.end(), mod) == mods.end()) mods.push_back(mod);
  return mods;
}

std::vector<DecalDestination> DecalDestinations(const std::string& gameDir,
                                                const DecalBoxes& boxes) {
  std::vector<DecalDestination> destinations;
  const std::string wadName = DecalWadName(boxes.edition);
  for (const std::string& mod : DestinationMods(boxes))
    destinations.push_back({mod, ModWadPath(gameDir, mod, boxes.edition), mod + "/" + wadName});
  if (boxes.save)
    destinations.push_back({"", std::string(kSavedLogoFolder) + "\\" + wadName,
                            std::string(ExtractFileName(kSavedLogoFolder)) + "/" + wadName});
  return destinations;
}

void FillScriptTemplate(TStringList& script) {
  script.Clear();
  // This empty line is what WriteLumpScript returns when there is no destination.
  script.Add("");
  // The script names the working picture in capitals; qlumpy finds it in any case.
  script.Add("$loadbmp    \"C:\\mydecal\\{NEW.BMP\"");
  // It must stay the last line, because a one-colour script is made by dropping the last line of
  // the list.
  script.Add("{NEW  miptex -1 -1 -1 -1");
}

void BeginDecalBatch(const DecalLists& lists, const DecalBoxes& boxes) {
  lists.batch.Clear();
  lists.memo1.Clear();
  // The old folder has to be gone before the later ren line, which fails if the new name is taken.
  // Being added first, this line also runs first. The folder's existence is tested now, not when
  // the batch runs.
  if (boxes.save && DirectoryExists(kSavedLogoFolder))
    lists.batch.Add("deltree /y " + Quoted(kSavedLogoFolder));
}

std::string LumpScriptDestination(const std::string& gameDir, const DecalBoxes& boxes) {
  const std::vector<std::string> modWads = ModWads(gameDir, boxes);
  // A mod wins over save when both are chosen; the saved folder then gets its WAD through a copy
  // line.
  if (!modWads.empty()) return modWads[0];
  if (boxes.save) return LocalWadPath(boxes.edition);
  return {};
}

std::string WriteLumpScript(const DecalLists& lists, const std::string& gameDir,
                            const DecalBoxes& boxes, LogoKind kind) {
  TStringList& script = lists.script;
  const std::string destination = LumpScriptDestination(gameDir, boxes);
  const bool hasDestination = !destination.empty();
  if (hasDestination) script.Insert(0, "$DEST    " + Quoted(destination));
  try {
    if (kind == LogoKind::OneColour) {
      TStringList oneColour;
      // Copies all but the last line and leaves the template untouched. With a destination, the
      // list's four lines give three here, and the two one-colour lines make five. An empty list
      // copies nothing.
      for (int i = 0; i + 1 < script.Count(); ++i) oneColour.Add(script[i]);
      for (const char* line : kOneColourLumpLines) oneColour.Add(line);
      oneColour.SaveToFile(kLumpScriptPath);
    } else {
      script.SaveToFile(kLumpScriptPath);
    }
  } catch (...) {
    if (hasDestination) script.Delete(0);
    throw;
  }
  // Taken before the destination line is removed, as the caller would otherwise get the template's
  // first line.
  std::string firstLine = script.Count() > 0 ? script[0] : std::string();
  if (hasDestination) script.Delete(0);
  return firstLine;
}

int WriteAndStartBatch(const DecalLists& lists, const std::string& programDir,
                       const std::string& gameDir, const DecalBoxes& boxes, BatchStart start) {
  // Created ahead of the checks, so a refused folder or mod name empties the lists too.
  BatchListsReset reset(lists);
  RequireSafeForBatch(programDir);
  RequireSafeForBatch(gameDir);
  for (const std::string& mod : DestinationMods(boxes))
    if (const std::string problem = ModFolderProblemText(mod); !problem.empty())
      throw Exception(problem);
  AddBatchLines(lists, programDir, gameDir, boxes);
  lists.batch.SaveToFile(kBatchFilePath);
  // The lists are cleared only once the command has ended, when reset goes out of scope.
  if (start == BatchStart::HiddenAndWait)
    return RunAndWait(programDir + "vexilo-cmd", {DosToHostPath(kBatchFilePath)});
  // Returns without waiting for the batch to end, so its files may still be in use after this
  // function is done.
  WinExec(kBatchFilePath, SW_HIDE);
  return 0;
}
