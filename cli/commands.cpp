/*
 * Holds one table of the program's commands, which serves both for parsing and for help. Each row
 * joins a name, argument text, summary, options, required options and the function that runs it.
 * The run functions look up their own row through CommandNamed to get the options they accept, and
 * VexiloMakeHelp walks the same table to build the help. An option added to a row therefore shows
 * in the help by itself, but its effect must be written in the run function.
 */
#include "cli/commands.h"

namespace {

// The options from here to kInstall are shared by several rows or kept apart for length. The
// fields are the name without its dashes, whether a value follows, the value's form as help shows
// it, and the help text. A fifth field, true for the mod options, lets an option be given more
// than once.
const OptionSpec kColours{"colours", true, "reduced|classic|best",
                          "the logo's colours: the picture's own reduction (default), the "
                          "classic halftone palette, or the best palette"};
const OptionSpec kFilter{"filter", true, "NAME",
                         "the resize filter: box, triangle, hermite, bell (default), "
                         "b-spline, lanczos3 or mitchell"};

// Required by resize and optional for build: that is settled by the required list of the row, not
// here.
const OptionSpec kSize{"size", true, "WxH|auto",
                       "the new width and height in pixels, such as 96x128, or auto: the size "
                       "the game takes that is nearest the picture's shape; an SVG is drawn "
                       "straight at that size"};
const OptionSpec kFit{"fit", true, "stretch|crop|pad",
                      "how the picture meets a size of another shape: stretched (the default; "
                      "an SVG's is pad), cropped around its centre, or whole with see-through "
                      "bands"};
const OptionSpec kKeyColour{"key-colour", true, "RRGGBB",
                            "a colour of the picture that becomes see-through, such as 00ff00"};
// For build, games and doctor, which have a game folder to judge by. The resize row has none, so
// it spells out its own edition option with another meaning, a pixel budget, and another default,
// original.
const OptionSpec kEdition{"edition", true, "steam|original",
                          "the game's edition (default: as the game folder shows it)"};
// For games and doctor, where auto covers every install. The build row describes its own game
// option, because there auto picks the first install that holds the games asked for.
const OptionSpec kInstall{"game", true, "DIR|auto",
                          "the Half-Life or Sven Co-op folder (the one holding hl_linux, hl.exe "
                          "or svencoop_linux), or auto (the default) for every one Steam has"};

}  // namespace

// The table is built once, on the first call, and lives until the program ends, so references to
// its rows stay valid. It copies the option constants above, so the first call must not come from
// another source file's static initialiser, which may run before they are set.
const std::vector<CommandSpec>& Commands() {
  // The order of the rows is the order in the help. Required options are listed by bare name,
  // "size" and not "--size", and must match an option of the same row. A two-word name such as
  // "hpk list" is a single key. The run functions repeat these names as literals, so a row and its
  // function must be renamed together.
  static const std::vector<CommandSpec> commands = {
      {"copy",
       "IN OUT.bmp",
       "read a picture file (BMP, PNG, JPEG, GIF, WebP, HEIC, AVIF or SVG) and write it as a "
       "BMP file",
       {},
       {},
       RunCopy},
      {"resize",
       "IN OUT.bmp",
       "resize a picture as the window's Resize button does",
       {kSize, kFilter, kFit, kKeyColour,
        {"edition", true, "steam|original",
         "the edition whose pixel budget --size auto keeps to (default original)"}},
       {"size"},
       RunResize},
      {"reduce",
       "IN.bmp OUT.bmp",
       "reduce a picture's colours as a build does, and write it as a BMP file",
       {{"colors", true, "256|16", "the number of colours (default 256)"},
        {"no-dither", false, "", "map each pixel to its nearest colour, without dithering"},
        {"no-quantize", false, "", "use the fixed halftone palette instead of the picture's own"},
        kColours},
       {},
       RunReduce},
      {"build",
       "IN",
       "make the player logo WAD files in a game folder, as the window's Make WAD button does",
       {{"game", true, "DIR|auto",
         "the Half-Life or Sven Co-op folder (the one holding hl_linux, hl.exe or "
         "svencoop_linux), or auto for the first one Steam has that holds the games asked for"},
        kSize,
        kFilter,
        kFit,
        kKeyColour,
        {"alpha-threshold", true, "0..100",
         "a picture with transparency is see-through where it is less opaque than this "
         "percentage (default 50)"},
        {"cs", false, "", "put the logo into Counter-Strike's folder, cstrike"},
        {"tfc", false, "", "put the logo into Team Fortress Classic's folder, tfc"},
        {"hl", false, "", "put the logo into Half-Life's own folder, valve"},
        {"mod", true, "FOLDER",
         "put the logo into the game folder FOLDER of the install, such as dod or svencoop",
         true},
        {"mods", true, "all", "put the logo into every game that vexilo-make games lists"},
        {"save", false, "", "keep a copy of the WAD file in drive c: (Vexilo's files)"},
        kEdition,
        kColours,
        {"kind", true, "colour|mono",
         "a colour logo (default), or a one-colour logo whose opacity is the picture's "
         "brightness (or its own opacity)"},
        {"tint", true, "RRGGBB",
         "the colour of a one-colour logo in hexadecimal (default ff7818, the menu's orange)"},
        {"menu-logo", false, "",
         "with --kind mono, also put the logo as logos/vexilo.bmp into each mod folder, so "
         "that the game's own menu lists it"},
        {"wait", false, "", "wait for the batch file and report the files it made"}},
       {},
       RunBuild},
      {"games",
       "",
       "list each install of the game and its games: folder, title and the state of the logo "
       "file",
       {kInstall, kEdition},
       {},
       RunGames},
      {"doctor",
       "",
       "check whether others will see your logo: the logo files, your settings, a running "
       "game; exit status 1 when something stops them",
       {kInstall,
        {"mod", true, "FOLDER", "check only the game folder FOLDER (default: every game)", true},
        kEdition},
       {},
       RunDoctor},
      {"check",
       "FILE.wad...",
       "check WAD files against the game's rules for logo files",
       {},
       {},
       RunCheck},
      {"preview",
       "IN.wad|IN.bmp OUT.png",
       "draw a logo as the game shows it on a wall, and write the picture as a PNG file",
       {{"light", true, "0..1", "the light on the wall, 0 dark to 1 full (default 1)"},
        {"distance", true, "UNITS",
         "the viewing distance in world units, 16 to 8192; 0 (default) draws one logo pixel "
         "per screen pixel, nearer than 640 magnifies, farther brings in the mipmaps"},
        {"margin", true, "UNITS", "world units of wall shown around the logo (default 0)"},
        {"gamma", true, "G", "the player's gamma setting, 1.8 to 3.0 (default 2.5)"},
        {"texgamma", true, "T", "the textures' gamma, 1.8 to 3.0 (default 2.0)"},
        {"lightgamma", true, "L", "the light maps' gamma, 1.8 to 3.0 (default 2.5)"},
        {"cs", false, "", "as Counter-Strike draws it, which fixes texgamma 2.0 and lightgamma 2.5"},
        {"pot", false, "", "round the texture's sides to powers of two, as older hardware does"},
        {"wall", true, "RRGGBB", "the wall's colour in hexadecimal (default 808080)"}},
       {},
       RunPreview},
      {"hpk list",
       "CACHE",
       "list the logos of a logo cache (a mod folder's custom.hpk): number, MD5, bytes, sides, "
       "kind and whether the game takes each",
       {},
       {},
       RunHpkList},
      {"hpk extract",
       "CACHE [N|MD5...]",
       "write the logos named (by number or MD5; all when none is named) as DIR/MD5.wad",
       {{"to", true, "DIR", "the folder to write into, made when missing"},
        {"png", false, "", "also write each logo as the game draws it, as DIR/MD5.png"}},
       {"to"},
       RunHpkExtract},
      {"hpk remove",
       "CACHE N|MD5...",
       "remove logos from a logo cache, keeping every other one byte for byte; the old cache "
       "is first copied to the backup folder",
       {},
       {},
       RunHpkRemove},
      {"hpk check",
       "CACHE",
       "check a logo cache's structure and every logo's MD5 as the game does when it starts",
       {},
       {},
       RunHpkCheck},
  };
  return commands;
}

