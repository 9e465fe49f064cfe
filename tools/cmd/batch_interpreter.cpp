#include "tools/cmd/batch_interpreter.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/dospath.h"
#include "platform/file_replacement.h"
#include "platform/sysutils.h"
#include "platform/system.h"

namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::string>;

[[noreturn]] void Fail(const std::string& message) { throw Exception(message); }

fs::path HostPath(const std::string& path) { return fs::path(DosToHostPath(path)); }

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

void RequireArgs(const Words& words, size_t count, const char* usage) {
  if (words.size() != count + 1) Fail(std::string("Usage: ") + usage);
}

// A file that stands in the way of a move or copy is replaced; a destination that is
// an existing folder receives the source under its own name. A symbolic link at the
// destination is not followed (and then refused by the file replacement).
fs::path Destination(const fs::path& source, const std::string& target) {
  fs::path destination = HostPath(target);
  std::error_code error;
  if (fs::symlink_status(destination, error).type() == fs::file_type::directory)
    destination /= source.filename();
  return destination;
}

// True when the host path names the root of a drive (c: or z:), however it is spelt.
bool IsDriveRoot(const fs::path& path) {
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(path, error);
  if (error) return false;
  for (char drive : AvailableDrives()) {
    const fs::path root = fs::weakly_canonical(DriveHostRoot(drive), error);
    if (!error && resolved == root) return true;
  }
  return resolved == resolved.root_path();
}

// True when the host path lies inside drive c: (not its root), where Vexilo keeps the
// files its batch files delete. The folders are resolved, the last name is not: a link
// is removed itself, not what it points to.
bool IsInsideDriveC(const fs::path& path) {
  std::error_code error;
  fs::path entry = fs::absolute(path, error).lexically_normal();
  if (error) return false;
  if (!entry.has_filename()) entry = entry.parent_path();
  const fs::path resolved = fs::weakly_canonical(entry.parent_path(), error) / entry.filename();
  if (error) return false;
  const fs::path root = fs::weakly_canonical(DriveHostRoot('c'), error);
  if (error) return false;
  const fs::path relative = resolved.lexically_relative(root);
  return !relative.empty() && relative != "." && *relative.begin() != "..";
}

void DelTree(const Words& words) {
  // "/y" only says not to ask; this interpreter never asks.
  std::vector<std::string> paths;
  for (size_t i = 1; i < words.size(); ++i)
    if (!SameText(words[i], "/y")) paths.push_back(words[i]);
  if (paths.size() != 1) Fail("Usage: deltree /y PATH");
  const fs::path target = HostPath(paths[0]);
  if (!Exists(target)) Fail("File not found: " + paths[0]);
  if (IsDriveRoot(target)) Fail("A whole drive is never deleted: " + paths[0]);
  if (!IsInsideDriveC(target)) Fail("Only files on drive c: are deleted: " + paths[0]);
  std::error_code error;
  fs::remove_all(target, error);
  if (error) Fail("Cannot delete " + paths[0] + ": " + error.message());
}

void Del(const Words& words) {
  RequireArgs(words, 1, "del PATH");
  const fs::path target = HostPath(words[1]);
  std::error_code error;
  if (!Exists(target)) Fail("File not found: " + words[1]);
  if (!IsInsideDriveC(target)) Fail("Only files on drive c: are deleted: " + words[1]);
  if (fs::is_directory(target, error)) Fail("Not a file: " + words[1]);
  if (!fs::remove(target, error) || error) Fail("Cannot delete " + words[1] + ": " + error.message());
}

