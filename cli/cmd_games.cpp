// vexilo-make games [--game DIR|auto] [--edition steam|original]
// Each install, then one line per game that can show a logo: its folder, its title and
// the state of its logo file (logo_state.h), in columns.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/game_options.h"
#include "decal/game_list.h"
#include "decal/logo_state.h"

namespace {

// Fills the text up with spaces on the right, so "dod" at width 8 gains five. The size test comes
// first because width - text.size() is unsigned: a text longer than the width would wrap round to
// a huge count of spaces.
std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

// Prints as it goes, one install after another, and reports a missing or broken logo file as a
// state in the row, not through the exit status.
void RunGames(const std::vector<std::string>& args) {
  const ParsedArgs parsed = ParseArgs(args, CommandNamed("games").options, 0);
  const EditionChoice choice = EditionNamed(parsed.Value("edition", ""));
  for (const GameInstall& install : InstallsOfOption(parsed)) {
    // Resolved again for each install, since the answer may depend on its folder; the heading and
    // the rows below then use the same edition.
    const GameEdition edition = ResolveEdition(choice, install.folder);
    std::printf("%s in %s (%s edition, %s)\n", InstallKindName(install.kind),
                install.folder.c_str(), EditionName(edition), DecalWadName(edition));
    const std::vector<ListedGame> games = ListGames(install.folder);
    if (games.empty()) std::printf("  no game folder holds a liblist.gam\n");
    // The widths need the whole list, so a first pass finds the longest folder and title before a
    // row is printed. With no games both loops do nothing.
    size_t folderWidth = 0, titleWidth = 0;
    for (const ListedGame& game : games) {
      folderWidth = std::max(folderWidth, game.folder.size());
      titleWidth = std::max(titleWidth, game.Shown().size());
    }
    for (const ListedGame& game : games) {
      const LogoFileState state = ReadLogoFileState(install.folder, game.folder, edition);
      std::printf("  %s  %s  %s\n", Padded(PrintableName(game.folder), folderWidth).c_str(),
                  Padded(PrintableName(game.Shown()), titleWidth).c_str(),
                  PrintableName(DescribeLogoFileState(state)).c_str());
    }
  }
  std::fflush(stdout);
}
