// Alt+letter in a window as the platform handles it: a menu of the menu bar whose
// mnemonic is the letter opens first; otherwise a control whose mnemonic it is gets it
// (a button is pressed); when several controls share the letter, each press moves the
// focus to the next of them, pressing none.
#pragma once

#include <QChar>
#include <QString>

class QMenuBar;
class QWidget;

// The mnemonic letter of a caption ("&Load Bitmap" -> 'l'), lower case; a null QChar
// when the caption has none ("&&" is a plain ampersand).
QChar MnemonicOf(const QString& caption);

// The caption as drawn: mnemonic ampersands dropped, "&&" shown as one ampersand.
QString CaptionAsShown(const QString& caption);

// Handles Alt+letter for window (and menuBar, which may be null or made later: it is
// looked up as the window's child) for as long as the window lives.
void InstallMnemonics(QWidget* window);
