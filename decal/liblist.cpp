/*
 * Turns the text of a liblist.gam into a LibList. ReadLibList turns away unsuitable files, then
 * ParseLibList cuts each line into key and value as views of the text, copying only the values it
 * keeps. A rejected file leaves read false, while text that reaches the parser sets it true, even
 * when no key is found.
 */
#include "decal/liblist.h"

#include "platform/dospath.h"
#include "platform/small_file.h"

namespace {

// CR counts as blank so that trimming removes it from CR LF lines; LF is absent because lines are
// split there.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The line without its "//" comment; a "//" inside quotes belongs to the value.
std::string_view WithoutComment(std::string_view line) {
  // The quote state starts anew with each line, so an unclosed quote cannot hide comments on later
  // lines.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/')
      return line.substr(0, i);
  }
  return line;
}

// A quoted value up to its closing quote (or the line's end); else the value as it
// stands.
std::string ValueOf(std::string_view rest) {
  rest = Trimmed(rest);
  if (!rest.empty() && rest.front() == '"') {
    rest.remove_prefix(1);
    // Without a closing quote, find gives npos and substr keeps the whole rest.
    rest = rest.substr(0, rest.find('"'));
  }
  std::string value;
  // Where char is signed, bytes from 0x80 up would compare as negative and be dropped; the cast
  // keeps non-ASCII titles. Control characters vanish without a space: "a", tab, "b" becomes "ab".
  for (char c : rest)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) value += c;
  return std::string(Trimmed(value));
}

}  // namespace

bool LibList::SinglePlayerOnly() const { return SameText(type, "singleplayer_only"); }

LibList ParseLibList(std::string_view text) {
  LibList list;
  list.read = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(WithoutComment(text.substr(0, end)));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Stopping at a quote too lets game"Title" parse without a space; a line that starts with a
    // quote has an empty key and is skipped.
    size_t keyEnd = 0;
    while (keyEnd < line.size() && !IsBlank(line[keyEnd]) && line[keyEnd] != '"') ++keyEnd;
    const std::string_view key = line.substr(0, keyEnd);
    if (key.empty()) continue;
    if (SameText(key, "game")) list.game = ValueOf(line.substr(keyEnd));
    else if (SameText(key, "type")) list.type = ValueOf(line.substr(keyEnd));
    else if (SameText(key, "fallback_dir")) list.fallbackDir = ValueOf(line.substr(keyEnd));
  }
  return list;
}

LibList ReadLibList(const std::string& hostPath) {
  const SmallFile file = ReadSmallFile(hostPath, kMaxLibListBytes);
  if (!file.read || file.bytes.find('\0') != std::string::npos) return {};
  return ParseLibList(file.bytes);
}
