// The program's start.
#pragma once

class TApplication;

// Creates the six windows, hidden, in this order: Mainform (TMainform, whose FormCreate
// runs while it is created, before the other windows exist), Locateform (TLocateform),
// Form2 (TForm2), helpform (Thelpform), fagform (Tfagform), aboutform (Taboutform),
// Lookform (TLookform). The first one is the main window; the help, answers and credits
// windows are its tool windows.
void CreateProgramWindows(TApplication& application);
