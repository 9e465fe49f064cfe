/*
 * Fills one ProgramHelp with the window program's texts and returns it by value; the functions of
 * help_text.h turn such a value into usage lines, help output or a manual page. The options and
 * the environment entries come from StandardOptions and DriveEnvironment, which both programs
 * share.
 */
#include "manual/vexilo_help.h"

ProgramHelp VexiloHelp() {
  ProgramHelp help;
  help.program = "vexilo";
  help.summary = "turn a picture into a custom player logo for Half-Life";
  help.description =
      "Vexilo turns a picture into a custom player logo (pldecal.wad or tempdecal.wad) for "
      "Half-Life, Counter-Strike, Team Fortress Classic, Day of Defeat, Sven Co-op and every "
      "other game and mod of the engine. Browse for a picture with a preview, load it, resize "
      "it with one of seven filters to a size the game accepts, point Vexilo at the game "
      "folder, tick the games and press Make WAD; Game > Check my logo setup tells whether "
      "others will see the logo, and F1 opens the player's guide. The window shows files "
      "through drives: c: is Vexilo's own folder, h: the home folder and z: the whole file "
      "system. vexilo-make(1) does the same from a terminal.";
  // The commands list stays empty because this program has no command words, so its one argument
  // is described here and in argumentsHelp instead.
  help.arguments = "[PICTURE.bmp]";
  help.argumentsHelp = "a picture to show selected in the file list, with its preview";
  help.options = StandardOptions();
  // Each entry is a term, an unused value and its line, so the middle string must stay in place:
  // without it the line's text would land in the value field.
  help.sections = {
      {"FILES",
       {{"log.txt", "",
         "the activity log, written by the window's Exit button into the program's folder, "
         "or where that cannot be written, into $XDG_STATE_HOME/vexilo "
         "(~/.local/state/vexilo)"},
        {"~/.config/vexilo/places", "", "the folders and the games ticked, kept between runs"},
        {"share/doc/vexilo/players-guide.html", "",
         "the player's guide, as Help > Player's guide shows it"}}},
      {"ENVIRONMENT",
       DriveEnvironment("where the Steam game is looked for at start and by the locator")},
      {"SEE ALSO", {{"vexilo-make(1)", "", "the same commands from a terminal"}}},
  };
  return help;
}
