/*
 * Finds running games by reading the command line of each process in a table folder.
 * FindRunningGames picks the process entries and passes each command line to RunningGameOf, which
 * decides from the words alone whether it is a game and leaves the pid at 0; the caller fills that
 * in.
 */
#include "decal/running_games.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>

#include "platform/dospath.h"
#include "platform/small_file.h"

namespace {

// A command line longer than this is not a game's (the game's own are a few hundred
// bytes).
constexpr size_t kMaxCommandLine = 64 * 1024;

std::vector<std::string> Split(const std::string& commandLine) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < commandLine.size()) {
    // Empty arguments stay as empty words, so an option and its value keep their places. A NUL at
    // the very end adds no word.
    size_t end = commandLine.find('\0', start);
    if (end == std::string::npos) end = commandLine.size();
    words.push_back(commandLine.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// The last name of a path with '/' or '\' separators.
std::string LastName(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

std::optional<RunningGame> RunningGameOf(const std::string& commandLine) {
  const std::vector<std::string> words = Split(commandLine);
  if (words.empty()) return std::nullopt;
  const std::string program = LastName(words[0]);
  for (const InstallKind kind : {InstallKind::HalfLife, InstallKind::SvenCoop}) {
    const std::vector<std::string> names = GameProgramNames(kind);
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& name) { return SameText(program, name); }))
      continue;
    RunningGame running{0, kind, words[0], DefaultGameOf(kind)};
    // A "-game" in last place has no value and is passed over, as is an empty value. The loop does
    // not stop at a match, so of "-game cstrike -game valve" the later one, valve, wins.
    for (size_t i = 1; i + 1 < words.size(); ++i)
      if (SameText(words[i], "-game") && !words[i + 1].empty()) running.game = words[i + 1];
    return running;
  }
  return std::nullopt;
}

std::vector<RunningGame> FindRunningGames(const std::string& root) {
  std::vector<RunningGame> games;
  DIR* table = ::opendir(root.c_str());
  if (table == nullptr) return games;
  while (const dirent* entry = ::readdir(table)) {
    const std::string name = entry->d_name;
    // Process folders have names of digits only; the table's other entries are skipped.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const SmallFile commandLine = ReadSmallFile(root + "/" + name + "/cmdline", kMaxCommandLine);
    if (auto game = RunningGameOf(commandLine.bytes)) {
      game->pid = std::atoi(name.c_str());
      games.push_back(*game);
    }
  }
  ::closedir(table);
  // readdir promises no order. Comparing numbers puts 90 before 1000, which comparing names would
  // not.
  std::sort(games.begin(), games.end(),
            [](const RunningGame& a, const RunningGame& b) { return a.pid < b.pid; });
  return games;
}
