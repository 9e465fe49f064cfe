// vexilo-make check FILE...
// Applies the game's rules for logo files to each file, reading it as the engine does,
// and prints, per file, "ok" with the kind, size and bytes, or the first rule it breaks;
// warnings and then notes follow on their own lines. Exit status 1 when a file breaks a
// rule.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "decal/decal_wad_check.h"
#include "platform/sysutils.h"

void RunCheck(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError("name at least one WAD file");
  for (const auto& arg : args) {
    if (arg.rfind("--", 0) == 0 && arg.size() > 2) throw UsageError("unknown option " + arg);
  }
  bool allOk = true;
  for (const auto& file : args) {
    const DecalWadCheck check = CheckDecalWadFile(HostFileArg(file));
    std::printf("%s: %s\n", file.c_str(), DescribeDecalCheck(check).c_str());
    for (const auto& warning : check.warnings)
      std::printf("%s: warning: %s\n", file.c_str(), warning.c_str());
    for (const auto& note : check.notes)
      std::printf("%s: note: %s\n", file.c_str(), note.c_str());
    allOk = allOk && check.ok;
  }
  std::fflush(stdout);
  if (!allOk) throw Exception("A file breaks the game's rules for logo files.");
}
