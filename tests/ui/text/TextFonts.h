#pragma once

#include "ui/paint/ZuFont.h"

#include <string>

// A family that exists on this system and has Chinese glyphs when one does;
// measuring takes no fallback, so every text test uses it.
std::wstring presentFamily();
ZuFont presentFont(double pixels = 14);
