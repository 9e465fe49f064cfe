// Writes the manual pages vexilo.1 and vexilo-make.1 into a folder, from the very tables
// that the programs' --help prints.
#include <cstdio>
#include <fstream>
#include <string>

#include "cli/commands.h"
#include "manual/help_text.h"
#include "manual/vexilo_help.h"

namespace {

bool Write(const std::string& folder, const ProgramHelp& help) {
  const std::string path = folder + "/" + help.program + ".1";
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << ManPage(help);
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_manpages FOLDER\n");
    return 2;
  }
  if (!Write(argv[1], VexiloHelp()) || !Write(argv[1], VexiloMakeHelp())) {
    std::fprintf(stderr, "make_manpages: cannot write the manual pages into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
