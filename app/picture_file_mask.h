// The picture files the window offers: the file list's mask and the file dialog's
// filter, both made from the one list of extensions Vexilo reads.
#pragma once

#include <string>

std::string PictureFileMask();          // "*.bmp;*.png;..."
std::string PictureFileDialogFilter();  // "Pictures (*.bmp *.png ...);;All files (*)"
