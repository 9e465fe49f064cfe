#include "tools/qlumpy/lump_script.h"

#include <optional>
#include <set>

#include "platform/dospath.h"
#include "platform/file_replacement.h"
#include "platform/streams.h"
#include "tools/qlumpy/indexed_picture.h"
#include "tools/qlumpy/miptex_lump.h"
#include "tools/qlumpy/wad3_file.h"

namespace {

// The carriage return counts as blank, so one left at a line's end does not stick to the last
// word.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// What the script has set up so far.
struct ScriptState {
  std::string scriptPath;
  std::string destination;
  int destinationLine = 0;
  std::optional<IndexedPicture> picture;
  bool masked = false;
  bool oneColour = false;  // $onecolour: the lumps that follow are one-colour logos
  std::vector<WadLump> lumps;
  std::set<std::string> lumpNames;  // in capitals, as the WAD holds them
};

// A path from the script: DOS paths and absolute host paths as they are, a relative path
// ('\\' or '/' between its names) from the script's folder, however the script itself was
// named: a DOS path, an absolute or relative host path, or a bare name.
std::string ResolvePath(const ScriptState& state, const std::string& path) {
  if (IsDosPath(path) || (!path.empty() && path.front() == '/')) return path;
  const std::string folder = HostFolderOf(DosToHostPath(state.scriptPath));
  // Through the DOS form, so that the names are looked up ignoring letter case as the
  // rest of the script's paths are; a folder whose names hold '\\' has no DOS form.
  if (IsDosWritableHostPath(folder)) return IncludeTrailingBackslash(HostToDosPath(folder)) + path;
  std::string relative = path;
  for (char& c : relative)
    if (c == '\\') c = '/';
  return folder + "/" + relative;
}

std::string DefaultDestination(const std::string& scriptPath) {
  const std::string ext = ExtractFileExt(scriptPath);
  return scriptPath.substr(0, scriptPath.size() - ext.size()) + ".wad";
}

int ParseNumber(const std::string& text) { return StrToInt(text); }

void RunLine(ScriptState& state, const std::vector<std::string>& words, int lineNumber) {
  const std::string& first = words[0];
  if (SameText(first, "$DEST")) {
    if (words.size() != 2) throw Exception("$DEST takes one path");
    state.destination = ResolvePath(state, words[1]);
    state.destinationLine = lineNumber;
  } else if (SameText(first, "$loadbmp")) {
    if (words.size() != 2) throw Exception("$loadbmp takes one path");
    state.picture = LoadIndexedBmp(ResolvePath(state, words[1]));
    state.masked =
        ExtractFileName(words[1]).starts_with('{') && ApplyDecalMask(*state.picture);
  } else if (SameText(first, "$onecolour")) {
    if (words.size() != 1) throw Exception("$onecolour takes nothing after it");
    state.oneColour = true;
  } else if (first.starts_with('$')) {
    throw Exception("Unknown command " + first);
  } else if (words.size() >= 2 && SameText(words[1], "miptex")) {
    if (words.size() != 2 && words.size() != 6)
      throw Exception("A miptex line is NAME miptex X Y WIDTH HEIGHT");
    if (!state.picture) throw Exception("No picture is loaded ($loadbmp) for the lump " + first);
    LumpRect rect;
    if (words.size() == 6)
      rect = LumpRect{ParseNumber(words[2]), ParseNumber(words[3]), ParseNumber(words[4]),
                      ParseNumber(words[5])};
    if (!state.lumpNames.insert(UpperCase(first)).second)
      throw Exception("The lump " + first + " is named twice");
    if (state.oneColour)
      state.lumps.push_back(WadLump{first, BuildOneColourLump(*state.picture, first, rect),
                                    kWadTypeOneColourLogo, /*marked=*/true});
    else
      state.lumps.push_back(WadLump{first, BuildMiptexLump(*state.picture, first, rect, state.masked)});
  } else {
    throw Exception(words.size() >= 2 ? "Unknown lump type " + words[1]
                                      : "Unknown command " + first);
  }
}

// Counted before any work: each lump is a picture cut and its mip levels, and a script
// of many thousand lumps would take minutes and gigabytes before the WAD refused them.
// A line that does not split is left for its turn, which names it.
void RefuseTooManyLumps(const TStringList& lines) {
  size_t lumps = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    std::vector<std::string> words;
    try {
      words = SplitScriptLine(lines[i]);
    } catch (const Exception&) {
      continue;
    }
    if (words.size() >= 2 && SameText(words[1], "miptex") && ++lumps > kMaxWadLumps)
      throw ScriptError(i + 1, "A WAD holds at most " + IntToStr(static_cast<long long>(kMaxWadLumps)) +
                                   " lumps; this is lump " + IntToStr(static_cast<long long>(lumps)));
  }
}

}  // namespace

std::vector<std::string> SplitScriptLine(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // Tells an empty quoted word from no word at all: "" yields a word of length zero, blanks yield
  // none.
  bool inWord = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string::npos) throw Exception("A quoted text is not closed");
      // Quoted text joins whatever touches it, so "a b"c is the single word a bc. Blanks and
      // comment signs inside the quotes are skipped over as plain text.
      word += line.substr(i + 1, close - i - 1);
      inWord = true;
      i = close;
    } else if (c == ';' || (c == '/' && i + 1 < line.size() && line[i + 1] == '/')) {
      // A comment may begin in the middle of a word: a//b gives the word a, which is added after
      // the loop. A single slash is kept.
      break;
    } else if (IsBlank(c)) {
      if (inWord) words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is cleared before the next word.
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::string RunLumpScript(const std::string& scriptPath) {
  ScriptState state;
  state.scriptPath = scriptPath;
  state.destination = DefaultDestination(scriptPath);
  TStringList lines;
  try {
    lines.LoadFromFile(scriptPath, kScriptFileLimit);
  } catch (const Exception& error) {
    throw ScriptError(0, MessageWithReason(error));
  }
  RefuseTooManyLumps(lines);
  for (int i = 0; i < lines.Count(); ++i) {
    const int lineNumber = i + 1;
    try {
      const std::vector<std::string> words = SplitScriptLine(lines[i]);
      if (!words.empty()) RunLine(state, words, lineNumber);
    } catch (const ScriptError&) {
      throw;
    } catch (const Exception& error) {
      throw ScriptError(lineNumber, MessageWithReason(error));
    }
  }
  try {
    const std::vector<uint8_t> wad = BuildWad3(state.lumps);
    ReplaceFile(state.destination,
                std::string_view(reinterpret_cast<const char*>(wad.data()), wad.size()));
  } catch (const Exception& error) {
    throw ScriptError(state.destinationLine, MessageWithReason(error));
  }
  return state.destination;
}