// Finds a row by its exact name and returns a reference into the table, not a copy. The run
// functions pass fixed names, so a miss means that the table and the code disagree; hence
// std::logic_error and not a usage error.
const CommandSpec& CommandNamed(const std::string& name) {
  for (const CommandSpec& command : Commands())
    if (name == command.name) return command;
  throw std::logic_error("no vexilo-make command " + name);
}

// Builds a fresh help structure on each call. The commands part comes from the table, while the
// description and the sections at the end are written by hand and have to be kept in step with
// what the commands do.
ProgramHelp VexiloMakeHelp() {
  ProgramHelp help;
  help.program = "vexilo-make";
  help.summary = "make custom player logos for Half-Life from the terminal";
  help.description =
      "vexilo-make runs the commands of the Vexilo window from a terminal, for players who "
      "make many logos and for scripts. File names and the game folder are ordinary paths. "
      "games lists every Half-Life and Sven Co-op install of the Steam libraries with its "
      "games; doctor checks whether others will see the logo. Messages go to standard error.";
  for (const CommandSpec& command : Commands()) {
    // Starts with the two option lists empty; the loops below fill them.
    HelpCommand entry{command.name, command.arguments, command.summary, {}, {}};
    // The dashes are added here, since the table stores bare names for lookups such as Has("png"):
    // "png" becomes "--png". The repeatable mark is carried along, but not whether a value
    // follows; a flag has an empty value text.
    for (const OptionSpec& option : command.options)
      entry.options.push_back({"--" + option.name, option.value, option.help, option.repeatable});
    // Gets the same prefix, so that these names equal the ones in the entry's option list.
    for (const std::string& name : command.requiredOptions)
      entry.requiredOptions.push_back("--" + name);
    // Moved, as the entry is not used again; the next round makes a new one.
    help.commands.push_back(std::move(entry));
  }
  // These belong to the program as a whole, so they stand apart from the options of the commands.
  help.options = StandardOptions();
  // Sections appear in this order, each a heading with rows of term, value and text; the value is
  // empty in the rows written here. The exit codes are plain text, not computed: a command that
  // starts to fail in a new way needs its case added by hand. The environment rows come from
  // DriveEnvironment, with wording for this program.
  help.sections = {
      {"EXIT STATUS",
       {{"0", "", "success"},
        {"1", "", "an error: a file that cannot be read or written, a failed batch file, a "
                  "broken logo file or logo cache; for doctor, something that stops others "
                  "from seeing the logo"},
        {"2", "", "a refused check (a picture too large, no game in the folder, an entry the "
                  "cache does not hold) or a usage error"}}},
      {"ENVIRONMENT", DriveEnvironment("where --game auto searches Steam")},
      {"SEE ALSO", {{"vexilo(1)", "", "the window"}}},
  };
  return help;
}
