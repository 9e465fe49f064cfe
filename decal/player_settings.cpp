/*
 * Reads the few settings of interest out of the game's config files. ReadPlayerSettings goes
 * through the files in running order and gives each text to ApplyConfigText, which cuts it into
 * commands; ApplyCommand splits a command into words and stores the value. All files write into
 * one PlayerSettings, so the reading order decides which value stays.
 */
#include "decal/player_settings.h"

#include <algorithm>
#include <cstdlib>

#include "platform/dospath.h"
#include "platform/small_file.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words of one command: blanks separate, double quotes keep a word whole.
std::vector<std::string_view> Words(std::string_view command) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && (IsBlank(command[i]) || command[i] == '\0')) ++i;
    if (i >= command.size()) break;
    if (command[i] == '"') {
      const size_t start = ++i;
      while (i < command.size() && command[i] != '"') ++i;
      words.push_back(command.substr(start, i - start));
      // Steps over the closing quote. With an unclosed quote the word runs to the command's end
      // and i passes the size, which ends the loop.
      ++i;
    } else {
      const size_t start = i;
      while (i < command.size() && !IsBlank(command[i]) && command[i] != '"' && command[i] != '\0')
        ++i;
      words.push_back(command.substr(start, i - start));
    }
  }
  return words;
}

// The number a text starts with, as the console reads a setting; 0 when none.
double NumberOf(std::string_view text) {
  // strtod needs a terminated string, which a view into the config text is not.
  const std::string copy(text.substr(0, 64));
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() ? 0 : value;
}

bool IsWanted(std::string_view name) {
  for (const char* wanted : {kAllowUpload, kAllowDownload, kDecalCount})
    if (SameText(name, wanted)) return true;
  return false;
}

void ApplyCommand(std::string_view command, const std::string& file, PlayerSettings& settings) {
  const std::vector<std::string_view> words = Words(command);
  // A setting named without a value only shows it.
  if (words.size() < 2 || !IsWanted(words[0])) return;
  // Overwrites an earlier value together with its file name. The key is lower case because Find
  // compares it exactly.
  settings.values[LowerCase(words[0])] = {NumberOf(words[1]), file};
}

}  // namespace

std::optional<SettingValue> PlayerSettings::Find(const std::string& name) const {
  const auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

void ApplyConfigText(std::string_view text, const std::string& file, PlayerSettings& settings) {
  size_t start = 0;
  bool quoted = false;
  // Goes one step past the text, where a newline is assumed, so a last line without one is still
  // applied.
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '\n';
    if (c == '"') quoted = !quoted;
    const bool comment = !quoted && c == '/' && i + 1 < text.size() && text[i + 1] == '/';
    // A newline ends the command even inside an open quote, so a missing quote spoils one line
    // only; ';' and "//" count only outside quotes.
    if (c != '\n' && !comment && (quoted || c != ';')) continue;
    ApplyCommand(text.substr(start, i - start), file, settings);
    // Continues from the newline that ends the comment. Without the min, a comment on the last
    // line would leave i at npos, and ++i would wrap to 0 and start the text again.
    if (comment) i = std::min(text.find('\n', i), text.size());
    start = i + 1;
    quoted = false;
  }
}

PlayerSettings ReadPlayerSettings(const std::string& gameFolder) {
  PlayerSettings settings;
  for (const char* file : kConfigFiles) {
    const std::string name = FindNameIgnoringCase(gameFolder, file);
    if (name.empty()) continue;  // not written yet: the game's defaults hold
    const SmallFile text = ReadSmallFile(gameFolder + "/" + name, kMaxConfigBytes);
    if (text.read)
      ApplyConfigText(text.bytes, file, settings);
    else
      settings.unread.push_back({file, text.reason});
  }
  return settings;
}
