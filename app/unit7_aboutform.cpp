/*
 * aboutform is null until the constructor points it at the window.
 */
#include "app/unit7_aboutform.h"

Taboutform* aboutform = nullptr;

Taboutform::Taboutform() { aboutform = this; }
