// The help of the window program, vexilo: its --help, --version and manual page.
#pragma once

#include "manual/help_text.h"

ProgramHelp VexiloHelp();
