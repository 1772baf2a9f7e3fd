#pragma once

// The font record lives with the application's default font; painting adds
// its colour view.
#include "ui/core/ZuDefaultFont.h"
#include "ui/paint/ZuColor.h"

inline ZuColor zuFontColor(const ZuFont& font) {
    return {font.red, font.green, font.blue, font.alpha};
}
inline void zuSetFontColor(ZuFont& font, ZuColor colour) {
    font.red = colour.red;
    font.green = colour.green;
    font.blue = colour.blue;
    font.alpha = colour.alpha;
}

// GDI+ FontStyle bits, as ZuFont::style holds them.
enum ZuFontStyle : int { ZuFontRegular = 0, ZuFontBold = 1, ZuFontItalic = 2, ZuFontUnderline = 4 };

// The application's default font in `colour`, at `pixels` unless 0 (the
// default size) and with the `style` bits added.
inline ZuFont zuFont(ZuColor colour, double pixels = 0, int style = ZuFontRegular) {
    ZuFont font = ZuDefaultFont::defaultFont();
    zuSetFontColor(font, colour);
    if (pixels > 0)
        font.size = pixels;
    font.style |= style;
    return font;
}
