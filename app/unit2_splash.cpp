/*
 * Form2 is null until the constructor points it at the window.
 */
#include "app/unit2_splash.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() { Form2 = this; }
