// Fuzz target: arbitrary bytes as a lump script, run by qlumpy's runner in a scratch
// drive c: that holds the pictures a build leaves there. A refusal names its line; a
// crash, a leak or an out-of-bounds access is a finding.
//
// The runner writes where $DEST says, so a script that could name a place outside the
// scratch drive (another drive, a host path, "..") is not run.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sysutils.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/fuzz_scratch.h"
#include "tools/qlumpy/lump_script.h"

namespace {

// The scratch drive c: with c:\mydecal\{new.bmp (a colour logo with pure blue) and
// c:\mydecal\plain.bmp (none), made once.
const std::string& ScratchWork() {
  static const std::string work = [] {
    const std::string driveC = TheFuzzScratch("lumps").driveC;
    std::filesystem::create_directories(driveC + "/mydecal");
    TestPicture logo = MakeTestPicture(32, 16);
    logo.palette[255] = {0, 0, 255};
    logo.pixels[5] = 255;
    WriteFuzzFile(driveC + "/mydecal/{new.bmp", MakeBmp8(logo));
    WriteFuzzFile(driveC + "/mydecal/plain.bmp", MakeBmp8(MakeTestPicture(16, 16, 7), true));
    return driveC + "/mydecal";
  }();
  return work;
}

// True when every path the script could name stays in the scratch drive.
bool StaysInScratch(const std::string& text) {
  if (text.find('/') != std::string::npos || text.find("..") != std::string::npos) return false;
  for (size_t at = text.find(':'); at != std::string::npos; at = text.find(':', at + 1))
    if (at == 0 || (text[at - 1] != 'c' && text[at - 1] != 'C')) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Every line through the word splitter, whatever it names; only a script that stays
  // in the scratch drive is run.
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    try {
      SplitScriptLine(text.substr(start, end - start));
    } catch (const Exception&) {
    }
    start = end + 1;
  }
  if (!StaysInScratch(text)) return 0;
  const std::string& work = ScratchWork();
  WriteFuzzFile(work + "/pldecal.ls", text);
  try {
    RunLumpScript("c:\\mydecal\\pldecal.ls");
  } catch (const ScriptError&) {
  }
  // Whatever the script wrote goes; the pictures stay for the next input.
  for (const auto& entry : std::filesystem::directory_iterator(work)) {
    const std::string name = entry.path().filename().string();
    if (name != "{new.bmp" && name != "plain.bmp") std::filesystem::remove_all(entry.path());
  }
  return 0;
}
