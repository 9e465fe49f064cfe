// Fuzz target: arbitrary bytes as a batch file, each line run by vexilo-cmd's
// interpreter in a scratch drive c: laid out as a build leaves it. A refusal is an
// exception with a message; a crash, a leak or an out-of-bounds access is a finding.
//
// Lines that could reach outside the scratch drive (another drive, a host path, "..")
// and lines that start a program are passed over: copy and move may write anywhere, and
// programs are not what is fuzzed here.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dospath.h"
#include "platform/sysutils.h"
#include "platform/system.h"
#include "tests/support/fuzz_scratch.h"
#include "tools/cmd/batch_interpreter.h"

namespace {

const std::string& ScratchDriveC() { return TheFuzzScratch("batch").driveC; }

// Relative paths are taken from the working folder: drive c: itself while a batch file
// runs, and the fuzzer's own folder again after it (its corpus and findings are named
// relative to that).
struct InDriveC {
  std::filesystem::path previous = std::filesystem::current_path();
  explicit InDriveC(const std::string& c) { std::filesystem::current_path(c); }
  ~InDriveC() { std::filesystem::current_path(previous); }
};

// Drive c: as a build leaves it before its batch file runs.
void LayOutDriveC(const std::string& c) {
  // Emptied, not removed: it is the working folder.
  for (const auto& entry : std::filesystem::directory_iterator(c)) std::filesystem::remove_all(entry.path());
  std::filesystem::create_directories(c + "/mydecal");
  std::filesystem::create_directories(c + "/game/cstrike");
  WriteFuzzFile(c + "/mydecal/{new.bmp", "BM picture");
  WriteFuzzFile(c + "/mydecal/pldecal.ls", "$loadbmp \"c:\\mydecal\\{new.bmp\"\r\n");
  WriteFuzzFile(c + "/game/cstrike/pldecal.wad", "WAD3");
  WriteFuzzFile(c + "/lumpy.bat", "del c:\\lumpy.bat\r\n");
}

bool StaysInScratch(std::string_view line) {
  if (line.find('/') != std::string_view::npos || line.find("..") != std::string_view::npos) return false;
  for (size_t at = line.find(':'); at != std::string_view::npos; at = line.find(':', at + 1))
    if (at == 0 || (line[at - 1] != 'c' && line[at - 1] != 'C')) return false;
  return true;
}

bool IsBuiltIn(const std::string& line) {
  if (line.find('\0') != std::string::npos) return true;  // refused before it is split
  const std::vector<std::string> words = SplitCommandLine(line);
  if (words.empty()) return true;
  for (const char* command : {"deltree", "del", "move", "ren", "copy"})
    if (SameText(words[0], command)) return true;
  return !IsDosPath(words[0]) && words[0].find('\\') == std::string::npos;  // "Unknown command"
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& c = ScratchDriveC();
  const InDriveC working(c);
  LayOutDriveC(c);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Split as vexilo-cmd's list reads the file: at line feeds, a carriage return before
  // one dropped.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    SplitCommandLine(line);  // every line through the word splitter, whatever it names
    if (!StaysInScratch(line) || !IsBuiltIn(line)) continue;
    try {
      RunBatchLine(line);
    } catch (const Exception&) {
    }
  }
  return 0;
}
