// The two kinds of logo the game draws: a colour logo (palette entry 255 pure blue, index
// 255 see-through) and a one-colour logo (every pixel entry 255's colour, the index its
// opacity).
#pragma once

enum class LogoKind { Colour, OneColour };
