// The program's start.
#pragma once

class TApplication;

// Creates the six windows, hidden, in this order: Mainform (TMainform, whose FormCreate
// runs while it is created, before the other windows exist), Locateform (TLocateform),
// Form2 (TForm2), helpform (Thelpform), fagform (Tfagform), aboutform (Taboutform),
// Lookform (TLookform), then the logo cache, guide and setup windows. The first one is
// the main window; the help, answers and credits windows are its tool windows. The only
// place that wires one window to another: the locator's Located goes to the main window,
// and the in-game look learns whether the logo is for Counter-Strike (the main window
// tells it again whenever its box changes).
void CreateProgramWindows(TApplication& application);
