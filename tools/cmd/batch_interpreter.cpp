#include "tools/cmd/batch_interpreter.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/dospath.h"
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
// an existing folder receives the source under its own name.
fs::path Destination(const fs::path& source, const std::string& target) {
  fs::path destination = HostPath(target);
  std::error_code error;
  if (fs::is_directory(destination, error)) destination /= source.filename();
  return destination;
}

void DelTree(const Words& words) {
  // "/y" only says not to ask; this interpreter never asks.
  std::vector<std::string> paths;
  for (size_t i = 1; i < words.size(); ++i)
    if (!SameText(words[i], "/y")) paths.push_back(words[i]);
  if (paths.size() != 1) Fail("Usage: deltree /y PATH");
  const fs::path target = HostPath(paths[0]);
  if (!Exists(target)) Fail("File not found: " + paths[0]);
  std::error_code error;
  fs::remove_all(target, error);
  if (error) Fail("Cannot delete " + paths[0] + ": " + error.message());
}

void Del(const Words& words) {
  RequireArgs(words, 1, "del PATH");
  const fs::path target = HostPath(words[1]);
  std::error_code error;
  if (!Exists(target)) Fail("File not found: " + words[1]);
  if (fs::is_directory(target, error)) Fail("Not a file: " + words[1]);
  if (!fs::remove(target, error) || error) Fail("Cannot delete " + words[1] + ": " + error.message());
}

void Move(const Words& words) {
  RequireArgs(words, 2, "move SOURCE DESTINATION");
  const fs::path source = HostPath(words[1]);
  if (!Exists(source)) Fail("File not found: " + words[1]);
  const fs::path destination = Destination(source, words[2]);
  std::error_code error;
  fs::rename(source, destination, error);
  if (error == std::errc::cross_device_link && fs::is_regular_file(source)) {
    // Another file system: copy, then remove the source.
    error.clear();
    fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error);
    if (!error) fs::remove(source, error);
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
  fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error);
  if (error) Fail("Cannot copy " + words[1] + " to " + words[2] + ": " + error.message());
}

void RunProgram(const Words& words) {
  const std::string& program = words[0];
  if (!FileExists(program)) Fail("Program not found: " + program);
  const int status = RunAndWait(program, Words(words.begin() + 1, words.end()));
  if (status < 0) Fail("Cannot start " + program);
  if (status != 0) Fail(program + " ended with status " + IntToStr(status));
}

bool NamesProgramByPath(const std::string& word) {
  return IsDosPath(word) || word.find_first_of("\\/") != std::string::npos;
}

}  // namespace

void RunBatchLine(const std::string& line) {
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
