#include "manual/vexilo_help.h"

ProgramHelp VexiloHelp() {
  ProgramHelp help;
  help.program = "vexilo";
  help.summary = "turn a picture into a custom player logo for Half-Life";
  help.description =
      "Vexilo turns a picture into a custom player logo (pldecal.wad or tempdecal.wad) for "
      "Half-Life and its mods Counter-Strike and Team Fortress Classic. Browse for a BMP "
      "file with a preview, load it, resize it with one of seven filters to a size the game "
      "accepts, point Vexilo at the game folder and press Make WAD. The window shows files "
      "through drives: c: is Vexilo's own folder, h: the home folder and z: the whole file "
      "system. vexilo-make(1) does the same from a terminal.";
  help.arguments = "[PICTURE.bmp]";
  help.argumentsHelp = "a picture to show selected in the file list, with its preview";
  help.options = StandardOptions();
  help.sections = {
      {"FILES",
       {{"log.txt", "",
         "the activity log, written by the window's Exit button into the program's folder, "
         "or where that cannot be written, into $XDG_STATE_HOME/vexilo "
         "(~/.local/state/vexilo)"},
        {"~/.config/vexilo/places", "", "the picture folder and game folder kept between runs"}}},
      {"ENVIRONMENT",
       DriveEnvironment("where the Steam game is looked for at start and by the locator")},
      {"SEE ALSO", {{"vexilo-make(1)", "", "the same commands from a terminal"}}},
  };
  return help;
}
