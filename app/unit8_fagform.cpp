/*
 * fagform is null until the constructor points it at the window.
 */
#include "app/unit8_fagform.h"

Tfagform* fagform = nullptr;

Tfagform::Tfagform() { fagform = this; }
