/*
 * helpform is null until the constructor points it at the window.
 */
#include "app/unit6_helpform.h"

Thelpform* helpform = nullptr;

Thelpform::Thelpform() { helpform = this; }
