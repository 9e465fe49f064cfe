// The light on the wall as the engine draws it: the light (0..1, as the map's light
// says) picks one of the 1024 steps of the engine's light table, which holds
// light ^ (lightGamma / gamma) on the screen's 0..255, truncated. This is the table at
// the engine's default brightness (0), where its shift of the dark end changes nothing:
//
//   step  = trunc(1023 * light)
//   level = trunc(255 * (step / 1023) ^ (lightGamma / gamma))
//
// Plain light at the defaults (2.5 / 2.5); full light (1) is 255 whatever the gammas.
#pragma once

// The level (0..255) the light multiplies the wall and the logo by, 255 meaning unchanged.
// Gammas above zero.
int LightLevel(double light, double gamma, double lightGamma);
