#include "decal/decal_build.h"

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
  const DecalLists& lists_;
};

// Batch lines 2 on, by the boxes.
void AddBatchLines(const DecalLists& lists, const std::string& programDir,
                   const std::string& gameDir, const DecalBoxes& boxes) {
  TStringList& batch = lists.batch;
  const std::string csWad = CsWadPath(gameDir);
  const std::string tfcWad = TfcWadPath(gameDir);

  batch.Add(Quoted(programDir) + "qlumpy " + kLumpScriptPath);
  if (boxes.cs && boxes.tfc) lists.memo1.Add("copy " + Quoted(csWad) + " " + Quoted(tfcWad));
  batch.Add(lists.memo1.Count() > 0 ? lists.memo1[0] : std::string());

  if (boxes.save) {
    batch.Add(std::string("del ") + kLumpScriptPath);
    batch.Add("move c:\\mydecal\\{new.bmp c:\\mydecal\\logo.bmp");
    batch.Add("ren c:\\mydecal \"My halflife QZD color logo\"");
    if (boxes.cs)
      batch.Add("copy " + Quoted(csWad) + " " + Quoted(kSavedLogoFolder));
    else if (boxes.tfc)
      batch.Add("copy " + Quoted(tfcWad) + " " + Quoted(kSavedLogoFolder));
    batch.Add(std::string("del ") + kBatchFilePath);
  } else {
    batch.Add(std::string("deltree /y ") + kDecalWorkFolder);
    batch.Add(std::string("del ") + kBatchFilePath);
  }
}

}  // namespace

std::string CsWadPath(const std::string& gameDir) { return gameDir + "\\cstrike\\pldecal.wad"; }

std::string TfcWadPath(const std::string& gameDir) { return gameDir + "\\tfc\\pldecal.wad"; }

void FillScriptTemplate(TStringList& script) {
  script.Clear();
  script.Add("");
  script.Add("$loadbmp    \"C:\\mydecal\\{NEW.BMP\"");
  script.Add("{NEW  miptex -1 -1 -1 -1");
}

void BeginDecalBatch(const DecalLists& lists, const DecalBoxes& boxes) {
  lists.batch.Clear();
  lists.memo1.Clear();
  if (boxes.save && DirectoryExists(kSavedLogoFolder))
    lists.batch.Add("deltree /y " + Quoted(kSavedLogoFolder));
}

std::string LumpScriptDestination(const std::string& gameDir, const DecalBoxes& boxes) {
  if (boxes.cs) return CsWadPath(gameDir);
  if (boxes.tfc) return TfcWadPath(gameDir);
  if (boxes.save) return kLocalWadPath;
  return {};
}

std::string WriteLumpScript(const DecalLists& lists, const std::string& gameDir,
                            const DecalBoxes& boxes) {
  TStringList& script = lists.script;
  const std::string destination = LumpScriptDestination(gameDir, boxes);
  const bool hasDestination = !destination.empty();
  if (hasDestination) script.Insert(0, "$DEST    " + Quoted(destination));
  try {
    script.SaveToFile(kLumpScriptPath);
  } catch (...) {
    if (hasDestination) script.Delete(0);
    throw;
  }
  std::string firstLine = script.Count() > 0 ? script[0] : std::string();
  if (hasDestination) script.Delete(0);
  return firstLine;
}

int WriteAndStartBatch(const DecalLists& lists, const std::string& programDir,
                       const std::string& gameDir, const DecalBoxes& boxes, BatchStart start) {
  BatchListsReset reset(lists);
  RequireSafeForBatch(programDir);
  RequireSafeForBatch(gameDir);
  AddBatchLines(lists, programDir, gameDir, boxes);
  lists.batch.SaveToFile(kBatchFilePath);
  if (start == BatchStart::HiddenAndWait)
    return RunAndWait(programDir + "vexilo-cmd", {DosToHostPath(kBatchFilePath)});
  WinExec(kBatchFilePath, SW_HIDE);
  return 0;
}
