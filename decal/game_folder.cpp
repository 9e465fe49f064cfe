/*
 * Judges a folder by the program files it holds and by whether its path survives being quoted in a
 * batch file and rewritten as a DOS path. The on-disk test and the by-name test both draw on
 * GameProgramNames, so a name added there reaches both, though kGameProgramMask has to be extended
 * by hand. The path checks stop at the first rule broken, so their order decides which message the
 * user sees.
 */
#include "decal/game_folder.h"

#include <sys/stat.h>

#include <filesystem>

#include "decal/decal_build.h"
#include "platform/dospath.h"
#include "platform/system.h"

namespace {

// True when hostPath is folder or lies inside it (both absolute, compared by name).
bool IsSameOrInside(const std::string& hostPath, std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::filesystem::path path = std::filesystem::path(hostPath).lexically_normal();
  // With folder "/a/b", "/a/b/c" gives "c" and "/a/b" gives ".", both inside, while "/a/bc" gives
  // "../bc". A plain prefix test would take that last one for a match.
  const std::filesystem::path relative = path.lexically_relative(folder);
  // The result is empty when no relative path exists, as between an absolute and a relative path;
  // that counts as outside.
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::vector<std::string> GameProgramNames(InstallKind kind) {
  if (kind == InstallKind::SvenCoop)
    return {kSvenNativeProgram, kSvenScriptProgram, kSvenWindowsProgram};
  return {kWindowsGameProgram, kNativeGameProgram};
}

const char* InstallKindName(InstallKind kind) {
  return kind == InstallKind::SvenCoop ? "Sven Co-op" : "Half-Life";
}

const char* DefaultGameOf(InstallKind kind) {
  return kind == InstallKind::SvenCoop ? "svencoop" : "valve";
}

bool IsGameProgramName(const std::string& name) {
  for (const InstallKind kind : {InstallKind::HalfLife, InstallKind::SvenCoop})
    for (const std::string& program : GameProgramNames(kind))
      if (SameText(name, program)) return true;
  return false;
}

std::optional<InstallKind> InstallKindOf(const std::string& folder) {
  const std::string host = DosToHostPath(folder);
  // The first match returns, so a folder with programs of both kinds counts as Sven Co-op.
  for (const InstallKind kind : {InstallKind::SvenCoop, InstallKind::HalfLife}) {
    for (const std::string& program : GameProgramNames(kind)) {
      // The lookup yields the spelling on disk, which the file test needs on a case-sensitive file
      // system. A match that is no regular file only moves the search to the next name.
      const std::string name = FindNameIgnoringCase(host, program);
      if (!name.empty() && IsHostRegularFile(host + "/" + name)) return kind;
    }
  }
  return std::nullopt;
}

bool HoldsGameProgram(const std::string& folder) { return InstallKindOf(folder).has_value(); }

GameFolderProblem FindGameFolderProblem(const std::string& hostFolder) {
  if (hostFolder.find_first_of("\"\r\n") != std::string::npos)
    return GameFolderProblem::BatchUnsafe;
  if (!IsDosWritableHostPath(hostFolder)) return GameFolderProblem::Backslash;
  // Both constants are DOS paths, so they are converted before being compared with the host path.
  for (const char* folder : {kDecalWorkFolder, kSavedLogoFolder}) {
    if (IsSameOrInside(hostFolder, DosToHostPath(folder))) return GameFolderProblem::WorkFolder;
  }
  return GameFolderProblem::None;
}

std::string GameFolderProblemText(GameFolderProblem problem) {
  switch (problem) {
    case GameFolderProblem::None: return {};
    case GameFolderProblem::BatchUnsafe:
      return "The folder's path holds a double quote or a line break, which the batch file "
             "cannot take. Rename the folder.";
    case GameFolderProblem::Backslash:
      return "The folder's path holds a backslash in a name, which reads as another folder "
             "once written as a DOS path. Rename the folder.";
    case GameFolderProblem::WorkFolder:
      return "This is Vexilo's own working folder (or inside it), which every build "
             "deletes or replaces. Choose the game's folder.";
  }
  // Reached only by a value outside the enumerators; without a default case, a compiler can warn
  // when a new problem has no text.
  return {};
}

std::string ModFolderProblemText(const std::string& mod) {
  if (mod.find_first_of("\"\r\n") != std::string::npos) return Format(SUnsafeBatchFolder, {mod});
  if (mod.find('\\') != std::string::npos)
    return GameFolderProblemText(GameFolderProblem::Backslash);
  // Joined to the install path, these would mean the install itself, its parent or a nested path
  // instead of one folder directly inside.
  if (mod.empty() || mod == "." || mod == ".." || mod.find('/') != std::string::npos)
    return "\"" + mod + "\" is not the name of a game folder inside the game's install.";
  return {};
}
