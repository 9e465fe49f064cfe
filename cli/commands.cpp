#include "cli/commands.h"

const std::vector<CommandSpec>& Commands() {
  static const std::vector<CommandSpec> commands = {
      {"copy", "IN.bmp OUT.bmp", RunCopy},
      {"resize", "IN.bmp OUT.bmp --size WxH [--filter NAME]", RunResize},
      {"reduce",
       "IN.bmp OUT.bmp [--colors 256|16] [--no-dither] [--no-quantize] "
       "[--colours reduced|classic|best]",
       RunReduce},
      {"build",
       "IN.bmp --game DIR|auto [--size WxH] [--filter NAME] [--cs] [--tfc] [--hl] [--save] "
       "[--edition steam|original] [--colours reduced|classic|best] [--wait]",
       RunBuild},
      {"check", "FILE.wad...", RunCheck},
  };
  return commands;
}