void Move(const Words& words) {
  RequireArgs(words, 2, "move SOURCE DESTINATION");
  const fs::path source = HostPath(words[1]);
  if (!Exists(source)) Fail("File not found: " + words[1]);
  // A move removes its source: the same rule as del.
  if (!IsInsideDriveC(source)) Fail("Only files on drive c: are moved: " + words[1]);
  const fs::path destination = Destination(source, words[2]);
  if (const std::string refusal = ReplacementRefusal(destination.string()); !refusal.empty())
    Fail("Cannot move " + words[1] + " to " + words[2] + ": " + refusal);
  std::error_code error;
  fs::rename(source, destination, error);
  if (error == std::errc::cross_device_link && fs::is_regular_file(source)) {
    // Another file system: copy whole, then remove the source.
    try {
      ReplaceFileWithCopy(destination.string(), source.string());
    } catch (const Exception& failure) {
      Fail("Cannot move " + words[1] + " to " + words[2] + ": " + MessageWithReason(failure));
    }
    error.clear();
    fs::remove(source, error);
  }
  if (error) Fail("Cannot move " + words[1] + " to " + words[2] + ": " + error.message());
}

void Ren(const Words& words) {
  RequireArgs(words, 2, "ren PATH NEWNAME");
  const std::string& newName = words[2];
  if (newName.empty() || newName == "." || newName == ".." ||
      newName.find_first_of("\\/:") != std::string::npos)
    Fail("The new name must be a plain name: " + newName);
  const fs::path source = HostPath(ExcludeTrailingBackslash(words[1]));
  if (!Exists(source)) Fail("File not found: " + words[1]);
  if (!IsInsideDriveC(source)) Fail("Only files on drive c: are renamed: " + words[1]);
  const fs::path destination = source.parent_path() / newName;
  if (Exists(destination)) Fail("A file or folder of that name exists: " + newName);
  std::error_code error;
  fs::rename(source, destination, error);
  if (error) Fail("Cannot rename " + words[1] + ": " + error.message());
}

void Copy(const Words& words) {
  RequireArgs(words, 2, "copy SOURCE DESTINATION");
  const fs::path source = HostPath(words[1]);
  std::error_code error;
  if (!fs::is_regular_file(source, error)) Fail("File not found: " + words[1]);
  const fs::path destination = Destination(source, words[2]);
  if (fs::exists(destination, error) && fs::equivalent(source, destination, error))
    Fail("A file cannot be copied onto itself: " + words[1]);
  try {
    ReplaceFileWithCopy(destination.string(), source.string());
  } catch (const Exception& failure) {
    Fail("Cannot copy " + words[1] + " to " + words[2] + ": " + MessageWithReason(failure));
  }
}

// True when the program (a host path) is a file in the folder of this interpreter, where
// the build puts Vexilo's own programs. Links are followed to the file they name: a link
// elsewhere to one of our programs runs it, a link in our folder to another does not.
bool IsInOwnProgramFolder(const fs::path& program) {
  std::error_code error;
  const fs::path file = fs::canonical(program, error);
  if (error) return false;
  const fs::path own = fs::canonical(fs::path(ProgramFileHostPath()).parent_path(), error);
  return !error && file.parent_path() == own;
}

void RunProgram(const Words& words) {
  const std::string& program = words[0];
  if (!FileExists(program)) Fail("Program not found: " + program);
  if (!IsInOwnProgramFolder(HostPath(program)))
    Fail("Only Vexilo's own programs run from a batch file, and " + program +
         " is not in its folder " + ProgramDir());
  const int status = RunAndWait(program, Words(words.begin() + 1, words.end()));
  if (status < 0) Fail("Cannot start " + program);
  if (status != 0) Fail(program + " ended with status " + IntToStr(status));
}

bool NamesProgramByPath(const std::string& word) {
  return IsDosPath(word) || word.find_first_of("\\/") != std::string::npos;
}

}  // namespace

void RunBatchLine(const std::string& line) {
  // A NUL byte would end the path where the system reads it: "victim<NUL>.bak" names
  // "victim".
  if (line.find('\0') != std::string::npos) Fail("A line holds a NUL byte");
  const Words words = SplitCommandLine(line);
  if (words.empty()) return;
  const std::string& command = words[0];
  if (SameText(command, "deltree"))
    DelTree(words);
  else if (SameText(command, "del"))
    Del(words);
  else if (SameText(command, "move"))
    Move(words);
  else if (SameText(command, "ren"))
    Ren(words);
  else if (SameText(command, "copy"))
    Copy(words);
  else if (NamesProgramByPath(command))
    RunProgram(words);
  else
    Fail("Unknown command: " + command);
}
